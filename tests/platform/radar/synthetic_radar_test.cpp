#include "platform/radar/synthetic_radar.h"

#include <gtest/gtest.h>

#include <vector>

namespace radar {
namespace {

const GeoPoint kShip{deg2nrm(-76.4), deg2nrm(38.9)};

struct Recorder {
    std::vector<Connection> states;
    std::vector<Picture> pictures;
    std::vector<uint32_t> cycles;
    Callbacks Make() {
        Callbacks c;
        c.connection = [this](Connection s, long, long, const std::string&) { states.push_back(s); };
        c.echo = [this](const Picture& p) { pictures.push_back(p); };
        c.cycle = [this](uint32_t turn) { cycles.push_back(turn); };
        return c;
    }
};

// Land north of 38.95 (3 NM north of the ship), and one target 2 NM east.
Scene MakeScene(bool* fix) {
    Scene s;
    s.ownShip = [fix](GeoPoint* at, double* heading) {
        if (!*fix) return false;
        *at = kShip;
        *heading = 90;
        return true;
    };
    s.land = [](const GeoPoint& p) { return nrm2deg(p.lat) > 38.95; };
    s.targets = [] {
        GeoPoint t;
        DirPosComputation(kShip, &t, deg2rad(90), 2.0);
        return std::vector<GeoPoint>{t};
    };
    return s;
}

TEST(SyntheticRadar, SourceNames) {
    EXPECT_EQ(SourceName(1), "RADAR");
    EXPECT_EQ(SourceName(2), "RADAR1");
    EXPECT_EQ(SourceName(8), "RADAR7");
    EXPECT_EQ(SourceName(0), "");
    EXPECT_EQ(SourceName(9), "");
}

TEST(SyntheticRadar, EchoesOfLandAndTargetsWithinItsRange) {
    bool fix = true;
    SyntheticRadar r(1, MakeScene(&fix));
    r.SetRange(6);
    Recorder rec;
    r.Connect(rec.Make());
    ASSERT_EQ(rec.states, (std::vector<Connection>{Connection::kConnecting, Connection::kConnected}));
    r.Turn();
    ASSERT_EQ(rec.pictures.size(), 1u);
    EXPECT_EQ(rec.cycles, std::vector<uint32_t>{1});
    const Picture& p = rec.pictures[0];
    EXPECT_DOUBLE_EQ(p.rangeNm, 6);
    // Heading 90: true north is spoke 270 (relative bearing 270), land from 3 NM out.
    const int north = 270 * p.spokes / 360;
    const int bin2 = static_cast<int>(2.0 / 6 * p.bins), bin4 = static_cast<int>(4.0 / 6 * p.bins);
    EXPECT_EQ(p.At(north, bin2), 0);
    EXPECT_GT(p.At(north, bin4), 0);
    // South: open water all the way.
    const int south = 90 * p.spokes / 360;
    for (int b = 0; b < p.bins; ++b) EXPECT_EQ(p.At(south, b), 0) << b;
    // The target dead ahead (east = relative 0) at 2 NM.
    EXPECT_GT(p.At(0, bin2), 0);

    // At 1.5 NM neither the land nor the target is in range.
    r.SetRange(1.5);
    r.Turn();
    int echoes = 0;
    for (uint8_t v : rec.pictures.back().levels) echoes += v > 0;
    EXPECT_EQ(echoes, 0);
}

TEST(SyntheticRadar, ASourceThatGoesAwayIsLost) {
    bool fix = true;
    SyntheticRadar r(3, MakeScene(&fix));
    Recorder rec;
    r.Connect(rec.Make());
    r.Turn();
    r.SetPresent(false);
    r.Turn();
    EXPECT_EQ(rec.states.back(), Connection::kLost);
    EXPECT_FALSE(r.Connected());
    r.Turn();  // nothing more once lost
    EXPECT_EQ(rec.pictures.size(), 1u);

    // Without a fix it cannot connect; the own ship losing its fix loses the radar.
    fix = false;
    Recorder none;
    r.SetPresent(true);
    r.Connect(none.Make());
    EXPECT_EQ(none.states.back(), Connection::kCouldNotConnect);
    fix = true;
    Recorder later;
    r.Connect(later.Make());
    fix = false;
    r.Turn();
    EXPECT_EQ(later.states.back(), Connection::kLost);
}

TEST(SyntheticRadar, StandbySendsNoPictures) {
    bool fix = true;
    SyntheticRadar r(1, MakeScene(&fix));
    Recorder rec;
    r.Connect(rec.Make());
    r.SetStandby(true);
    EXPECT_EQ(rec.states.back(), Connection::kStandby);
    r.Turn();
    EXPECT_TRUE(rec.pictures.empty());
    r.SetStandby(false);
    r.Turn();
    EXPECT_EQ(rec.pictures.size(), 1u);
}

}  // namespace
}  // namespace radar
