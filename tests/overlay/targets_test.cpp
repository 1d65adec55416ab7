// Targets on the overlay: an AIS vessel with its vector, radar targets, a
// SART, a lost target and an aid to navigation, checked at their computed
// pixels; the special symbols' labels.

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "overlay/target_extra_symbols.h"
#include "overlay/target_layer.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

struct TargetScene {
    FakeView view{60, 10, 100};
    QImage image = test::WhiteBitmap(view);
    std::unique_ptr<std::array<shell::Arpa_typ, shell::kTargetSlots>> table = std::make_unique<std::array<shell::Arpa_typ, shell::kTargetSlots>>();
    SpeedVectorPainter vectors;
    // The display filter the painter asks; every target shown unless a test says.
    std::function<bool(int slot, bool ignoreHorizontal)> shown = [](int, bool) { return true; };
    TargetPainter painter{*table, vectors, [this](int slot, bool ignoreHorizontal) { return shown(slot, ignoreHorizontal); }};
    TargetLayer layer{*table, painter};
    TargetView tv;
    VectorSettings vs;
    OverlayColours colours;

    TargetScene() {
        for (shell::Arpa_typ& t : *table) t.slotInUse = -1;
        tv.ownGeo = view.At(0, 0);
        tv.ownScreen = QPoint(400, 300);
        tv.ownCog = 0;
        tv.ownSog = 10;
    }
    shell::Arpa_typ& Put(int slot, int32_t id, int kind, double eastNm, double northNm) {
        shell::Arpa_typ& t = (*table)[slot];
        t.slotInUse = id;
        t.kind = static_cast<uint8_t>(kind);
        const GeoPoint g = view.At(eastNm, northNm);
        t.lon = g.lon;
        t.lat = g.lat;
        view.ToScreen(g, &t.screenX, &t.screenY);
        t.status = 'T';
        t.ais.heading = 4095;
        t.ais.cog = 4095;
        t.course = t.speed = 1023;
        return t;
    }
    void Paint(const char* png) {
        QPainter p(&image);
        DirtyRect dirty;
        dirty.SetScreen(view.Width(), view.Height());
        OverlayCanvas c{p, view, view.Measures(), colours, dirty, true};
        layer.Draw(c, tv, vs, TargetButtons{}, false);
        p.end();
        image.save(test::PicturePath(png));
    }
};

TEST(TargetPicture, AisRadarSartLostAndAton) {
    TargetScene s;
    // An active AIS vessel heading 090 at 12 kn: triangle, vector 1.2 NM east.
    shell::Arpa_typ& ais = s.Put(0, 257123000, 4, -2, 1.5);
    ais.ais.heading = 900;
    ais.ais.cog = 900;
    ais.course = 90;
    ais.speed = 12;
    ais.active = 1;
    std::strcpy(ais.name, "NORDLYS");
    // A tracked radar target of radar 1 and a lost one.
    shell::Arpa_typ& radar = s.Put(1, 1001, 0, 2, 1);
    radar.course = 180;
    radar.speed = 8;
    radar.ais.cog = 1800;
    shell::Arpa_typ& lost = s.Put(2, 1002, 0, 2, -1.5);
    lost.status = 'L';
    // A SART (MMSI 970..., status 14).
    shell::Arpa_typ& sart = s.Put(3, 970123456, 4, -2, -1.5);
    sart.ais.navStatus = 14;
    // An aid to navigation off position.
    shell::Arpa_typ& aton = s.Put(4, 992571234, 7, 0, 2.5);
    aton.ais.aisFlags = 2;
    s.vs.vectorMinutes = 6;
    s.tv.targetNames = true;
    s.Paint("overlay_targets.png");

    const QRgb arpat = s.colours.Of(Token::ARPAT).rgb();
    // AIS triangle: its nose 15 pixels east of the position (emphasised, heading 090).
    EXPECT_GT(ColourNear(s.image, ais.screenX + 15, ais.screenY, 2, arpat), 0);
    // Its vector ends 120 pixels east: check near 100 pixels out.
    EXPECT_GT(ColourNear(s.image, ais.screenX + 100, ais.screenY, 3, arpat), 0);
    // Its name, written beside it.
    EXPECT_GT(test::InkNear(s.image, ais.screenX + 25, ais.screenY + 12, 8), 10);
    // Radar target: circle of radius 7, no vector (not emphasised).
    EXPECT_GT(ColourNear(s.image, radar.screenX + 7, radar.screenY, 1, arpat), 0);
    EXPECT_EQ(ColourNear(s.image, radar.screenX, radar.screenY + 60, 5, arpat), 0);
    // Lost: the SNDG2 cross through the circle.
    EXPECT_GT(ColourNear(s.image, lost.screenX + 10, lost.screenY + 10, 1, s.colours.Of(Token::SNDG2).rgb()), 0);
    // SART: circle of radius 10 and its diagonals.
    EXPECT_GT(ColourNear(s.image, sart.screenX + 10, sart.screenY, 1, arpat), 0);
    EXPECT_GT(ColourNear(s.image, sart.screenX + 5, sart.screenY + 5, 1, arpat), 0);
    EXPECT_TRUE(TargetPainter::IsSart(sart));
    // AtoN off position: a LITYW diamond, half diagonal 4.28 mm.
    const int d = static_cast<int>(4.28 * 3.937);
    EXPECT_GT(ColourNear(s.image, aton.screenX + d, aton.screenY, 1, s.colours.Of(Token::LITYW).rgb()), 0);
}

