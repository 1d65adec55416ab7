// Media of several exchange sets: MEDIA.TXT, the sets read, the choice kept.

#include "S63Loader/media_listing.h"

#include <gtest/gtest.h>

#include "S63Loader/s63_manager.h"
#include "s63_fixtures.h"
#include "support/temp_dir.h"

using namespace s63loader;

namespace {

constexpr const char* kBaseHeader = "PMDVD_0001  20261201BASE      M01X01";

struct TwoSetMedium {
    testsupport::TempDir dir;
    S63Manager manager{dir.path().string()};
    S63_MediaListing listing;
    std::string root = dir.file("medium").string();

    TwoSetMedium() {
        listing.owner = &manager;
        manager.SetCertificates({s63test::UsableKey(s63test::Administrator(), "IHO")});
        for (const char* set : {"B1", "B2"}) {
            s63gen::S63SetOptions options;
            options.cellFiles = {std::string(set) == "B1" ? "AA4PELV1.000" : "AA5PELV1.000"};
            std::string error;
            EXPECT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), root + "/" + set, s63test::Administrator(),
                                            s63test::DataServer(), options, &error))
                << error;
        }
    }
    void WriteMediaFile(const std::string& header, const std::string& body) {
        dir.write("medium/MEDIA.TXT", header + "\r\n" + body);
    }
};

}  // namespace

TEST(MediaListing, ReadsEveryExchangeSetOfTheMedium) {
    TwoSetMedium m;
    m.WriteMediaFile(kBaseHeader,
                     "M1,'Weekly DVD','Europe'\r\n"
                     "M1;B1,20261201,'Base 1','Disc 1',,\r\n"
                     "M1;B2,20261201,'Base 2','Disc 2',,\r\n"
                     "\r\n"
                     "M1;C1,20261201,'Other','Disc',,\r\n"
                     "M1;B3,20261201,'Base 3','Disc 3'\r\n"
                     "M2;B4,20261201,'Base 4','Disc 4',,\r\n");
    ASSERT_EQ(m.listing.ReadMedia(m.root, false, false), 0);
    EXPECT_TRUE(m.listing.isRead);
    EXPECT_EQ(m.listing.mediumId, "DVD-0001");
    EXPECT_EQ(m.listing.title, "Weekly DVD");
    EXPECT_EQ(m.listing.region, "Europe");
    ASSERT_EQ(m.listing.entries.size(), 3u);
    EXPECT_EQ(m.listing.entries[0].name, "Base 1");
    EXPECT_EQ(m.listing.entries[0].description, "Disc 1");
    EXPECT_EQ(m.listing.entries[0].location, "M1;B1");
    EXPECT_TRUE(m.listing.entries[0].exchangeSet.accepted);
    EXPECT_EQ(m.listing.entries[1].exchangeSet.cells.size(), 1u);
    // An exchange set of another medium stays selected but is not read.
    EXPECT_EQ(m.listing.entries[2].location, "M2;B4");
    EXPECT_FALSE(m.listing.entries[2].exchangeSet.accepted);
    EXPECT_EQ(m.listing.GetBaseEntry().GetKey(), "PMM01");

    // Read again keeping the choice: an exchange set not chosen is only identified.
    m.listing.entries[1].selected = false;
    ASSERT_EQ(m.listing.ReadMedia(m.root, false, true), 0);
    EXPECT_TRUE(m.listing.entries[0].selected);
    EXPECT_FALSE(m.listing.entries[1].selected);
    EXPECT_TRUE(m.listing.entries[1].exchangeSet.cells.empty());
}

TEST(MediaListing, HeadersAndMediumLines) {
    struct Case {
        std::string header, medium;
        int32_t result;
    } cases[] = {
        {"PMDVD_0001  20261201BASE      M01X0", "M1,'Weekly DVD'", -35},  // 35 characters
        {"PMDVD_0001  20260230BASE      M01X01", "M1,'Weekly DVD'", -3},
        {"PMDVD_0001  20260001BASE      M01X01", "M1,'Weekly DVD'", -3},
        {"PMDVD_0001  20261201BASE      M0xX01", "M1,'Weekly DVD'", -35},
        {"PMDVD_0001  20261201BASE      M01X01", "X1,'Weekly DVD'", -35},
        {"PMDVD_0001  20261201BASE      M01X01", "M123,'Weekly DVD'", -35},
        {"PMDVD_0001  20261201BASE      M01X01", "M1,'Weekly DVD'", 0},  // no region: valid
    };
    for (const Case& c : cases) {
        TwoSetMedium m;
        m.WriteMediaFile(c.header, c.medium + "\r\nM1;B1,20261201,'Base 1','Disc 1',,\r\n");
        EXPECT_EQ(m.listing.ReadMedia(m.root, true, false), c.result) << c.header << " " << c.medium;
    }
    TwoSetMedium m;
    EXPECT_EQ(m.listing.ReadMedia(m.root, true, false), -35);  // no MEDIA.TXT
    EXPECT_EQ(m.listing.ReadMedia(m.dir.file("none").string(), true, false), -2);
}

TEST(MediaListing, BaseInAnyLetterCaseIsABaseMedium) {
    TwoSetMedium m;
    m.WriteMediaFile("PMDVD_0001  20261201Base      M01X01",
                     "M1,'Weekly DVD','Europe'\r\nM1;B1,20261201,'Base 1','Disc 1',,\r\n");
    ASSERT_EQ(m.listing.ReadMedia(m.root, true, false), 0);
    ASSERT_EQ(m.listing.entries.size(), 1u);  // not dropped as another medium's set
    EXPECT_EQ(m.listing.GetBaseEntry().kind, "M");
    EXPECT_FALSE(m.listing.statusBases.statusListRead);
}

TEST(MediaListing, UpdateMediumReadsItsSetsAndStatusList) {
    TwoSetMedium m;
    m.WriteMediaFile("PMDVD_0002  20261208UPDATE    M01X01",
                     "U1,'Weekly update','Europe'\r\nM1;B1,20261201,'Base 1','Disc 1',,\r\n"
                     "M1;U1,20261208,'Update 1','Week 50',,\r\n");
    m.dir.write("medium/U1/README", "");
    std::string error;
    ASSERT_TRUE(s63gen::BuildS63Set(s63test::DemoEncRoot(), m.root + "/U1", s63test::Administrator(),
                                    s63test::DataServer(), {}, &error));
    m.dir.write("medium/INFO/STATUS.LST",
                "PMDVD-0002  UPDATE      2026-12-08\r\nM1,PM,DVD-0001,'Weekly DVD',20261201\r\n");
    ASSERT_EQ(m.listing.ReadMedia(m.root, true, false), 0);
    ASSERT_EQ(m.listing.entries.size(), 1u);  // the base set of another medium is dropped
    EXPECT_EQ(m.listing.entries[0].setCode, "U1");
    EXPECT_TRUE(m.listing.statusBases.statusListRead);
    EXPECT_EQ(m.listing.GetBaseEntry().kind, "U");
}
