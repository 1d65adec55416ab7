#include "shell/settings_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/globals.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Bitwise CRC-32 step, independent of the table used by the code under test.
uint32_t BitwiseCrc(const uint8_t* data, std::size_t length, uint32_t crc) {
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
    }
    return crc;
}

std::string RecordBytes(const shell::SettingsRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof(r)); }

void AppendLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}

// A file image as the program writes it, with every byte of the record set.
std::string PatternFile(uint32_t crcStart = shell::kSettingsCrcStart, uint32_t finalXor = 0) {
    std::string bytes(shell::kSettingsRecordSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    const uint32_t crc = BitwiseCrc(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), crcStart) ^ finalXor;
    AppendLe32(bytes, crc);
    return bytes;
}

int32_t ReadLe32(const std::string& s, std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return static_cast<int32_t>(v);
}

void ExpectNewBlock(const shell::SettingsRecord& r) {
    shell::SettingsRecord expected;
    std::memset(&expected, 0, sizeof(expected));
    expected.boatLength = 100;
    expected.boatWidth = 25;
    expected.ntAll = 1;
    expected.ntSelType = 31;
    expected.mmsi = shell::kNewBlockMmsi;
    expected.startMarker = 7;
    EXPECT_EQ(RecordBytes(r), RecordBytes(expected));
}

TEST(SettingsRecordLayout, ReservedRangesAreTheUnnamedBytes) {
    struct Range {
        std::size_t offset, size, memberOffset, memberSize;
    };
#define RESERVED(first, last, member) \
    Range { first, (last) - (first) + 1, offsetof(shell::SettingsRecord, member), sizeof(shell::SettingsRecord::member) }
    const Range ranges[] = {
        RESERVED(11558, 11567, reserved11558), RESERVED(11580, 11587, reserved11580),
        RESERVED(11636, 11667, reserved11636), RESERVED(12504, 12505, reserved12504),
        RESERVED(12573, 12576, reserved12573), RESERVED(12600, 12607, reserved12600),
        RESERVED(12630, 12637, reserved12630), RESERVED(12660, 12667, reserved12660),
        RESERVED(12690, 12697, reserved12690), RESERVED(12702, 12703, reserved12702),
        RESERVED(12746, 12747, reserved12746), RESERVED(12758, 12759, reserved12758),
        RESERVED(12783, 12785, reserved12783), RESERVED(12897, 12913, reserved12897),
        RESERVED(12916, 12921, reserved12916), RESERVED(14173, 14180, reserved14173),
        RESERVED(14191, 14195, reserved14191), RESERVED(12723, 12723, reserved12723),
        RESERVED(12735, 12735, reserved12735), RESERVED(12775, 12775, reserved12775),
        RESERVED(12843, 12843, reserved12843), RESERVED(12873, 12873, reserved12873),
        RESERVED(12879, 12879, reserved12879), RESERVED(13899, 13899, reserved13899),
        RESERVED(14143, 14143, reserved14143), RESERVED(14148, 14148, reserved14148),
        RESERVED(14261, 14261, reserved14261),
    };
#undef RESERVED
    std::size_t total = 0;
    for (const Range& r : ranges) {
        EXPECT_EQ(r.memberOffset, r.offset);
        EXPECT_EQ(r.memberSize, r.size) << "at " << r.offset;
        total += r.size;
    }
    EXPECT_EQ(total, 143u);
    EXPECT_EQ(sizeof(shell::SettingsRecord), 20028u);
    EXPECT_EQ(sizeof(shell::SettingsRecord::sensorTxt), 630u);
    EXPECT_EQ(sizeof(shell::SettingsRecord::aisDestinations), 210u);
    EXPECT_EQ(sizeof(shell::SettingsRecord::pastTrackEnv), 5760u);
}