TEST(TargetPicture, HoveredTargetShowsTrackDotsAndCpa) {
    TargetScene s;
    shell::Arpa_typ& t = s.Put(0, 230001003, 4, 1, 1);
    t.ais.heading = 2250;
    t.course = 225;
    t.speed = 10;
    t.ais.cog = 2250;
    t.historyCount = 3;
    for (int k = 0; k < 3; ++k) {
        const GeoPoint g = s.view.At(1 + 0.3 * (3 - k), 1 + 0.3 * (3 - k));
        t.history[k][0] = g.lon;
        t.history[k][1] = g.lat;
    }
    s.tv.cursor = QPoint(t.screenX + 11, t.screenY - 11);
    s.tv.dialogCpa = true;
    s.tv.dialogVisible = true;
    s.tv.selectedTarget = 0;
    s.Paint("overlay_target_cpa.png");
    const QRgb arpat = s.colours.Of(Token::ARPAT).rgb();
    // Track dot at history point 1, none at history point 0.
    int32_t x1 = 0, y1 = 0, x0 = 0, y0 = 0;
    s.view.ToScreen(GeoPoint{t.history[1][0], t.history[1][1]}, &x1, &y1);
    s.view.ToScreen(GeoPoint{t.history[0][0], t.history[0][1]}, &x0, &y0);
    EXPECT_GT(ColourNear(s.image, x1 - 1, y1 - 1, 1, arpat), 0);
    EXPECT_EQ(ColourNear(s.image, x0 - 1, y0 - 1, 1, arpat), 0);
    // CPA computed by the layer, and the own ship's CPA circle drawn.
    EXPECT_LT(t.cpa, 1023);
    EXPECT_GT(t.tcpa, 0);
    GeoPoint at;
    DirPosComputation(s.tv.ownGeo, &at, 0, s.tv.ownSog * t.tcpa / 60.0);
    int32_t px = 0, py = 0;
    s.view.ToScreen(at, &px, &py);
    EXPECT_GT(ColourNear(s.image, px + 5, py, 1, arpat), 0);
    // Selection brackets in SNDG2.
    EXPECT_GT(ColourNear(s.image, t.screenX - 20, t.screenY - 15, 0, s.colours.Of(Token::SNDG2).rgb()), 0);
}

TEST(TargetPicture, TargetsWaitForTheirButtons) {
    TargetScene s;
    s.Put(0, 3005, 0, 1, 1);  // radar 2
    s.Put(1, 257000001, 4, -1, 1);
    TargetButtons none{false, false, false};
    QPainter p(&s.image);
    DirtyRect dirty;
    OverlayCanvas c{p, s.view, s.view.Measures(), s.colours, dirty, true};
    s.layer.Draw(c, s.tv, s.vs, none, false);
    p.end();
    EXPECT_FALSE(dirty.IsSet());
    EXPECT_EQ(s.layer.LastTargetCount(), 2);
}

