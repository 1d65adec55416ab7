#include "S63Loader/exchange_set_files.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "platform/zip/zip_archive.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace s63loader;

TEST(ExchangeSetFiles, FileCrcIsTheStandardCrc32AndAnEmptyFileHasNone) {
    testsupport::TempDir dir;
    uint32_t running = 0;
    ASSERT_EQ(CalcFileCrc32(&running, dir.write("nine", "123456789").string()), 0);
    EXPECT_EQ(Crc32ToText(running), "CBF43926");
    EXPECT_EQ(CalcFileCrc32(&running, dir.write("empty", "").string()), -1);
    EXPECT_EQ(running, 0xFFFFFFFFu);
    EXPECT_EQ(CalcFileCrc32(&running, dir.file("missing").string()), -2);
    EXPECT_EQ(CalcFileCrc32(&running, ""), -2);
    EXPECT_EQ(Crc32AddBuffer(&running, nullptr, 3), -2);
}

TEST(ExchangeSetFiles, HexTextsConvertBothWays) {
    Bytes bytes;
    EXPECT_EQ(HexTextToBytes("0A1B 2C3D.", &bytes), 0);
    EXPECT_EQ(bytes, (Bytes{0x0A, 0x1B, 0x2C, 0x3D}));
    EXPECT_EQ(HexTextToBytes("0a1b", &bytes), 0);
    EXPECT_EQ(bytes, (Bytes{0x0A, 0x1B}));
    EXPECT_EQ(HexTextToBytes("0A1", &bytes), -2);
    EXPECT_EQ(HexTextToBytes("0G", &bytes), -3);

    std::string text = "kept";
    EXPECT_EQ(BytesToHexText({0x0A, 0x1B, 0x2C}, &text, true), 0);
    EXPECT_EQ(text, "0A1B 2C");
    EXPECT_EQ(BytesToHexText({0x0A, 0x1B}, &text, true), 0);
    EXPECT_EQ(text, "0A1B ");
    EXPECT_EQ(BytesToHexText({0xab}, &text, false), 0);
    EXPECT_EQ(text, "AB");
    text = "kept";
    EXPECT_EQ(BytesToHexText({}, &text, true), 0);
    EXPECT_EQ(text, "kept");
}

TEST(ExchangeSetFiles, BandNamesMapDigitsToLettersAndBack) {
    struct Case {
        const char* name;
        bool letterBand, band8;
    } cases[] = {
        {"GBI00001.000", true, false},  {"GB100001.000", false, false}, {"GB800001.000", false, true},
        {"GBP00001.000", true, true},   {"GB810001.000", false, false}, {"GBQ00001.001", true, true},
        {"GBI00001.0X0", false, false}, {"GBI0001.000", false, false},  {"GBR00001.000", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLetterBandCellFile(c.name), c.letterBand) << c.name;
        EXPECT_EQ(IsBand8CellFile(c.name), c.band8) << c.name;
    }
    EXPECT_EQ(ToLetterBandName("GB1A0001"), "GBIA0001");
    EXPECT_EQ(ToDigitBandName("GBIA0001"), "GB1A0001");
    EXPECT_EQ(ToLetterBandName("GB7A0001"), "GB7A0001");  // band 7 has no other form
    EXPECT_EQ(ToLetterBandName("GB900001"), "GBQ00001");
    EXPECT_EQ(ToLetterBandName("GB1A0001.000"), "");
}

TEST(ExchangeSetFiles, TwinSearchFindsACellBesideItsSignatureWithinTheBudget) {
    testsupport::TempDir dir;
    fs::create_directories(dir.file("ENC_ROOT/GB/5"));
    dir.write("ENC_ROOT/GB/5/GB500001.000", "cell");
    int budget = 5000;
    EXPECT_FALSE(HasTwinBandCellFile(dir.path().string(), &budget));
    dir.write("ENC_ROOT/GB/5/GBM00001.000", "signature");
    budget = 5000;
    EXPECT_TRUE(HasTwinBandCellFile(dir.path().string(), &budget));
    EXPECT_LT(budget, 5000);
}

TEST(ExchangeSetFiles, ResetDirectoryEmptiesWithoutFollowingLinks) {
    testsupport::TempDir dir;
    const fs::path outside = dir.file("outside");
    fs::create_directories(outside);
    dir.write("outside/keep.txt", "keep");
    const fs::path work = dir.file("work");
    ASSERT_EQ(ResetDirectory(work.string(), true), 0);
    ASSERT_TRUE(fs::is_directory(work));
    dir.write("work/a.txt", "a");
    fs::create_directories(work / "sub");
    dir.write("work/sub/b.txt", "b");
    fs::create_directory_symlink(outside, work / "link");
    ASSERT_EQ(ResetDirectory(work.string(), false), 0);
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_EQ(ResetDirectory("", false), -40);
    EXPECT_EQ(ResetDirectory(dir.write("file", "x").string(), false), -40);
}