TEST(SettingsRecordCrc, StartsAt3145WithoutFinalXor) {
    shell::SettingsRecord r;
    std::memset(&r, 0, sizeof(r));
    EXPECT_EQ(shell::SettingsRecordCrc(r), 0x34735371u);
    shell::SetNewBlockValues(r);
    r.startMarker = 7;
    r.saveMarker = 1234;
    EXPECT_EQ(shell::SettingsRecordCrc(r), 0xE1D76D97u);
    EXPECT_EQ(SettingsRecordCrc(r), BitwiseCrc(reinterpret_cast<const uint8_t*>(&r), sizeof(r), shell::kSettingsCrcStart));
}

TEST(SettingsBlockFile, MissingFileGivesNewBlock) {
    TempDir dir;
    shell::SettingsRecord r;
    std::memset(&r, 0xAB, sizeof(r));
    const shell::SettingsLoadReport report = LoadSettingsFile(r, dir.path());
    EXPECT_EQ(report.result, shell::SettingsLoadResult::Missing);
    EXPECT_FALSE(report.blockSaveHeld);
    ExpectNewBlock(r);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SettingsBlockFile, GoodFileLoadsEveryByteIncludingReserved) {
    TempDir dir;
    const std::string image = PatternFile();
    dir.write("dta4.res", image);
    shell::SettingsRecord r;
    const shell::SettingsLoadReport report = LoadSettingsFile(r, dir.path());
    ASSERT_EQ(report.result, shell::SettingsLoadResult::Loaded);
    std::string expected = image.substr(0, shell::kSettingsRecordSize);
    std::memcpy(&expected[14136], "\x07\0\0\0", 4);  // set at every load
    EXPECT_EQ(RecordBytes(r), expected);
    EXPECT_EQ(TempDir::read(dir.file("dta4.res")), image);
}

TEST(SettingsBlockFile, SaveThenLoadRoundTrips) {
    TempDir dir;
    shell::SettingsRecord r;
    const std::string pattern = PatternFile();
    std::memcpy(&r, pattern.data(), sizeof(r));
    r.mmsi = 211234560;
    std::strcpy(r.name, "MV EXAMPLE");
    ASSERT_TRUE(shell::WriteSettingsFile(r, dir.path()));

    const std::string file = TempDir::read(dir.file("dta4.res"));
    ASSERT_EQ(file.size(), shell::kSettingsFileSize);
    EXPECT_EQ(ReadLe32(file, 20024), 1234);
    EXPECT_EQ(static_cast<uint32_t>(ReadLe32(file, shell::kSettingsRecordSize)),
              BitwiseCrc(reinterpret_cast<const uint8_t*>(file.data()), shell::kSettingsRecordSize, shell::kSettingsCrcStart));
    EXPECT_FALSE(std::filesystem::exists(dir.file("dta4.res.tmp")));

    shell::SettingsRecord back;
    ASSERT_EQ(shell::LoadSettingsFile(back, dir.path()).result, shell::SettingsLoadResult::Loaded);
    r.startMarker = 7;
    EXPECT_EQ(RecordBytes(back), RecordBytes(r));
}