// An unacknowledged alarm target blinks: its triangle and vector are drawn
// thinner and thicker as the blink flag changes; once acknowledged they
// stay at one width. A radar target's alarm is acknowledged at its radar
// (the TTD data's acknowledged bit).
TEST(TargetPicture, AlarmTargetBlinksUntilAcknowledged) {
    const auto inkOf = [](int alarmState, bool blink, uint8_t ttdFlags = 0) {
        TargetScene s;
        shell::Arpa_typ& t = ttdFlags ? s.Put(0, 1005, 0, 0, 1) : s.Put(0, 257123000, 4, 0, 1);
        t.ais.heading = 900;
        t.ais.cog = 900;
        t.course = 90;
        t.speed = 12;
        t.ttdFlags = ttdFlags;
        t.alarmState = static_cast<int8_t>(alarmState);
        s.tv.alarmBlink = blink;
        QPainter p(&s.image);
        DirtyRect dirty;
        OverlayCanvas c{p, s.view, s.view.Measures(), s.colours, dirty, true};
        s.painter.Draw(c, s.tv, s.vs, 0, true);
        p.end();
        return ColourNear(s.image, t.screenX, t.screenY, 60, s.colours.Of(Token::DNGHL).rgb());
    };
    const int thin = inkOf(0, true), thick = inkOf(0, false);
    EXPECT_GT(thin, 0);
    EXPECT_GT(thick, thin + thin / 4) << "unacknowledged: width 2 and 4 in turn";
    EXPECT_EQ(inkOf(4, true), inkOf(4, false)) << "acknowledged: steady";
    EXPECT_GT(inkOf(4, true), thin);
    EXPECT_LT(inkOf(4, true), thick);
    EXPECT_NE(inkOf(0, true, 0x30), inkOf(0, false, 0x30)) << "radar CPA alarm: blinks";
    EXPECT_EQ(inkOf(0, true, 0x70), inkOf(0, false, 0x70)) << "radar CPA alarm acknowledged: steady";
}

// Only a target in alarm is drawn in alarm colours: a target as the input
// stores it (display flag 1, no alarm) keeps its own colour, moored or
// receding; a radar target is dangerous by its TTD CPA alarm, not by the
// association flags.
TEST(TargetPicture, OnlyDangerousTargetsTakeAlarmColours) {
    struct Case {
        const char* what;
        int kind;
        int alarmState;
        uint8_t ttdFlags, assocFlags;
        float tcpa;
        bool danger;
    };
    const Case cases[] = {
        {"AIS as stored, moored", 4, 0, 0, 0, 1023, false},
        {"AIS receding", 4, 0, 0, 0, -12, false},
        {"AIS lost, no alarm", 4, 2, 0, 0, 1023, false},
        {"AIS alarm unacknowledged", 4, 1, 0, 0, 5, true},
        {"AIS alarm acknowledged", 4, 5, 0, 0, 5, true},
        {"radar with TTD CPA alarm", 0, 0, 0x30, 0, 5, true},
        {"radar TTD without alarm", 0, 0, 0x10, 0, 5, false},
        {"radar with association bits", 0, 0, 0, 0x30, 5, false},
    };
    for (const Case& k : cases) {
        TargetScene s;
        shell::Arpa_typ& t = s.Put(0, k.kind == 0 ? 1005 : 257123000, k.kind, 0, 1);
        t.displayFlag = 1;  // as the target input stores every target
        t.ais.heading = 900;
        t.ais.navStatus = 5;
        t.alarmState = static_cast<int8_t>(k.alarmState);
        t.ttdFlags = k.ttdFlags;
        t.assocFlags = k.assocFlags;
        t.tcpa = k.tcpa;
        s.Paint("targets_danger.png");
        const int red = ColourNear(s.image, t.screenX, t.screenY, 30, s.colours.Of(Token::DNGHL).rgb());
        EXPECT_EQ(red > 0, k.danger) << k.what << ": " << red;
    }
}

TEST(AtonLabels, StateBitsChooseTheLabel) {
    EXPECT_STREQ(AtonStateLabel(3), "Missing");
    EXPECT_STREQ(AtonStateLabel(2), "Off Posn");
    EXPECT_STREQ(AtonStateLabel(4), "Unlit");
    EXPECT_STREQ(AtonStateLabel(8), "Racon err");
    EXPECT_STREQ(AtonStateLabel(0), "");
}

}  // namespace
}  // namespace overlay
