// The own ship on the overlay: circles or hull, vector, heading and beam
// lines and the past track at several scales, checked at their computed
// pixels; the track recording; the curved vector.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>

#include "overlay/own_ship_painter.h"
#include "overlay/own_track.h"
#include "overlay/overlay_pass.h"
#include "fake_view.h"

namespace overlay {
namespace {

using test::ColourNear;
using test::FakeView;

struct Scene {
    FakeView view;
    QImage image;
    SpeedVectorPainter vectors;
    OwnShipPainter painter{vectors};
    std::unique_ptr<shell::SettingsRecord> settings = std::make_unique<shell::SettingsRecord>();
    OwnTrack track{*settings};
    OwnShip ship;
    OwnShipOptions options;
    VectorSettings vs;
    TrackInputs in;
    OverlayPass pass;

    explicit Scene(double pixelsPerNm) : view(60, 10, pixelsPerNm), image(test::WhiteBitmap(view)) {
        ship.geo = view.At(0, 0);
        ship.screen = QPoint(400, 300);
        ship.known = true;
        ship.cog = 45;
        ship.sog = 12;
        ship.heading = 40;
        ship.displayHeading = 40;
        ship.headingValid = true;
        ship.positionInputFresh = true;
        HullFromDimensions(&ship, 120, 20, 60, 10);
        vs.vectorMinutes = 6;
        in.ownGeo = ship.geo;
        in.ownScreen = ship.screen;
        in.positionValid = true;
        in.cog = 45;
        in.sog = 12;
        // An hour of track to the south-west, one point every 6 minutes.
        for (int k = 10; k >= 1; --k) {
            shell::PastTrackPoint& e = settings->pastTrack[10 - k];
            const GeoPoint g = view.At(-k * 0.85, -k * 0.85);
            e.lon = g.lon;
            e.lat = g.lat;
            e.time = 1000000 + (10 - k) * 360;
        }
        settings->pastTrackIndex = 10;
        pass.SetLayer(kLayerOwnTrack, "track", [this](OverlayCanvas& c) {
            track.DrawRing(c, in, 0);
            track.DrawNewest(c, in);
        });
        pass.SetLayer(kLayerOwnShipSymbols, "ship",
                      [this](OverlayCanvas& c) { painter.DrawSymbols(c, ship, options); });
        pass.SetLayer(kLayerOwnShipLines, "lines",
                      [this](OverlayCanvas& c) { painter.DrawLines(c, ship, options, vs); });
    }
    void Paint(const char* png = nullptr) {
        PassState state;
        state.startupComplete = true;
        state.displayScale = 50000;
        state.positionValid = true;
        state.ownShipScreen = ship.screen;
        {
            QPainter p(&image);
            pass.Paint(p, view, view.Measures(), OverlayColours(), state, false);
        }
        if (png) image.save(test::PicturePath(png));
    }
    QPoint Screen(double eastNm, double northNm) {
        int32_t x = 0, y = 0;
        view.ToScreen(view.At(eastNm, northNm), &x, &y);
        return QPoint(x, y);
    }
};

const QRgb kShips = OverlayColours().Of(Token::SHIPS).rgb();

TEST(OwnShipPicture, CirclesVectorHeadingAndTrackAtSmallScale) {
    Scene s(50);
    s.Paint("overlay_own_ship_50.png");
    // Circles of 6 and 12 pixels at 3 pixels per millimetre.
    EXPECT_GT(ColourNear(s.image, 400 + 12, 300, 1, kShips), 0);
    EXPECT_GT(ColourNear(s.image, 400, 300 - 6, 1, kShips), 0);
    // Vector end: 1.2 NM on 045.
    const QPoint tip = s.Screen(1.2 * std::sin(M_PI / 4), 1.2 * std::cos(M_PI / 4));
    EXPECT_GT(ColourNear(s.image, tip.x(), tip.y(), 3, kShips), 0);
    // Heading line, 260 pixels on 040, checked at 200 pixels out.
    const double h = 40 * M_PI / 180;
    EXPECT_GT(ColourNear(s.image, 400 + static_cast<int>(200 * std::sin(h)), 300 - static_cast<int>(200 * std::cos(h)),
                         1, kShips),
              0);
    // Beam line: 30 pixels each side (beam 20 m is below 25 pixels).
    EXPECT_GT(ColourNear(s.image, 400 + static_cast<int>(30 * std::cos(h)), 300 + static_cast<int>(30 * std::sin(h)), 1,
                         kShips),
              0);
    // Past track: between two ring points to the south-west.
    const QPoint a = s.Screen(-5 * 0.85, -5 * 0.85), b = s.Screen(-4 * 0.85, -4 * 0.85);
    EXPECT_GT(ColourNear(s.image, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2, 2, OverlayColours().Of(Token::PSTRK).rgb()),
              0);
    // Nothing far away from every element.
    EXPECT_EQ(ColourNear(s.image, 700, 500, 20, kShips), 0);
}

TEST(OwnShipPicture, HullToScaleAtLargeScale) {
    Scene s(1000);
    s.Paint("overlay_own_ship_1000.png");
    // The bow lies 60 m ahead on 040 (display heading): 32 pixels.
    const double bow = 60.0 / 1852 * 1000;
    const double h = 40 * M_PI / 180;
    EXPECT_GT(ColourNear(s.image, 400 + static_cast<int>(bow * std::sin(h)), 300 - static_cast<int>(bow * std::cos(h)),
                         3, kShips),
              0);
    EXPECT_EQ(s.painter.hullScreen[0], s.painter.hullPoint0Screen);
    // No circles when the hull is drawn: the outer circle's east point is empty.
    EXPECT_EQ(ColourNear(s.image, 400 + 12, 300 + 12, 0, kShips), 0);
    // The beam line is b + 5 pixels with b = 20 m at 1000 px/NM = 10: below 25, so 30.
    EXPECT_EQ(std::abs(s.painter.beamEnd1.x() - 400), static_cast<int>(std::abs(30 * std::cos(h))));
}

TEST(OwnShipPicture, CircleSizesFollowThePixelDensity) {
    DisplayMeasures m;
    m.pixelsPerMetre = 3937;
    EXPECT_EQ(OwnShipPainter::CircleRadius(m, 1.5, 6), 6);
    EXPECT_EQ(OwnShipPainter::CircleRadius(m, 3, 12), 12);
    EXPECT_EQ(OwnShipPainter::CircleRadius(m, 4.5, 18), 18);
    m.pixelsPerMetre = 8000;
    EXPECT_EQ(OwnShipPainter::CircleRadius(m, 3, 12), 24);
}

// The curved vector halves the rate of turn on its first pass after a
// straight one and again while the same value is given; a fresh value is
// taken whole. The own-ship state it was given is never changed.
TEST(SpeedVector, CurvedVectorHalvesLocallyOnly) {
    Scene s(200);
    s.vs.curvedVector = true;
    s.vs.ownSpeed = 12;
    s.vs.ownHeading = 40;
    s.vs.rateOfTurn = 30;
    s.Paint("overlay_own_ship_curved.png");
    EXPECT_TRUE(s.vectors.CurvedActive());
    EXPECT_FLOAT_EQ(s.vectors.ArcRateOfTurn(), 15);
    EXPECT_FLOAT_EQ(s.vs.rateOfTurn, 30);
    s.Paint();
    EXPECT_FLOAT_EQ(s.vectors.ArcRateOfTurn(), 15);
    s.vs.rateOfTurn = 29;
    s.Paint();
    EXPECT_FLOAT_EQ(s.vectors.ArcRateOfTurn(), 29);
    // A turn of 0.1 degrees per minute or less is a straight vector again.
    s.vs.rateOfTurn = 0.1f;
    s.Paint();
    EXPECT_FALSE(s.vectors.CurvedActive());
}

TEST(OwnTrack, ThresholdsAndRingWrap) {
    EXPECT_EQ(OwnTrack::Threshold(0, 3), 160);
    EXPECT_EQ(OwnTrack::Threshold(350, 0), OwnTrack::Threshold(0, 10));  // 350 degrees apart counts as 10
    EXPECT_EQ(OwnTrack::Threshold(0, 10), 20);
    EXPECT_EQ(OwnTrack::Threshold(0, 25), 5);
    Scene s(100);
    s.settings->pastTrackIndex = 719;
    s.settings->pastTrackMinute = 5;
    s.in.minute = 6;
    s.in.showMark = true;
    QPainter p(&s.image);
    DirtyRect dirty;
    OverlayCanvas c{p, s.view, s.view.Measures(), OverlayColours(), dirty, true};
    int dbPoints = 0;
    s.track.addTrackPoint = [&] { ++dbPoints; };
    s.track.Record(c, s.in);
    EXPECT_EQ(s.settings->pastTrackIndex, 0);
    EXPECT_EQ(s.settings->pastTrack[719].lat, s.ship.geo.lat);
    EXPECT_EQ(s.settings->pastTrack[719].cogX10, 450);
    EXPECT_EQ(dbPoints, 1);
    // Same minute, no movement: nothing; a time-mark request forces a ring entry.
    s.track.Record(c, s.in);
    EXPECT_EQ(s.settings->pastTrackIndex, 0);
    s.track.timeMarkRequested = true;
    s.in.sog = 0;
    s.track.Record(c, s.in);
    EXPECT_EQ(s.settings->pastTrackIndex, 1);
    EXPECT_EQ(s.settings->pastTrackRequested[0], 1);
    EXPECT_EQ(dbPoints, 1);  // too slow for a stored point
    EXPECT_FALSE(s.track.timeMarkRequested);
}

// The equator and the prime meridian are positions like any other: a fix
// there gives its stored point and ring entry, and the ring draws it; only
// a slot never written (no time) is left out.
TEST(OwnTrack, TheEquatorAndThePrimeMeridianArePositions) {
    const struct {
        double lat, lon;
    } places[] = {{0, -3}, {2, 0}, {0, 0}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.lat << " " << place.lon);
        auto settings = std::make_unique<shell::SettingsRecord>();
        OwnTrack track(*settings);
        FakeView view(place.lat, place.lon, 100);
        QImage image = test::WhiteBitmap(view);
        QPainter p(&image);
        DirtyRect dirty;
        OverlayCanvas c{p, view, view.Measures(), OverlayColours(), dirty, true};
        int stored = 0;
        track.addTrackPoint = [&] { ++stored; };
        TrackInputs in;
        in.ownGeo = GeoPoint{deg2nrm(place.lon), deg2nrm(place.lat)};
        in.ownScreen = QPoint(400, 300);
        in.positionValid = true;
        in.sog = 10;
        in.cog = 90;
        in.minute = 1;
        in.clock = 1000000;
        track.Record(c, in);
        EXPECT_EQ(stored, 1);
        EXPECT_EQ(settings->pastTrackIndex, 1);
        EXPECT_EQ(settings->pastTrack[0].lat, in.ownGeo.lat);
        EXPECT_EQ(settings->pastTrack[0].time, in.clock);
        settings->pastTrackRequested[5] = 1;  // a stale mark on a slot never written
        track.DrawRing(c, in, 0);
        ASSERT_EQ(track.RingPoints().size(), 2u);  // the entry and the ship
        EXPECT_EQ(track.RingPoints()[0].second, 0);
        EXPECT_EQ(settings->pastTrackRequested[5], 0);
        // Without a position nothing is recorded, wherever the last fix was.
        in.positionValid = false;
        in.minute = 2;
        track.Record(c, in);
        EXPECT_EQ(stored, 1);
        EXPECT_EQ(settings->pastTrackIndex, 1);
    }
}

}  // namespace
}  // namespace overlay