TEST(SettingsBlockFile, RejectedFilesGiveNewBlockAndAreKeptAside) {
    std::string flipped = PatternFile();
    flipped[500] ^= 0x01;
    std::string badTrailer = PatternFile();
    badTrailer[shell::kSettingsFileSize - 1] ^= 0x80;
    const struct {
        const char* what;
        std::string bytes;
        shell::SettingsLoadResult result;
    } cases[] = {
        {"flipped record byte", flipped, shell::SettingsLoadResult::CrcMismatch},
        {"flipped trailer byte", badTrailer, shell::SettingsLoadResult::CrcMismatch},
        {"standard CRC-32", PatternFile(0xFFFFFFFFu, 0xFFFFFFFFu), shell::SettingsLoadResult::CrcMismatch},
        {"20,031 bytes", PatternFile().substr(0, shell::kSettingsFileSize - 1), shell::SettingsLoadResult::Truncated},
        {"record without trailer", PatternFile().substr(0, shell::kSettingsRecordSize), shell::SettingsLoadResult::Truncated},
        {"empty file", std::string(), shell::SettingsLoadResult::Truncated},
        {"one byte extra", PatternFile() + "x", shell::SettingsLoadResult::Oversized},
        {"twice the size", PatternFile() + PatternFile(), shell::SettingsLoadResult::Oversized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("DIDidazo.ini", "[ShipData]\n");  // with or without it, the bytes are not used
        dir.write("dta4.res", c.bytes);
        shell::SettingsRecord r;
        const shell::SettingsLoadReport report = LoadSettingsFile(r, dir.path());
        EXPECT_EQ(report.result, c.result);
        EXPECT_STRNE(shell::SettingsLoadResultText(report.result), "");
        ExpectNewBlock(r);
        EXPECT_EQ(report.keptAs, dir.file("dta4.res.damaged"));
        EXPECT_FALSE(report.blockSaveHeld);
        EXPECT_FALSE(std::filesystem::exists(dir.file("dta4.res")));
        EXPECT_EQ(TempDir::read(report.keptAs), c.bytes);
    }
}

TEST(SettingsBlockFile, FolderInPlaceOfTheFileIsAReadError) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("dta4.res"));
    shell::SettingsRecord r;
    const shell::SettingsLoadReport report = LoadSettingsFile(r, dir.path());
    EXPECT_EQ(report.result, shell::SettingsLoadResult::ReadError);
    ExpectNewBlock(r);
    EXPECT_FALSE(report.blockSaveHeld);  // moved aside, so a save can write the file
    EXPECT_TRUE(std::filesystem::is_directory(report.keptAs));
}

TEST(SettingsBlockFile, EarlierDamagedCopiesAreNotOverwritten) {
    TempDir dir;
    dir.write("dta4.res", "first");
    shell::SettingsRecord r;
    EXPECT_EQ(shell::LoadSettingsFile(r, dir.path()).keptAs, dir.file("dta4.res.damaged"));
    dir.write("dta4.res", "second");
    EXPECT_EQ(shell::LoadSettingsFile(r, dir.path()).keptAs, dir.file("dta4.res.damaged-2"));
    EXPECT_EQ(TempDir::read(dir.file("dta4.res.damaged")), "first");
    EXPECT_EQ(TempDir::read(dir.file("dta4.res.damaged-2")), "second");
}

TEST(SettingsBlockFile, SetAsideKeepsTheBytesForTheNextStart) {
    TempDir dir;
    EXPECT_TRUE(shell::SetSettingsFileAside(dir.path()).empty());
    dir.write("dta4.res", PatternFile());
    EXPECT_EQ(shell::SetSettingsFileAside(dir.path()), dir.file("dta4.res.damaged"));
    EXPECT_EQ(TempDir::read(dir.file("dta4.res.damaged")), PatternFile());
    shell::SettingsRecord r;
    EXPECT_EQ(LoadSettingsFile(r, dir.path()).result, shell::SettingsLoadResult::Missing);
}

TEST(SettingsTextFields, LongTextsAreCutAndNeverReachTheNextField) {
    const struct {
        std::string in, stored;
    } cases[] = {
        {"", ""},
        {"MV EXAMPLE", "MV EXAMPLE"},
        {std::string(21, 'A'), std::string(21, 'A')},
        {std::string(40, 'B'), std::string(21, 'B')},
    };
    for (const auto& c : cases) {
        shell::SettingsRecord r;
        std::memset(&r, 0x55, sizeof(r));
        r.mmsi = 211234560;
        shell::SetTextField(r.name, c.in);
        EXPECT_EQ(shell::TextField(r.name), c.stored);
        EXPECT_EQ(r.name[21], '\0');
        EXPECT_EQ(r.mmsi, 211234560);
        EXPECT_EQ(r.aisPersons, 0x55555555);
    }
    shell::SettingsRecord r;
    std::memset(r.tcpAdr[5], 'x', sizeof(r.tcpAdr[5]));  // no terminating zero in the file
    EXPECT_EQ(shell::TextField(r.tcpAdr[5]), std::string(15, 'x'));
}

