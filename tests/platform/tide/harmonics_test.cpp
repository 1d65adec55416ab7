#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <tcd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/tide/harmonics.h"
#include "support/temp_dir.h"

namespace tide {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

class Harmonics : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        file_ = SharedHarmonicsFile(&error);
        if (!file_) GTEST_SKIP() << "no tide harmonics file (install xtide-data): " << error;
    }
    std::shared_ptr<const StationPredictor> Station(const char* name, StationKind kind) {
        int32_t record = file_->FindByName(name, kind);
        EXPECT_GE(record, 0) << name;
        std::string error;
        auto p = file_->Load(record, &error);
        EXPECT_TRUE(p) << error;
        return p;
    }
    std::shared_ptr<HarmonicsFile> file_;
};

TEST(TideTime, CalendarRoundTrip) {
    EXPECT_EQ(UtcFromDate(1970, 1, 1, 0.0), 0.0);
    EXPECT_EQ(UtcFromDate(2000, 3, 1, 6.5), 951868800.0 + 6.5 * 3600);
    int y, m, d;
    double h;
    DateFromUtc(UtcFromDate(2028, 2, 29, 23.75), &y, &m, &d, &h);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20280229);
    EXPECT_NEAR(h, 23.75, 1e-9);
}

TEST(TideFile, MissingOrForeignFileIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(HarmonicsFile::Open("/nonexistent/harmonics.tcd", &error));
    EXPECT_NE(error.find("no tide harmonics file"), std::string::npos);
    testsupport::TempDir dir;
    std::string junk = (dir.path() / "junk.tcd").string();
    std::ofstream(junk) << "[VERSION] = nothing\n[END OF FILE]\n";
    EXPECT_FALSE(HarmonicsFile::Open(junk, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Harmonics, TruncatedFileIsRefusedBeforeTheLibrarySeesIt) {
    testsupport::TempDir dir;
    std::string cut = (dir.path() / "cut.tcd").string();
    {
        std::ifstream in(file_->path(), std::ios::binary);
        std::string part(20000, '\0');
        in.read(part.data(), static_cast<std::streamsize>(part.size()));
        std::ofstream(cut, std::ios::binary) << part;
    }
    std::string error;
    EXPECT_FALSE(HarmonicsFile::Open(cut, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    // The installed file still opens afterwards.
    EXPECT_TRUE(HarmonicsFile::Open(file_->path(), &error)) << error;
}

// libtcd copies the names of its tables with strcpy: a name filling its
// slot without an ending zero read past libtcd's buffer. It reads the unused
// slots of a table too (here the ones after the last datum name).
TEST_F(Harmonics, ANameWithoutItsEndIsRefusedBeforeTheLibrarySeesIt) {
    std::string bytes;
    {
        std::ifstream in(file_->path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t used = bytes.find(std::string("Mean Lower Low Water\0", 21));
    const size_t last = bytes.find(std::string("Approximate Level of Gulf Coast Low Water Datum\0", 48));
    ASSERT_NE(used, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    for (const size_t at : {used, last + 2 * 70}) {
        testsupport::TempDir dir;
        const std::string damaged = (dir.path() / "damaged.tcd").string();
        std::ofstream(damaged, std::ios::binary) << std::string(bytes).replace(at, 70, std::string(70, 'x'));
        std::string error;
        EXPECT_FALSE(HarmonicsFile::Open(damaged, &error));
        EXPECT_NE(error.find("datum name"), std::string::npos) << error;
        EXPECT_NE(error.find("has no end"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(HarmonicsFile::Open(file_->path(), &error)) << error;
}

// libtcd stops the process (a failed assertion) on some damaged station
// records: four bytes of the demo file's third record set to zero did it.
std::string DemoFileLibtcdStopsOn(const testsupport::TempDir& dir) {
    std::string bytes;
    {
        std::ifstream in(PELVO_DEMO_TIDE_FILE, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string notes = "Invented for tests and the demo; not for navigation.";
    size_t fourth = 0;
    for (int i = 0; i < 4; ++i) {
        fourth = bytes.find(notes, i ? fourth + 1 : 0);
        if (fourth == std::string::npos) return {};
    }
    const std::string damaged = (dir.path() / "damaged.tcd").string();
    std::ofstream(damaged, std::ios::binary) << bytes.replace(fourth - 45, 4, std::string(4, '\0'));
    return damaged;
}

TEST(TideFile, AStationRecordLibtcdCannotReadIsRefusedWithoutAStop) {
    testsupport::TempDir dir;
    const std::string damaged = DemoFileLibtcdStopsOn(dir);
    ASSERT_FALSE(damaged.empty());
    std::string error;
    EXPECT_FALSE(HarmonicsFile::Open(damaged, &error));
    EXPECT_NE(error.find("its stations cannot be read"), std::string::npos) << error;
    EXPECT_TRUE(HarmonicsFile::Open(PELVO_DEMO_TIDE_FILE, &error)) << error;
}

// The child that reads the file first dies of libtcd's assertion without
// running the crash handler the process installed (a testing tool's would
// report a crash of the program).
char g_handlerMarker[512];
extern "C" void MarkAbortHandled(int) { ::close(::open(g_handlerMarker, O_CREAT | O_WRONLY, 0600)); }

TEST(TideFile, TheReadingChildDiesWithoutTheProcessCrashHandler) {
    testsupport::TempDir dir;
    const std::string damaged = DemoFileLibtcdStopsOn(dir);
    ASSERT_FALSE(damaged.empty());
    const std::string marker = (dir.path() / "handled").string();
    ASSERT_LT(marker.size(), sizeof g_handlerMarker);
    std::snprintf(g_handlerMarker, sizeof g_handlerMarker, "%s", marker.c_str());
    struct sigaction handler {}, previous {};
    handler.sa_handler = MarkAbortHandled;
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(sigaction(SIGABRT, &handler, &previous), 0);
    std::string error;
    EXPECT_FALSE(HarmonicsFile::Open(damaged, &error));
    sigaction(SIGABRT, &previous, nullptr);
    EXPECT_NE(error.find("its stations cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// A library's at-fork handler that waits for a lock another thread holds
// (the projection library's did, while the chart drew): a forked reader of
// the file waited for good and the sound file was refused.
std::mutex g_lockedAtFork;
extern "C" void WaitForTheLockInTheChild() {
    g_lockedAtFork.lock();
    g_lockedAtFork.unlock();
}

TEST(TideFile, OpensWhileAnotherThreadHoldsALockAForkedChildWouldWaitFor) {
    static const bool registered = pthread_atfork(nullptr, nullptr, WaitForTheLockInTheChild) == 0;
    ASSERT_TRUE(registered);
    // A path of its own: a file libtcd holds open already is not read again.
    testsupport::TempDir dir;
    const std::filesystem::path copy = dir.path() / "demo.tcd";
    ASSERT_TRUE(std::filesystem::copy_file(PELVO_DEMO_TIDE_FILE, copy));
    std::promise<void> locked, release;
    std::thread holder([&] {
        std::lock_guard<std::mutex> hold(g_lockedAtFork);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    std::string error;
    const auto file = HarmonicsFile::Open(copy.string(), &error);
    release.set_value();
    holder.join();
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->stations().empty());
}

TEST_F(Harmonics, StationsFoundByNameAndByPosition) {
    int32_t seattle = file_->FindByName("seattle", StationKind::Height);
    ASSERT_GE(seattle, 0);
    const StationSummary& s = file_->stations()[static_cast<size_t>(seattle)];
    EXPECT_EQ(s.name, "Seattle, Puget Sound, Washington");
    EXPECT_EQ(file_->FindByName("Seattle", StationKind::Stream), -1);  // a height station only
    EXPECT_EQ(file_->FindByName("Seatt", StationKind::Height), -1);    // no partial words
    EXPECT_EQ(file_->FindByName("  ", StationKind::Height), -1);
    EXPECT_EQ(file_->FindNearest(s.latitude + 0.001, s.longitude, StationKind::Height, 1.0), seattle);
    EXPECT_EQ(file_->FindNearest(0.0, -30.0, StationKind::Height, 50.0), -1);  // mid-Atlantic
}

// The station's own constants summed by hand for one instant.
TEST_F(Harmonics, HeightIsTheSumOfTheStationsConstituents) {
    auto seattle = Station("Seattle", StationKind::Height);
    ASSERT_TRUE(seattle);
    const double hoursIntoYear = (UtcFromDate(2026, 6, 15, 13.25) - UtcFromDate(2026, 1, 1, 0)) / 3600.0;
    ASSERT_TRUE(open_tide_db(const_cast<char*>(file_->path().c_str())));
    DB_HEADER_PUBLIC h = get_tide_db_header();
    TIDE_RECORD rec;
    ASSERT_EQ(read_tide_record(seattle->summary().record, &rec), seattle->summary().record);
    ASSERT_EQ(rec.zone_offset, 0);
    double feet = rec.datum_offset;
    for (uint32_t c = 0; c < h.constituents; ++c) {
        if (rec.amplitude[c] <= 0) continue;
        int y = 2026 - h.start_year;
        feet += get_node_factor(c, y) * rec.amplitude[c] *
                std::cos((get_speed(c) * hoursIntoYear + get_equilibrium(c, y) - rec.epoch[c]) * kDeg);
    }
    double metres = 0;
    ASSERT_TRUE(seattle->ValueAt(UtcFromDate(2026, 6, 15, 13.25), &metres));
    EXPECT_NEAR(metres, feet * 0.3048, 1e-6);
}

// Across New Year the next year's tables take over; both years' astronomy
// must agree on the water level at midnight to within the yearly step of
// the nodal corrections (a few centimetres at Seattle).
TEST_F(Harmonics, YearBoundaryIsContinuous) {
    auto seattle = Station("Seattle", StationKind::Height);
    ASSERT_TRUE(seattle);
    UtcSeconds ny = UtcFromDate(2027, 1, 1, 0.0);
    double before = 0, after = 0;
    ASSERT_TRUE(seattle->ValueAt(ny - 1.0, &before));
    ASSERT_TRUE(seattle->ValueAt(ny, &after));
    EXPECT_NEAR(before, after, 0.10);
}

TEST_F(Harmonics, SeattleTidesLookLikeSeattleTides) {
    auto seattle = Station("Seattle", StationKind::Height);
    ASSERT_TRUE(seattle);
    UtcSeconds from = UtcFromDate(2026, 3, 1, 0), to = UtcFromDate(2026, 3, 30, 0);
    std::vector<HighLow> ex;
    ASSERT_TRUE(seattle->Extremes(from, to, &ex));
    // Mixed semidiurnal: close to four turns a day.
    EXPECT_GT(ex.size(), 29u * 3);
    EXPECT_LT(ex.size(), 29u * 4 + 2);
    double hi = -1e9, lo = 1e9, sum = 0;
    for (size_t i = 0; i < ex.size(); ++i) {
        if (i) { EXPECT_NE(ex[i].high, ex[i - 1].high) << i; }
        double before = 0, after = 0;
        ASSERT_TRUE(seattle->ValueAt(ex[i].time - 300, &before));
        ASSERT_TRUE(seattle->ValueAt(ex[i].time + 300, &after));
        if (ex[i].high) {
            EXPECT_TRUE(ex[i].value >= before && ex[i].value >= after) << i;
        } else {
            EXPECT_TRUE(ex[i].value <= before && ex[i].value <= after) << i;
        }
        hi = std::max(hi, ex[i].value);
        lo = std::min(lo, ex[i].value);
        sum += ex[i].value;
    }
    // Datum is mean lower low water; spring range over 3.5 m, mean level near 2 m.
    EXPECT_GT(hi - lo, 3.5);
    EXPECT_LT(hi - lo, 5.5);
    EXPECT_GT(lo, -1.5);
    EXPECT_NEAR(sum / static_cast<double>(ex.size()), 2.0, 0.4);
    // The file's years only.
    double v = 0;
    EXPECT_FALSE(seattle->ValueAt(UtcFromDate(1650, 1, 1, 0), &v));
    EXPECT_FALSE(seattle->Extremes(UtcFromDate(2200, 1, 1, 0), UtcFromDate(2200, 1, 2, 0), &ex));
}

TEST_F(Harmonics, StreamsFloodPositiveWithDirections) {
    auto baltimore = Station("Baltimore Harbor Approach (off Sandy Point), Maryland Current", StationKind::Stream);
    ASSERT_TRUE(baltimore);
    EXPECT_EQ(baltimore->floodDirection(), 25.0);
    EXPECT_EQ(baltimore->ebbDirection(), 190.0);
    std::vector<HighLow> ex;
    ASSERT_TRUE(baltimore->Extremes(UtcFromDate(2026, 3, 1, 0), UtcFromDate(2026, 3, 3, 0), &ex));
    ASSERT_GE(ex.size(), 6u);
    bool flood = false, ebb = false;
    for (const HighLow& e : ex) {
        EXPECT_LT(std::abs(e.value), 4.0);
        flood = flood || (e.high && e.value > 0);
        ebb = ebb || (!e.high && e.value < 0);
    }
    EXPECT_TRUE(flood && ebb);

    // A station given in knots squared: the rate is the signed root.
    auto hellGate = Station("Hell Gate (off Mill Rock), New York Current", StationKind::Stream);
    ASSERT_TRUE(hellGate);
    ASSERT_TRUE(hellGate->Extremes(UtcFromDate(2026, 3, 1, 0), UtcFromDate(2026, 3, 2, 0), &ex));
    double peak = 0;
    for (const HighLow& e : ex) peak = std::max(peak, std::abs(e.value));
    EXPECT_GT(peak, 2.0);
    EXPECT_LT(peak, 7.0);
}

TEST_F(Harmonics, SubordinateStationFollowsItsReference) {
    // A subordinate height station with the same offsets for high and low
    // water is its reference, shifted and scaled.
    ASSERT_TRUE(open_tide_db(const_cast<char*>(file_->path().c_str())));
    TIDE_RECORD rec;
    int32_t found = -1;
    for (const StationSummary& s : file_->stations()) {
        if (s.reference || s.kind != StationKind::Height) continue;
        read_tide_record(s.record, &rec);
        if (rec.min_time_add == rec.max_time_add && rec.min_time_add != 0 &&
            rec.min_level_multiply == rec.max_level_multiply && rec.min_level_multiply > 0 && rec.min_level_add == 0 &&
            rec.max_level_add == 0 && get_level_units(rec.level_units) == std::string("feet")) {
            found = s.record;
            break;
        }
    }
    ASSERT_GE(found, 0);
    std::string error;
    auto sub = file_->Load(found, &error);
    ASSERT_TRUE(sub) << error;
    auto ref = file_->Load(rec.header.reference_station, &error);
    ASSERT_TRUE(ref) << error;
    int32_t t = rec.min_time_add;
    double shift = ((t < 0 ? -1 : 1) * (std::abs(t) / 100 * 60 + std::abs(t) % 100)) * 60.0;
    UtcSeconds at = UtcFromDate(2026, 8, 1, 9.0);
    double s = 0, r = 0;
    ASSERT_TRUE(sub->ValueAt(at, &s));
    ASSERT_TRUE(ref->ValueAt(at - shift, &r));
    EXPECT_NEAR(s, r * rec.min_level_multiply, 1e-9) << sub->summary().name;
}

}  // namespace
}  // namespace tide
