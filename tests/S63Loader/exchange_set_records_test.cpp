#include "S63Loader/exchange_set_records.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

using namespace s63loader;

TEST(ContentsLine, ReadsAndWritesTheSameLine) {
    S57_VerifyData entry;
    ASSERT_EQ(entry.ReadContentsLine("GB100001;3;2;20200115;20210301;3;0;"), 0);
    EXPECT_EQ(entry.cellName, "GB100001");
    EXPECT_EQ(entry.fileExtension, "000");
    EXPECT_EQ(entry.edition, 3);
    EXPECT_EQ(entry.update, 2);
    EXPECT_EQ(DayText(entry.issueDate), "20200115");
    EXPECT_EQ(DayText(entry.updateDate), "20210301");
    EXPECT_EQ(entry.baseEdition, 3);
    EXPECT_EQ(entry.baseUpdate, 0);
    EXPECT_EQ(entry.FormatContentsLine(), "GB100001;3;2;20200115;20210301;3;0;");

    S57_VerifyData blank;
    blank.cellName = "GB100002";
    EXPECT_EQ(blank.FormatContentsLine(), "GB100002;-1;-1;18991231;18991231;-1;-1;");
    EXPECT_EQ(S57_VerifyData().FormatContentsLine(), "");
    S57_VerifyData back;
    ASSERT_EQ(back.ReadContentsLine("GB100002;0;0;18991231;18991231;0;0;"), 0);
    EXPECT_EQ(back.issueDate, kNoDate);
    EXPECT_EQ(back.updateDate, kNoDate);
}

TEST(ContentsLine, FaultyLines) {
    struct Case {
        const char* line;
        int32_t result;
    } cases[] = {
        {"GB100001;3;2;2020011;20210301;3;0;", -64},   // seven-character date
        {"GB100001;3;2;00000000;20210301;3;0;", -64},  // eight zeros
        {"GB100001;3;2;20200230;20210301;3;0;", -3},   // 30 February
        {"GB1;3;2;20200115;2", -2},                    // 19 characters
        {";3;2;20200115;20210301;3;0;", -64},          // no name
        {"GB100001;-1;2;20200115;20210301;3;0;", -64},
        {"GB100001;x;2;20200115;20210301;3;0;", -64},
        {"GB100001;3;2;20200115;20210301;3;", -64},  // a field missing
    };
    for (const Case& c : cases) {
        S57_VerifyData entry;
        EXPECT_EQ(entry.ReadContentsLine(c.line), c.result) << c.line;
    }
}

TEST(OutdatedLine, ReadsWritesAndKeys) {
    S57_OutdatedEntry entry;
    ASSERT_EQ(entry.ReadLine("(S63-GB);GB100001;1;0;1;0;"), 0);
    EXPECT_EQ(entry.Key(), "(S63-GB)GB100001");
    EXPECT_EQ(entry.FormatLine(), "(S63-GB);GB100001;1;0;1;0;");
    S57_OutdatedEntry bad;
    EXPECT_EQ(bad.ReadLine(";GB100001;1;0;1;0;"), -65);
    EXPECT_EQ(bad.ReadLine("(S57);GB100001;1;-1;1;0;"), -65);
    EXPECT_EQ(bad.ReadLine("(S57);GB1"), -2);
    bad.databaseName.clear();
    EXPECT_EQ(bad.FormatLine(), "");
}

TEST(CellRecord, CopiesCarryTheVerifiedFlag) {
    S63_Cell verified;
    verified.fileName = "GB100001.000";
    verified.signatureVerified = true;
    verified.supportFiles.push_back({"a.txt", "TXT", "00000001", false});
    S63_Cell target;
    target = verified;
    EXPECT_TRUE(target.signatureVerified);
    EXPECT_EQ(target.supportFiles.size(), 1u);
    // A cell never checked must not become verified by a copy either way.
    S63_Cell unchecked;
    target = unchecked;
    EXPECT_FALSE(target.signatureVerified);
}

TEST(BaseMedia, KeysValidityAndLines) {
    S63_BaseEntry entry;
    ASSERT_EQ(entry.ParseLine("GB,WEEK05-20,20200131,B,1"), 0);
    EXPECT_EQ(entry.GetKey(), "GBB01");
    EXPECT_TRUE(entry.IsValid());
    EXPECT_EQ(entry.ToLine(), "GB,WEEK05-20,20200131,B,1");
    entry.number = 100;
    EXPECT_EQ(entry.GetKey(), "??B00");
    entry.number = 1;
    entry.producer = "G";
    EXPECT_EQ(entry.GetKey(), "??B00");
    entry.producer = "GB";
    entry.kind = "U";
    EXPECT_FALSE(entry.IsValid());

    struct Case {
        const char* line;
        int32_t result;
    } cases[] = {{"GB,WEEK05-20,20200230,B,1", -3},  {"GB,WEEK05-20,2020013x,B,1", -57},
                 {"GB,WEEK05-20,20200131,U,1", -57}, {"GB,WEEK05-20,20200131,B,-1", -57},
                 {"GBX,WEEK0520,20200131,B,1", -57}, {"GB,WK,2020", -2}};
    for (const Case& c : cases) {
        S63_BaseEntry e;
        EXPECT_EQ(e.ParseLine(c.line), c.result) << c.line;
    }
}