TEST(PastTrackRing, WrapsAfterTheLastSlotAndFindsTheNewestPoint) {
    shell::SettingsRecord r;
    shell::SetNewBlockValues(r);
    EXPECT_EQ(shell::PastTrackNewestSlot(r), 0);  // empty ring

    for (int i = 0; i < shell::kPastTrackSlots; ++i) {
        AppendPastTrackPoint(r, shell::PastTrackPoint{i, -i, 0, 0, 1000 + i}, shell::PastTrackEnvironment{}, false, i % 60);
    }
    EXPECT_EQ(r.pastTrackIndex, 0);
    EXPECT_EQ(PastTrackNewestSlot(r), shell::kPastTrackSlots - 1);
    EXPECT_EQ(r.pastTrack[shell::kPastTrackSlots - 1].time, 1000 + 719);

    AppendPastTrackPoint(r, shell::PastTrackPoint{7, 8, 1234, 55, 5000}, shell::PastTrackEnvironment{120, -150, 0, 0}, true, 17);
    EXPECT_EQ(r.pastTrackIndex, 1);
    EXPECT_EQ(shell::PastTrackNewestSlot(r), 0);
    EXPECT_EQ(r.pastTrack[0].time, 5000);
    EXPECT_EQ(r.pastTrackEnv[0].waterTempX100, -150);
    EXPECT_EQ(r.pastTrackRequested[0], 1);
    EXPECT_EQ(r.pastTrackMinute, 17);

    // An index from a stored file outside the ring never writes outside it.
    for (int32_t bad : {-1, 720, 100000}) {
        r.pastTrackIndex = bad;
        AppendPastTrackPoint(r, shell::PastTrackPoint{1, 1, 0, 0, 6000}, shell::PastTrackEnvironment{}, false, 0);
        EXPECT_EQ(r.pastTrackIndex, 1) << bad;
        EXPECT_EQ(r.pastTrack[0].time, 6000);
    }
    r.pastTrackIndex = 720;
    EXPECT_EQ(shell::PastTrackNewestSlot(r), 719);
    r.pastTrackIndex = -5;
    EXPECT_EQ(shell::PastTrackNewestSlot(r), 719);
}

// ---- SaveSettings ----

class SaveSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell::LoadSettingsBlock(dir.path());
        shell::initialsLoaded = true;
        shell::SettingsBlock.mmsi = 211234560;
        shell::SetSettingsSaveHooks(shell::SettingsSaveHooks{
            [this](shell::SettingsRecord& r) {
                calls.push_back("refresh");
                r.orientationItem = 4;
            },
            [this] {
                calls.push_back("ini");
                return true;
            },
            [this] { calls.push_back("bearings"); },
            [this] { calls.push_back("chart"); },
            [this] { calls.push_back("colours"); },
        });
    }
    void TearDown() override {
        shell::SetSettingsSaveHooks({});
        shell::initialsLoaded = false;
        shell::primaryRoute.routeId = 0;
        shell::primaryRoute.mode = 0;
    }

    bool BlockFileExists() const { return std::filesystem::exists(dir.file("dta4.res")); }

    TempDir dir;
    std::vector<std::string> calls;
};

TEST_F(SaveSettingsTest, WritesBlockThenTheOtherFilesWithRefreshedCopies) {
    shell::primaryRoute.routeId = 42;
    shell::primaryRoute.mode = 1;
    EXPECT_EQ(shell::SaveSettings(false), shell::SettingsSaveResult::Saved);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "ini", "bearings", "chart"}));

    const std::string file = TempDir::read(dir.file("dta4.res"));
    ASSERT_EQ(file.size(), shell::kSettingsFileSize);
    EXPECT_EQ(ReadLe32(file, 20024), 1234);
    EXPECT_EQ(ReadLe32(file, 14136), 7);
    EXPECT_EQ(ReadLe32(file, 14196), 42);
    EXPECT_EQ(static_cast<uint8_t>(file[14149]), 1);
    EXPECT_EQ(static_cast<uint8_t>(file[14205]), 4);

    calls.clear();
    EXPECT_EQ(shell::SaveSettings(true), shell::SettingsSaveResult::Saved);
    EXPECT_EQ(calls.back(), "colours");
}

