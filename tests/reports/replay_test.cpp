#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "reports/replay_apply.h"
#include "reports/replay_player.h"
#include "reports/replay_writer.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_input.h"
#include "sensors/targets/target_store.h"
#include "support/temp_dir.h"

namespace {

using namespace reports;

std::vector<ReplayRecord> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<ReplayRecord> records;
    uint8_t bytes[kReplayRecordBytes];
    while (in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) records.push_back(DecodeReplayRecord(bytes));
    return records;
}

void WriteRecords(const std::filesystem::path& file, const std::vector<ReplayRecord>& records,
                  std::size_t cutBytes = 0) {
    std::vector<uint8_t> bytes(records.size() * kReplayRecordBytes);
    for (std::size_t i = 0; i < records.size(); ++i) EncodeReplayRecord(records[i], bytes.data() + i * kReplayRecordBytes);
    bytes.resize(bytes.size() - cutBytes);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

ReplayRecord Own(uint16_t minute, uint16_t speed = 0, uint16_t course = 0, uint16_t heading = 0) {
    return {minute, kReplayOwnShipTag, deg2nrm(11.5), deg2nrm(57.5), speed, course, heading};
}

struct Writer : ::testing::Test {
    testsupport::TempDir dir;
    ReplayWriter writer{dir.path()};
    std::vector<shell::Arpa_typ> table = std::vector<shell::Arpa_typ>(shell::kTargetSlots);
    ReplayClock clock{2015, 3, 9, 14, 25};
    ReplayOwnShip own{{deg2nrm(11.5), deg2nrm(57.5)}, 12.37, 245.66, 250.0};
    ReplayChartView view;

    Writer() {
        for (shell::Arpa_typ& t : table) t.slotInUse = -1;
        view.centre = {deg2nrm(11.6), deg2nrm(57.4)};
        view.zoomIndex = 7;
    }
    std::filesystem::path DayFile() const { return dir.path() / "Replay" / "150309.rpl"; }
};

TEST_F(Writer, OneSetPerMinuteNamedByDayWithOwnShipAndView) {
    EXPECT_TRUE(writer.Write(clock, own, view, table));
    EXPECT_FALSE(writer.Write(clock, own, view, table));
    const auto records = ReadAll(DayFile());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (ReplayRecord{14 * 60 + 25, kReplayOwnShipTag, own.position.lon, own.position.lat, 123, 2456, 2500}));
    EXPECT_EQ(records[1], (ReplayRecord{14 * 60 + 25, kReplayChartViewTag, view.centre.lon, view.centre.lat, 7, 0, 0}));
    EXPECT_EQ(writer.minuteLastRecorded(), 25);

    clock.minute = 26;
    EXPECT_TRUE(writer.Write(clock, own, view, table));
    EXPECT_EQ(ReadAll(DayFile()).size(), 4u);
}

TEST_F(Writer, LatitudeZeroWritesNothingAndKeepsTheMinute) {
    own.position.lat = 0;
    EXPECT_FALSE(writer.Write(clock, own, view, table));
    EXPECT_FALSE(std::filesystem::exists(DayFile()));
    EXPECT_EQ(writer.minuteLastRecorded(), 0);
    // The first minute of an hour is the one last recorded at start.
    own.position.lat = deg2nrm(57.5);
    clock.minute = 0;
    EXPECT_FALSE(writer.Write(clock, own, view, table));
}

TEST_F(Writer, OffsetRecordFollowsTheViewWithItsValues) {
    view.offsetShown = true;
    view.offsetLonDeg = 0.01;
    view.offsetLatDeg = -0.02;
    view.autoFollow = true;
    view.s52Symbols = true;
    view.encAtCentre = true;
    view.sensorPosition = true;
    view.primarySource = true;
    ASSERT_TRUE(writer.Write(clock, own, view, table));
    const auto records = ReadAll(DayFile());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].d, 63);
    EXPECT_EQ(records[2], (ReplayRecord{records[1].minute, kReplayOffsetTag, deg2nrm(0.01), deg2nrm(-0.02), 7, 63, 0}));
}

