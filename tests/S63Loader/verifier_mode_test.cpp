#include <gtest/gtest.h>

#include <filesystem>

#include "S63Loader/s63_manager.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;

namespace {

S57_VerifyData Cell(const char* extension, int edition, int update, const char* isdt, const char* uadt,
                    const char* name = "GB100001") {
    S57_VerifyData d;
    d.cellName = name;
    d.fileExtension = extension;
    d.edition = edition;
    d.update = update;
    d.baseEdition = edition;
    d.baseUpdate = 0;
    auto date = [](const char* text) {
        double value = kNoDate;
        if (*text)
            DateFromDay(std::stoi(std::string(text, 4)), std::stoi(std::string(text + 4, 2)),
                        std::stoi(std::string(text + 6, 2)), &value);
        return value;
    };
    d.issueDate = date(isdt);
    d.updateDate = date(uadt);
    return d;
}

}  // namespace

TEST(UpdateSequence, ResultsOfTheCheck) {
    const S57_VerifyData base = Cell("000", 3, 2, "20120301", "20120301");
    struct Case {
        const char* what;
        S57_VerifyData next;
        bool withPresent;
        bool relaxed;
        int32_t result;
    } cases[] = {
        {"base issued before its update date", Cell("000", 3, 0, "20120301", "20120305"), false, false, -1002},
        {"the same, relaxed", Cell("000", 3, 0, "20120301", "20120305"), false, true, 0},
        {"base without update date", Cell("000", 3, 0, "20120301", ""), false, false, -1002},
        {"next update", Cell("003", 3, 3, "20120401", ""), true, false, 0},
        {"the same update again", Cell("002", 3, 2, "20120401", ""), true, false, -2001},
        {"an update skipped", Cell("005", 3, 5, "20120401", ""), true, false, -1001},
        {"extension and number disagree", Cell("004", 3, 3, "20120401", ""), true, false, -1000},
        {"update of a newer edition", Cell("001", 4, 1, "20120401", ""), true, false, -1103},
        {"update of an older edition", Cell("001", 2, 1, "20120401", ""), true, false, -2003},
        {"update without present cell", Cell("001", 3, 1, "20120401", ""), false, false, -1000},
        {"update carrying an update date", Cell("003", 3, 3, "20120401", "20120401"), true, false, -1002},
        {"update issued before the base", Cell("003", 3, 3, "20120201", ""), true, false, -1002},
        {"update of another cell", Cell("003", 3, 3, "20120401", "", "GB100002"), true, false, -1004},
        {"new record incomplete", Cell("003", -1, 3, "20120401", ""), true, false, -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S63Manager::VerifyCellSequence(c.withPresent ? &base : nullptr, &c.next, c.relaxed), c.result)
            << c.what;
    EXPECT_EQ(S63Manager::VerifyCellSequence(&base, &base, false), -3000);
    EXPECT_EQ(S63Manager::VerifyCellSequence(&base, nullptr, false), -3);
    S57_VerifyData broken = base;
    broken.cellName.clear();
    EXPECT_EQ(S63Manager::VerifyCellSequence(&broken, &cases[3].next, false), -5);

    S57_VerifyData cancellation = Cell("004", 0, 4, "", "");
    cancellation.singleRecord = true;
    EXPECT_EQ(S63Manager::VerifyCellSequence(&base, &cancellation, false), 2);
    S57_VerifyData newEdition = Cell("004", 4, 4, "", "");
    newEdition.singleRecord = true;
    EXPECT_EQ(S63Manager::VerifyCellSequence(&base, &newEdition, false), 1);

    EXPECT_STREQ(VerificationResultText(-2000), "A more recent cell has already been loaded");
    EXPECT_STREQ(VerificationResultText(7), "Uknown error");
}

TEST(VerifierMode, SwitchesByCopyingFiles) {
    testsupport::TempDir dir;
    fs::create_directories(dir.file("S63SYS"));
    fs::create_directories(dir.file("kernel"));
    const std::string verifier = dir.file("kernel/S573Ver.exe").string();
    dir.write("kernel/S573Ver.exe", std::string(80000, 'F'));  // exactly 80000 bytes: the standard one
    S63Manager manager(dir.path().string(), {verifier, {}});
    EXPECT_FALSE(manager.IsSimpleVerifierActive());
    EXPECT_FALSE(manager.SetSimpleVerifier(true));  // no simple verifier yet
    dir.write("S63SYS/simple.dat", "simple");
    ASSERT_TRUE(manager.SetSimpleVerifier(true));
    EXPECT_TRUE(manager.IsSimpleVerifierActive());
    EXPECT_TRUE(manager.HasStandardVerifier());
    EXPECT_TRUE(manager.SetSimpleVerifier(true));  // already in place
    ASSERT_TRUE(manager.SetSimpleVerifier(false));
    EXPECT_EQ(fs::file_size(verifier), 80000u);

    ASSERT_EQ(manager.Initialize(), 0);  // start-up puts the simple one in place
    EXPECT_TRUE(manager.IsSimpleVerifierActive());
    manager.Shutdown();
    EXPECT_FALSE(manager.IsSimpleVerifierActive());
}