TEST_F(SaveSettingsTest, GatesStopEverything) {
    shell::SettingsBlock.mmsi = shell::kNewBlockMmsi;
    EXPECT_EQ(shell::SaveSettings(true), shell::SettingsSaveResult::NewBlockMmsi);
    shell::SettingsBlock.mmsi = 211234560;
    shell::initialsLoaded = false;
    EXPECT_EQ(shell::SaveSettings(true), shell::SettingsSaveResult::NotReady);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(BlockFileExists());
}

TEST_F(SaveSettingsTest, SaveDuringSaveIsRefused) {
    shell::SettingsSaveResult inner = shell::SettingsSaveResult::Saved;
    shell::SettingsSaveHooks hooks;
    hooks.writeMainSettings = [&] {
        inner = shell::SaveSettings(false);
        return true;
    };
    shell::SetSettingsSaveHooks(hooks);
    EXPECT_EQ(shell::SaveSettings(false), shell::SettingsSaveResult::Saved);
    EXPECT_EQ(inner, shell::SettingsSaveResult::Busy);
    EXPECT_EQ(shell::SaveSettings(false), shell::SettingsSaveResult::Saved);  // the guard is released
}

TEST_F(SaveSettingsTest, BlockFileFailureLetsTheRestOfTheSaveRun) {
    shell::SetSettingsFolder(dir.file("no-such-folder"));
    EXPECT_EQ(shell::SaveSettings(false), shell::SettingsSaveResult::BlockNotWritten);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "ini", "bearings", "chart"}));
}

// What a save could not write is kept for the one who tells the mariner;
// the next save that writes everything clears it.
TEST_F(SaveSettingsTest, FilesThatCouldNotBeWrittenAreKeptForTheNotice) {
    struct Case {
        const char* name;
        bool folderGone, mainFails;
        bool block, mainFile;
    };
    for (const Case& c : {Case{"both written", false, false, false, false}, Case{"block", true, false, true, false},
                          Case{"main file", false, true, false, true}, Case{"both", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        shell::SettingsSaveHooks hooks;
        hooks.writeMainSettings = [&] { return !c.mainFails; };
        shell::SetSettingsSaveHooks(hooks);
        shell::SetSettingsFolder(c.folderGone ? dir.file("no-such-folder") : dir.path());
        shell::SaveSettings(false);
        EXPECT_EQ(shell::LastSettingsSaveFailures().block, c.block);
        EXPECT_EQ(shell::LastSettingsSaveFailures().mainFile, c.mainFile);
    }
}

TEST_F(SaveSettingsTest, DamagedFileThatCannotBeSetAsideIsNeverReplaced) {
    dir.write("dta4.res", "damaged");
    for (int n = 1; n <= 999; ++n) {
        dir.write(n == 1 ? "dta4.res.damaged" : "dta4.res.damaged-" + std::to_string(n), "");
    }
    const shell::SettingsLoadReport report = shell::LoadSettingsBlock(dir.path());
    EXPECT_EQ(report.result, shell::SettingsLoadResult::Truncated);
    EXPECT_TRUE(report.keptAs.empty());
    EXPECT_TRUE(report.blockSaveHeld);

    shell::SettingsBlock.mmsi = 211234560;
    EXPECT_EQ(shell::SaveSettings(false), shell::SettingsSaveResult::BlockNotWritten);
    EXPECT_EQ(TempDir::read(dir.file("dta4.res")), "damaged");
    EXPECT_EQ(calls.size(), 4u);  // the main settings file is still written
}

}  // namespace