TEST_F(Writer, TargetsInSlotOrderWithTheirCodes) {
    auto put = [&](int slot, int32_t key, float speed, float course, uint16_t heading, uint8_t navStatus = 0) {
        shell::Arpa_typ& t = table[std::size_t(slot)];
        t.slotInUse = key;
        t.lon = deg2nrm(11.7);
        t.lat = deg2nrm(57.6);
        t.speed = speed;
        t.course = course;
        t.ais.heading = heading;
        t.ais.navStatus = navStatus;
    };
    put(3, 1001, 1023.0f, 1023.0f, 3600);        // no speed, no course, no heading
    put(5, 265123456, 12.37f, 359.99f, 1234);    // AIS, heading 123 degrees
    put(9, 111222333, 140.0f, 90.0f, 4094, 109);  // SAR aircraft
    table[2000].slotInUse = 265000001;           // the own AIS slot is not recorded
    ASSERT_TRUE(writer.Write(clock, own, view, table));
    const auto records = ReadAll(DayFile());
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[2], (ReplayRecord{records[0].minute, 1001, deg2nrm(11.7), deg2nrm(57.6), 0, 0, 511}));
    EXPECT_EQ(records[3].tag, 265123456u);
    EXPECT_EQ(records[3].c, 123);
    EXPECT_EQ(records[3].d, 3599);
    EXPECT_EQ(records[3].e, 123);
    EXPECT_EQ(records[4].e, 510);
    EXPECT_EQ(KindOfTag(1001), ReplayRecordKind::RadarTarget);
    EXPECT_EQ(KindOfTag(99999999), ReplayRecordKind::AisTarget);
}

TEST_F(Writer, PartialRecordLeftByACrashIsCutBeforeAppending) {
    WriteRecords(DayFile(), {Own(600), Own(601)}, 7);
    ASSERT_TRUE(writer.Write(clock, own, view, table));
    const auto records = ReadAll(DayFile());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].minute, 600);
    EXPECT_EQ(records[1].tag, kReplayOwnShipTag);
    EXPECT_EQ(records[1].minute, 14 * 60 + 25);
}

TEST_F(Writer, UnwritableFolderSkipsTheMinute) {
    std::filesystem::create_directories(DayFile());  // a folder where the file should be
    EXPECT_FALSE(writer.Write(clock, own, view, table));
    EXPECT_EQ(writer.minuteLastRecorded(), 25);
    EXPECT_FALSE(writer.Write(clock, own, view, table));
}

// Records what the player hands on.
struct RecordingSink : ReplaySink {
    std::vector<int> shown;
    std::vector<ReplayRecord> applied;
    int done = 0;
    void ShowTime(int minute) override { shown.push_back(minute); }
    void Apply(const ReplayRecord& r) override { applied.push_back(r); }
    void MinuteDone() override { ++done; }
};

struct Player : ::testing::Test {
    testsupport::TempDir dir;
    ReplayPlayer player;
    RecordingSink sink;
    std::filesystem::path file = dir.path() / "Replay" / "150309.rpl";
};

TEST_F(Player, SeekLeavesTheFirstLaterMinuteToPlay) {
    WriteRecords(file, {Own(718), Own(723), {723, 1001, 1, 2, 3, 4, 5}, Own(724)});
    ASSERT_TRUE(player.Seek(file, 720));
    EXPECT_EQ(player.Buffered().minute, 723);
    ASSERT_TRUE(player.PlayMinute(sink));
    EXPECT_EQ(sink.shown, std::vector<int>{723});
    ASSERT_EQ(sink.applied.size(), 2u);
    EXPECT_EQ(sink.applied[1].tag, 1001u);
    EXPECT_EQ(sink.done, 1);
    EXPECT_EQ(player.Buffered().minute, 724);
    // The last minute ends the file: applied, then playback stops.
    EXPECT_FALSE(player.PlayMinute(sink));
    EXPECT_EQ(sink.applied.size(), 3u);
    EXPECT_FALSE(player.PlayMinute(sink));
    EXPECT_EQ(sink.applied.size(), 3u);
}

TEST_F(Player, MissingShortOrTruncatedFilesStop) {
    EXPECT_FALSE(player.Seek(file, 0));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.PlayMinute(sink));

    WriteRecords(file, {Own(600), Own(601)});
    EXPECT_FALSE(player.Seek(file, 700));  // ends before the minute
    EXPECT_TRUE(player.IsOpen());
    player.Stop();
    EXPECT_FALSE(player.IsOpen());

    WriteRecords(file, {Own(600), Own(600), Own(601)}, 5);  // cut inside the last record
    ASSERT_TRUE(player.Seek(file, 0));
    EXPECT_FALSE(player.PlayMinute(sink));
    EXPECT_EQ(sink.applied.size(), 2u);
    EXPECT_EQ(sink.done, 0);
}

struct Apply : ::testing::Test {
    std::vector<shell::Arpa_typ> table = std::vector<shell::Arpa_typ>(shell::kTargetSlots);
    targets::TargetInput in;
    sensors::OwnShipState own;
    sensors::InputFlags flags;
    std::vector<int> shown;
    std::vector<GeoPoint> centred;
    int cycles = 0;
    ReplayStateSink sink{own, flags, in,
                         ReplayStateHooks{[this](int m) { shown.push_back(m); },
                                          [this](const GeoPoint& p) {
                                              centred.push_back(p);
                                              return true;
                                          },
                                          [this] { ++cycles; }}};

