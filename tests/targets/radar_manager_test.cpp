#include "targets/radar_manager.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/radar/synthetic_radar.h"

namespace targets {
namespace {

const GeoPoint kShip{deg2nrm(-76.4), deg2nrm(38.9)};

struct Fixture {
    bool fix = true;
    bool present = true;
    std::vector<int> events;
    std::vector<std::pair<int, int>> made;  // slot, source
    radar::SyntheticRadar* last = nullptr;
    RadarManager3 manager{[this](int slot, int number) -> std::unique_ptr<radar::RadarSource> {
        made.emplace_back(slot, number);
        if (!present) return nullptr;
        radar::Scene scene;
        scene.ownShip = [this](GeoPoint* at, double* heading) {
            *at = kShip;
            *heading = 0;
            return fix;
        };
        scene.land = [](const GeoPoint& p) { return nrm2deg(p.lat) > 38.95; };
        auto r = std::make_unique<radar::SyntheticRadar>(number, scene);
        last = r.get();
        return r;
    }};
    Fixture() {
        manager.eventCallback = [this](int event, long, long, int, const std::string&) {
            events.push_back(event);
            return 0;
        };
    }
};

TEST(RadarManager3, SlotsKeepTheirAdjustmentAndSource) {
    Fixture f;
    f.manager.SetAdjustment(0, 1.5, 20);
    f.manager.SetAdjustment(1, -2.0, 0);
    EXPECT_TRUE(f.manager.SetSource(1, 8));
    EXPECT_FALSE(f.manager.SetSource(0, 9));
    EXPECT_FALSE(f.manager.SetSource(2, 1));
    EXPECT_DOUBLE_EQ(f.manager.HeadingAlignment(0), 1.5);
    EXPECT_DOUBLE_EQ(f.manager.RangeOffset(0), 20);
    EXPECT_DOUBLE_EQ(f.manager.HeadingAlignment(1), -2.0);
    EXPECT_EQ(f.manager.Source(0), 1);
    EXPECT_EQ(f.manager.Source(1), 8);

    f.manager.StartOverlay(1, "main");
    EXPECT_EQ(f.made.back(), (std::pair<int, int>{1, 8}));
    // Choosing another source while it runs reconnects to it.
    f.manager.SetSource(1, 2);
    EXPECT_EQ(f.made.back(), (std::pair<int, int>{1, 2}));
}

TEST(RadarManager3, EventsOfConnectionLossAndNoSource) {
    Fixture f;
    f.manager.StartOverlay(0, "main");
    EXPECT_EQ(f.events, (std::vector<int>{radarevent::kConnecting, radarevent::kConnected}));
    f.manager.Turn();
    EXPECT_EQ(f.manager.Pictures(), 1u);
    const int cells = f.manager.EchoCells();
    EXPECT_GT(cells, 0);
    f.last->SetPresent(false);
    f.manager.Turn();
    EXPECT_EQ(f.events.back(), radarevent::kLost);
    // The last picture and the settings stay after the loss.
    EXPECT_EQ(f.manager.EchoCells(), cells);
    EXPECT_EQ(f.manager.Source(0), 1);
    f.manager.Stop();
    EXPECT_FALSE(f.manager.Shown());

    f.present = false;
    f.manager.StartOverlay(0, "main");
    EXPECT_EQ(f.events.back(), radarevent::kCouldNotConnect);
    f.manager.Turn();  // nothing to turn
    EXPECT_EQ(f.manager.EchoCells(), 0);
}

// The echo is drawn at the antenna, turned by heading and alignment.
TEST(RadarManager3, RenderedNorthOrTurnedByTheHeading) {
    Fixture f;
    f.manager.UpdateColours(QColor(0, 255, 0), QColor(255, 255, 0));
    f.manager.SetEchoLevel(1.0f);
    f.manager.SetRange(6);
    f.manager.StartOverlay(0, "main");
    f.manager.Turn();
    // 10 pixels per NM, north up, the ship at the centre of 200 x 200.
    auto toScreen = [](const GeoPoint& at, QPointF* out) {
        *out = QPointF(100 + nrm2deg(at.lon - kShip.lon) * 60 * std::cos(deg2rad(38.9)) * 10,
                       100 - nrm2deg(at.lat - kShip.lat) * 60 * 10);
        return true;
    };
    auto render = [&] {
        QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter p(&img);
        f.manager.RenderEcho(p, toScreen);
        return img;
    };
    f.manager.SetHeading(0);
    QImage north = render();
    EXPECT_GT(qGreen(north.pixel(100, 100 - 50)), 100);  // land 5 NM north
    EXPECT_EQ(qGreen(north.pixel(100, 100 + 50)), 0);    // water 5 NM south
    // Heading 180 with the picture taken head-up at 0: the land comes out south.
    f.manager.SetHeading(std::acos(-1.0));
    QImage turned = render();
    EXPECT_EQ(qGreen(turned.pixel(100, 100 - 50)), 0);
    EXPECT_GT(qGreen(turned.pixel(100, 100 + 50)), 100);
    // Red echoes from the colour switch.
    f.manager.SetHeading(0);
    f.manager.SetRedEchoes(true);
    QImage red = render();
    EXPECT_GT(qRed(red.pixel(100, 50)), 100);
    EXPECT_EQ(qGreen(red.pixel(100, 50)), 0);
}

}  // namespace
}  // namespace targets