TEST(BaseMedia, ListingFileKeepsTheLastLineOfAKeyAndStopsAtAFault) {
    testsupport::TempDir dir;
    S63_BaseListing listing;
    const std::string path =
        dir.write("bases.dat",
                  "GB,WEEK05-20,20200131,B,1\r\nGB,WEEK09-20,20200228,B,1\r\nGB,WEEK09-20,2020xx28,B,2\r\n")
            .string();
    EXPECT_EQ(listing.LoadFromFile(path), -57);
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries["GBB01"].issue, "WEEK09-20");
    EXPECT_EQ(listing.LoadFromFile(dir.file("none").string()), -2);
    EXPECT_EQ(listing.entries.size(), 1u);  // unchanged

    ASSERT_TRUE(listing.StoreEntry({"PM", "ISSUE-0001", 44000, "M", 2, "not written"}));
    EXPECT_FALSE(listing.StoreEntry({"PM", "ISSUE-0001", 44000, "U", 3, ""}));
    ASSERT_EQ(listing.SaveToFile(dir.file("out.dat").string()), 0);
    EXPECT_EQ(testsupport::TempDir::read(dir.file("out.dat")),
              "GB,WEEK09-20,20200228,B,1\r\nPM,ISSUE-0001,20200618,M,2\r\n");
    EXPECT_EQ(listing.CountEntries("GB"), 1);
    EXPECT_TRUE(listing.RemoveProducer("GB"));
    EXPECT_FALSE(listing.RemoveProducer("GB"));
}

TEST(BaseMedia, StatusListAndUpdateCompatibility) {
    testsupport::TempDir dir;
    const std::string header = "GBWEEK10-20  UPDATE      2020-03-06\r\n";
    const std::string path = dir.write("STATUS.LST", header +
                                                         "B1,GB,WEEK05_20,'Base disc 1',20200131\r\n"
                                                         "M2,GB,WEEK07-20,Base disc 2,20200214\r\n")
                                 .string();
    S63_BaseListing required;
    ASSERT_EQ(required.ReadStatusList(path), 0);
    EXPECT_TRUE(required.statusListRead);
    ASSERT_EQ(required.entries.size(), 2u);
    EXPECT_EQ(required.entries["GBB01"].issue, "WEEK05-20");
    EXPECT_EQ(required.entries["GBB01"].description, "Base disc 1");
    EXPECT_EQ(required.entries["GBM02"].description, "Base disc 2");

    S63_BaseListing installed;
    std::vector<std::string> missing;
    EXPECT_FALSE(installed.CheckUpdateCompatibility(required, &missing));
    EXPECT_EQ(missing, (std::vector<std::string>{"Base disc 1", "Base disc 2"}));
    // Same issue with an older date, or a newer date with another issue, satisfies.
    installed.entries["GBB01"] = {"GB", "WEEK05-20", 40000, "B", 1, ""};
    installed.entries["GBM02"] = {"GB", "OTHER", 50000, "M", 2, ""};
    EXPECT_TRUE(installed.CheckUpdateCompatibility(required, &missing));
    EXPECT_TRUE(missing.empty());

    S63_BaseListing headerOnly;
    EXPECT_EQ(headerOnly.ReadStatusList(dir.write("H.LST", header).string()), -58);
    EXPECT_FALSE(headerOnly.statusListRead);
    EXPECT_TRUE(S63_BaseListing().CheckUpdateCompatibility(headerOnly, &missing));

    S63_BaseListing blankAfter;
    EXPECT_EQ(blankAfter.ReadStatusList(
                  dir.write("B.LST", header + "B1,GB,WEEK05_20,'Base disc 1',20200131\r\n\r\n").string()),
              -58);
    EXPECT_EQ(blankAfter.entries.size(), 1u);
    EXPECT_FALSE(blankAfter.statusListRead);
    EXPECT_EQ(blankAfter.ReadStatusList(dir.file("none").string()), 4);
    EXPECT_EQ(blankAfter.ReadStatusList(""), -2);
}
