// The wind rose's texts, barbs and ship outline, and the rose grabbed.
#include <gtest/gtest.h>

#include <QDir>

#include "mainwindow/wind_rose.h"

using namespace mainwindow;

namespace {

TEST(WindRose, TextsBarbsAndOutline) {
    EXPECT_EQ(windrose::SpeedText(10, true), "19.4");
    EXPECT_EQ(windrose::SpeedText(20, false), "20");
    EXPECT_EQ(windrose::SpeedText(19.99, false), "20.0");
    EXPECT_EQ(windrose::DirectionText(5.4), "005\xB0");
    EXPECT_EQ(windrose::BarbCount(4.9), 0);
    EXPECT_EQ(windrose::BarbCount(5.0), 1);
    EXPECT_EQ(windrose::BarbCount(10), 2);
    EXPECT_EQ(windrose::BarbCount(14.5), 3);

    const auto ship = windrose::ShipOutline({82, 82}, 130, 0, 38);
    EXPECT_EQ(ship[5], QPointF(82, 13));     // the bow: 82 - 4 - 65
    EXPECT_EQ(ship[0], QPointF(101, 35));    // starboard shoulder, beam kept at 38
    EXPECT_EQ(ship[16], QPointF(101, 143));  // starboard quarter
    const auto small = windrose::ShipOutline({82, 82}, 20, 0, 38);
    EXPECT_EQ(small[0].x() - small[10].x(), 33.0);  // the beam became 33
    // Turned half round, the bow points down.
    const auto turned = windrose::ShipOutline({82, 82}, 130, 3.14159265358979323846, 38);
    EXPECT_GT(turned[5].y(), 82);
}

TEST(WindRose, GrabbedWithTrueWind) {
    WindRose rose;
    windrose::Wind wind;
    wind.relative = false;
    wind.speed = 10;
    wind.direction = 270;
    wind.knots = true;
    rose.SetWind(wind);
    rose.show();
    QDir().mkpath(PELVO_MAINWINDOW_PNG_DIR);
    const QImage image = rose.grab().toImage();
    EXPECT_TRUE(image.save(PELVO_MAINWINDOW_PNG_DIR "/wind_rose.png"));
    EXPECT_EQ(image.width(), 164);
}

}  // namespace
