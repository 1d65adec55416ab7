// The data server's product list: the header rules, the records with their
// empty fields and replacements, and the change count of a medium.

#include "S63Loader/product_listing.h"

#include <gtest/gtest.h>

#include "S63Loader/media_listing.h"
#include "S63Loader/s63_manager.h"
#include "support/temp_dir.h"

using namespace s63loader;

namespace {

constexpr const char* kHeader = ":DATE 20261201 10:30\n:VERSION 2\n:CONTENT FULL\n:ENC\n";

// A record of 35 fields (6 to 34 empty), then `tail` after a comma when given.
std::string Record(const std::string& file, const std::string& edition, int update, const std::string& tail = {},
                   const std::string& baseDate = "20261101", const std::string& updateDate = "20261125") {
    std::string line = file + "," + baseDate + "," + edition + "," + updateDate + "," + std::to_string(update);
    for (int i = 6; i <= 34; ++i) line += ",";
    line += ",M1;B1";
    if (!tail.empty()) line += "," + tail;
    return line;
}

struct ProductFile {
    testsupport::TempDir dir;
    std::string path = dir.file("INFO/PRODUCTS.TXT").string();
    int32_t Read(const std::string& text, S63_ProductListing* listing) {
        dir.write("INFO/PRODUCTS.TXT", text);
        return listing->ReadProductsFile(path, "PM");
    }
};

}  // namespace

TEST(ProductListing, HeaderRules) {
    struct Case {
        const char* text;
        int32_t result;
    } cases[] = {
        {kHeader, 0},
        {":DATE 20261201 10:30\n:VERSION 3\n:CONTENT FULL\n:ENC\n", -59},
        {":DATE 20261201 10:30\n:VERSION 1\n:CONTENT FULL \n:ENC\n", -59},
        {":DATE 20261201 10:30\n:VERSION 1\n:CONTENT PARTIAL\n:S57\n", -59},
        {":DATE 20261301 10:30\n:VERSION 1\n:CONTENT FULL\n:ENC\n", -59},
        {":DATE 20261201 10:60\n:VERSION 1\n:CONTENT FULL\n:ENC\n", -59},
        {":DATE 20260230 10:30\n:VERSION 1\n:CONTENT FULL\n:ENC\n", -3},
        {":DATE 20261201 10:30\n:VERSION 1\n:CONTENT FULL\n", -59},
    };
    for (const Case& c : cases) {
        ProductFile f;
        S63_ProductListing listing;
        EXPECT_EQ(f.Read(c.text, &listing), c.result) << c.text;
        EXPECT_TRUE(listing.products.empty());
    }
    S63_ProductListing listing;
    EXPECT_EQ(listing.ReadProductsFile("", "PM"), -2);
    EXPECT_EQ(listing.ReadProductsFile("/nonexistent/PRODUCTS.TXT", "PM"), -59);
}

TEST(ProductListing, RecordsWithEmptyFieldsAndReplacements) {
    std::string shortLine = Record("AB12.000", "1", 0);
    shortLine = shortLine.substr(0, 64);
    ASSERT_EQ(shortLine.size(), 64u);
    const std::string text = std::string(kHeader) + Record("AA5PELV1.000", "3", 2) + "\n" +
                             Record("AA4PELV1.000", "0", 0) + "\n" + shortLine + "\n:ECS\n" +
                             Record("AA3PELV1.000", "0", 0, "AA3PELV2;AA3PELV3,,AA3PELV4") + "\n" +
                             Record("AA2PELV1.000", "-2", 1) + "\n" + Record("AA1PELV1.000", "-1", 1) + "\n" +
                             Record("AA1PELV2", "x", 1) + "\n" + Record("AA5PELV1.000", "4", 0) + "\n" +
                             Record("AA0P.000", "1", 0) + "\n";
    ProductFile f;
    S63_ProductListing listing;
    EXPECT_EQ(f.Read(text, &listing), -59);  // the records that failed; the others stay
    EXPECT_TRUE(listing.contentFull);
    ASSERT_EQ(listing.products.size(), 5u);
    const S63_ProductEntry harbour = listing.Lookup("PMAA5PELV1");
    EXPECT_EQ(harbour.edition, 4);  // the later record of the cell wins
    EXPECT_EQ(harbour.baseCellLocation, "M1;B1");
    EXPECT_FALSE(listing.Lookup("PMAA4PELV1").IsCancelled());  // edition 0 without replacements
    const S63_ProductEntry cancelled = listing.Lookup("PMAA3PELV1");
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_EQ(cancelled.replacedBy, (std::vector<std::string>{"AA3PELV2", "AA3PELV3", "AA3PELV4"}));
    EXPECT_FALSE(listing.Lookup("PMAA2PELV1").IsValid());  // -2 kept, but not valid
    EXPECT_EQ(listing.Lookup("PMAA1PELV1").cellName, "");  // -1 fails the record
    EXPECT_EQ(listing.Lookup("PMAA0P").cellName, "AA0P");
    EXPECT_TRUE(listing.Lookup("PMAA0P.000").cellName.empty());
}

TEST(ProductListing, ChangesOfAMediumAgainstTheInstalledCells) {
    testsupport::TempDir dir;
    S63Manager manager(dir.path().string());
    S63_MediaListing media;
    media.rootFolder = dir.path().string();
    media.dataServer = "PM";
    std::map<std::string, S57_VerifyData> installed;
    auto cell = [&](const char* name, int edition, int update) {
        S57_VerifyData d;
        d.cellName = name;
        d.edition = edition;
        d.update = update;
        DateFromDay(2026, 11, 1, &d.issueDate);
        DateFromDay(2026, 11, 25, &d.updateDate);
        installed[name] = d;
    };
    cell("AA5PELV1", 3, 2);  // same edition and update: nothing
    cell("AA4PELV1", 3, 1);  // a higher update on the medium: updated
    cell("AA2PELV1", 1, 0);  // cancelled although installed
    dir.write("INFO/PRODUCTS.TXT", std::string(kHeader) + Record("AA5PELV1.000", "3", 2) + "\n" +
                                       Record("AA4PELV1.000", "3", 2) + "\n" + Record("AA3PELV1.000", "1", 0) + "\n" +
                                       Record("AA2PELV1.000", "0", 0, "AA2PELV2") + "\n" +
                                       Record("AA1PELV1.000", "0", 0, "AA1PELV2") + "\n");
    int added = -1, updated = -1, cancelled = -1;
    EXPECT_FALSE(media.CountChanges(installed, &added, &updated, &cancelled));  // no owner
    EXPECT_EQ(added, -1);
    media.owner = &manager;
    EXPECT_TRUE(media.CountChanges(installed, &added, &updated, &cancelled));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(cancelled, 2);  // installed or not

    // No product list: false, every counter 0.
    media.rootFolder = dir.file("elsewhere").string();
    EXPECT_FALSE(media.CountChanges(installed, &added, &updated, &cancelled));
    EXPECT_EQ(added + updated + cancelled, 0);
}