TEST(ExchangeSetFiles, MediaTreeCopyLeavesOutVendorAndSystemFolders) {
    testsupport::TempDir dir;
    const fs::path medium = dir.file("medium");
    for (const char* folder : {"ENC_ROOT/GB", "INFO/SENC", "System Volume Information", "INFO/RAZAVA/InternalDB"})
        fs::create_directories(medium / folder);
    dir.write("medium/SERIAL.ENC", "serial");
    dir.write("medium/ENC_ROOT/GB/GB100001.000", "cell");
    dir.write("medium/INFO/SENC/big.senc", "senc");
    dir.write("medium/System Volume Information/x", "x");
    dir.write("medium/INFO/RAZAVA/InternalDB/ZirEdez.db3", "db");
    dir.write("medium/INFO/RAZAVA/InternalDB/other.db3", "other");
    ASSERT_EQ(CopyMediaTree(medium.string(), dir.file("copy").string()), 0);
    EXPECT_TRUE(fs::exists(dir.file("copy/SERIAL.ENC")));
    EXPECT_TRUE(fs::exists(dir.file("copy/ENC_ROOT/GB/GB100001.000")));
    EXPECT_FALSE(fs::exists(dir.file("copy/INFO/SENC")));
    EXPECT_FALSE(fs::exists(dir.file("copy/System Volume Information")));
    EXPECT_TRUE(fs::exists(dir.file("copy/INFO/RAZAVA/InternalDB/ZirEdez.db3")));
    EXPECT_FALSE(fs::exists(dir.file("copy/INFO/RAZAVA/InternalDB/other.db3")));
    EXPECT_EQ(CopyMediaTree(dir.file("none").string(), dir.file("copy2").string()), -40);
}

namespace {

// Stored members with the CRC given, as a careless or hostile packer makes them.
void WriteRawZip(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& members,
                 size_t badCrcIndex = SIZE_MAX) {
    zipFile out = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(out, nullptr);
    for (size_t i = 0; i < members.size(); ++i) {
        const auto& [name, bytes] = members[i];
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip4_64(out, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, 0, 0, 0,
                                          nullptr, 0, 20, 0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(out, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        if (i == badCrcIndex) crc ^= 1;
        ASSERT_EQ(zipCloseFileInZipRaw64(out, bytes.size(), crc), ZIP_OK);
    }
    ASSERT_EQ(zipClose(out, nullptr), ZIP_OK);
}

}  // namespace

TEST(ExchangeSetFiles, UnzipChecksEveryMemberAndKeepsGoing) {
    testsupport::TempDir dir;
    const fs::path out = dir.file("out");
    fs::create_directories(out);
    WriteRawZip(dir.file("good.zip"), {{"GB100001.000", "cell"}, {"INFO/ChartWorld/x.txt", "text"}});
    std::string first;
    EXPECT_EQ(UnzipWithCrcCheck(dir.file("good.zip").string(), out.string(), &first, false), 0);
    EXPECT_EQ(first, (out / "GB100001.000").string());
    EXPECT_TRUE(fs::exists(out / "INFO/ChartWorld/x.txt"));

    WriteRawZip(dir.file("bad.zip"), {{"A.000", "one"}, {"B.000", "two"}, {"C.000", "three"}}, 1);
    EXPECT_EQ(UnzipWithCrcCheck(dir.file("bad.zip").string(), out.string(), nullptr, false), -6);
    EXPECT_EQ(testsupport::TempDir::read(out / "C.000"), "three");  // extraction went on
    EXPECT_EQ(UnzipWithCrcCheck(dir.file("bad.zip").string(), out.string(), nullptr, true), 0);

    EXPECT_EQ(UnzipWithCrcCheck(dir.file("none.zip").string(), out.string(), nullptr, false), -2);
    EXPECT_EQ(UnzipWithCrcCheck(dir.file("good.zip").string(), dir.file("nowhere").string(), nullptr, false), -2);
}

TEST(ExchangeSetFiles, UnzipRefusesNamesThatLeaveTheDestination) {
    testsupport::TempDir dir;
    const fs::path out = dir.file("out");
    fs::create_directories(out);
    for (const char* name : {"../escape.txt", "/abs.txt", "a/../../escape.txt", "C:evil.txt", "a\\..\\..\\x"}) {
        const fs::path archive = dir.file("evil.zip");
        fs::remove(archive);
        WriteRawZip(archive, {{"fine.txt", "fine"}, {name, "evil"}});
        EXPECT_EQ(UnzipWithCrcCheck(archive.string(), out.string(), nullptr, false), -1) << name;
        EXPECT_FALSE(fs::exists(out / "fine.txt")) << name;  // nothing written before the refusal
    }
    EXPECT_FALSE(fs::exists(dir.file("escape.txt")));
    EXPECT_FALSE(fs::exists("/abs.txt"));
}

TEST(ExchangeSetFiles, ProgressTexts) {
    EXPECT_EQ(TimeRemainingText(0.5), "Estimated time remaining: 12 hours");
    EXPECT_EQ(TimeRemainingText(0.0001), "Estimated time remaining: Less than 1 minute");
    EXPECT_EQ(TimeRemainingText(81.0 / 86400), "Estimated time remaining: 1 minutes");
    EXPECT_EQ(TimeRemainingText(2 + 3.0 / 24 + 4.0 / 1440), "Estimated time remaining: 2 days, 3 hours, 4 minutes");
    EXPECT_EQ(TimeRemainingText(-1), "Unknown");
    EXPECT_EQ(PadLeftZeros("1A2B3", 8), "0001A2B3");
    EXPECT_EQ(PadLeftZeros("", 8), "");
    EXPECT_EQ(PadLeftZeros("123456789", 8), "123456789");
}