    Apply() {
        for (shell::Arpa_typ& t : table) t.slotInUse = -1;
        in.table = table;
        in.settings.aisRangeNm = 50;
        in.settings.aisRangeReal = 50;
    }
    int SlotOf(int32_t key) const {
        for (int i = 0; i < 2000; ++i)
            if (table[std::size_t(i)].slotInUse == key) return i;
        return -1;
    }
};

TEST_F(Apply, OwnShipDisplayHeadingFallsBackToCourse) {
    struct Case {
        uint16_t course, heading;
        float display;
    } cases[] = {{250, 0, 25.0f}, {5, 0, 0.0f}, {250, 900, 90.0f}};
    for (const Case& c : cases) {
        sink.Apply(Own(600, 123, c.course, c.heading));
        EXPECT_FLOAT_EQ(sink.displayHeading, c.display) << c.course << " " << c.heading;
    }
    EXPECT_EQ(own.ownPosition.lat, deg2nrm(57.5));
    EXPECT_FLOAT_EQ(own.sog, 12.3f);
    // A replayed fix is a valid position: the overlay draws the own ship.
    EXPECT_TRUE(flags.positionValid);
    EXPECT_EQ(sink.positionSourceCode, 0);
    flags.replayMode = true;
    sink.Apply(Own(600));
    EXPECT_EQ(sink.positionSourceCode, 12);
}

TEST_F(Apply, TargetsComeBackWhereTheyWere) {
    sink.Apply(Own(600));
    const GeoPoint radarAt{deg2nrm(11.6), deg2nrm(57.55)};
    sink.Apply({600, 1001, radarAt.lon, radarAt.lat, 105, 900, 511});
    const int radar = SlotOf(1001);
    ASSERT_GE(radar, 0);
    EXPECT_NEAR(table[std::size_t(radar)].lat, radarAt.lat, 2000);
    EXPECT_NEAR(table[std::size_t(radar)].lon, radarAt.lon, 2000);
    EXPECT_FLOAT_EQ(table[std::size_t(radar)].speed, 10.5f);
    EXPECT_TRUE(flags.targetsChanged);

    sink.aisBrowserMmsi = 265123456;
    sink.Apply({600, 265123456, deg2nrm(11.52), deg2nrm(57.51), 123, 2456, 511});
    sink.Apply({600, 265999999, deg2nrm(11.53), deg2nrm(57.52), 123, 2456, 510});
    sink.Apply({600, 266000000, deg2nrm(11.54), deg2nrm(57.53), 123, 2456, 45});
    const shell::Arpa_typ& noHeading = table[std::size_t(SlotOf(265123456))];
    EXPECT_EQ(noHeading.ais.heading, 4094);
    EXPECT_EQ(noHeading.ais.navStatus, 0);
    EXPECT_EQ(noHeading.lat, deg2nrm(57.51));
    const shell::Arpa_typ& aircraft = table[std::size_t(SlotOf(265999999))];
    EXPECT_EQ(aircraft.ais.heading, 4094);
    EXPECT_EQ(aircraft.ais.navStatus, 109);
    EXPECT_FLOAT_EQ(aircraft.speed, 12.0f);
    EXPECT_EQ(table[std::size_t(SlotOf(266000000))].ais.heading, 450);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(sink.aisBrowserMmsi, -1);
}

TEST_F(Apply, WrittenMinutePlaysBackIntoTheTable) {
    testsupport::TempDir dir;
    ReplayWriter writer(dir.path());
    std::vector<shell::Arpa_typ> recorded(shell::kTargetSlots);
    for (shell::Arpa_typ& t : recorded) t.slotInUse = -1;
    recorded[0].slotInUse = 265000777;
    recorded[0].lon = deg2nrm(11.55);
    recorded[0].lat = deg2nrm(57.45);
    recorded[0].speed = 8.0f;
    recorded[0].course = 180.0f;
    recorded[0].ais.heading = 1800;
    ReplayChartView view;
    ASSERT_TRUE(writer.Write({2015, 3, 9, 12, 3}, {{deg2nrm(11.5), deg2nrm(57.5)}, 10.0, 90.0, 91.0}, view, recorded));

    ReplayPlayer player;
    ASSERT_TRUE(player.Seek(writer.lastFile(), 12 * 60));
    EXPECT_FALSE(player.PlayMinute(sink));  // the only minute ends the file
    EXPECT_EQ(shown, std::vector<int>{723});
    const int slot = SlotOf(265000777);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(table[std::size_t(slot)].lat, deg2nrm(57.45));
    EXPECT_FLOAT_EQ(table[std::size_t(slot)].course, 180.0f);
    EXPECT_FLOAT_EQ(own.heading, 91.0f);
}

}  // namespace
