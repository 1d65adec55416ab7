// The radar overlay of the running main window over the demo chart: the
// "Overlay" button shows the stand-in radar's picture of the island's land
// and the targets, the button up takes it off; a radar that goes away is
// told on the status line and switched off with its settings kept; the
// radar selection window is registered under its name and sets the first
// radar's alignment, range offset and source.
#include <QAbstractButton>
#include <QSlider>
#include <QSpinBox>

#include "demo_chart_window.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/radar/synthetic_radar.h"
#include "programs/pelvo3/program_radar.h"
#include "programs/pelvo3/program_tool_buttons.h"
#include "shell/settings_block.h"
#include "shell/target_types.h"
#include "support/event_wait.h"
#include "targets/radar_manager.h"

namespace {

class RadarRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(1000, 760);
        pelvo3::BuildToolButtons(window, context);
        StartInteraction();
        // The own ship 2 NM south of the chart's middle, heading north-east.
        sensors::OwnShipState& own = context.records.ownShip;
        GeoPoint at;
        DirPosComputation(context.mainView->Centre(), &at, deg2rad(180), 2.0);
        own.ownPositionValid = true;
        own.ownPosition.lat = at.lat;
        own.ownPosition.lon = at.lon;
        own.heading = 45;
        // A target 3 NM to the east of the ship.
        shell::Arpa_typ& t = context.records.targets[0];
        GeoPoint tp;
        DirPosComputation(at, &tp, deg2rad(90), 3.0);
        t.slotInUse = 211000001;
        t.kind = 4;
        t.lon = tp.lon;
        t.lat = tp.lat;
        radar = std::make_unique<ProgramRadar>(context, window);
        context.radar = radar.get();
        radar->setStatus = [this](int32_t s) { statuses.push_back(s); };
        radar->requestOff = [this] { ++offRequests; };
        radar->Start();
    }
    void TearDown() override {
        if (radar) radar->Stop();
        context.radar = nullptr;
        DemoChartWindow::TearDown();
    }
    void PressOverlay() {
        auto* button = window.findChild<QAbstractButton*>("RadarBtn");
        ASSERT_TRUE(button);
        button->click();
    }
    QImage Chart() { return window.ChartArea().grab().toImage(); }

    std::unique_ptr<ProgramRadar> radar;
    std::vector<int32_t> statuses;
    int offRequests = 0;
};

// Pixels that the radar's green echo made out of the chart below it.
int EchoPixels(const QImage& with, const QImage& without) {
    int n = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (a != b && qGreen(a) > qRed(a) + 40 && qGreen(a) > qBlue(a) + 40) ++n;
        }
    return n;
}

TEST_F(RadarRun, TheOverlayButtonShowsTheRadarPictureOfTheLandAndTakesItOff) {
    const QImage before = Chart();
    PressOverlay();
    targets::RadarManager3* m = radar->Manager();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->Shown());
    EXPECT_TRUE(context.mainView->RadarOverlay());
    EXPECT_GT(radar->Land().Areas(), 0);  // the island's land from the chart's cells
    EXPECT_GT(m->EchoCells(), 0);
    EXPECT_EQ(statuses.back(), 0);  // connected: the status line is cleared
    radar->Second();  // the next turn, the heading taken while the button is down
    EXPECT_NEAR(m->Heading(), deg2rad(45), 1e-9);
    EXPECT_EQ(m->Pictures(), 2u);
    const QImage shown = Chart();
    shown.save(PELVO3_PNG_DIR "/radar_overlay.png");
    const int echoes = EchoPixels(shown, before);
    EXPECT_GT(echoes, 500);

    PressOverlay();
    EXPECT_FALSE(m->Shown());
    EXPECT_FALSE(context.mainView->RadarOverlay());
    const QImage after = Chart();
    after.save(PELVO3_PNG_DIR "/radar_overlay_off.png");
    // The chart redrawn without the overlay may differ in a few pixels, not by an echo.
    EXPECT_LT(EchoPixels(after, before), echoes / 10);
}

TEST_F(RadarRun, ARadarThatGoesAwayIsToldAndSwitchedOffWithItsSettingsKept) {
    radar->ApplySelection(15, 30, 3);
    PressOverlay();
    ASSERT_TRUE(radar->Manager()->Shown());
    context.records.ownShip.ownPositionValid = false;  // the radar's feed of the ship is gone
    radar->Second();
    EXPECT_EQ(statuses.back(), 99);
    EXPECT_EQ(offRequests, 1);
    radar->RadarOff();  // what the main cycle does with the request
    EXPECT_FALSE(radar->Manager()->Shown());
    EXPECT_FALSE(window.findChild<QAbstractButton*>("RadarBtn")->isChecked());
    EXPECT_EQ(radar->Manager()->Source(0), 3);
    EXPECT_DOUBLE_EQ(radar->Manager()->HeadingAlignment(0), 1.5);
    // Without a fix the radar cannot connect: told, and the overlay is not left running a dead source.
    PressOverlay();
    EXPECT_EQ(statuses.back(), 97);
}

TEST_F(RadarRun, TheSelectionWindowIsRegisteredAndSetsTheFirstRadar) {
    mainwindow::WindowRegistry& windows = window.Windows();
    ASSERT_TRUE(windows.IsRegistered(mainwindow::windowname::kRadarSelection));
    ASSERT_TRUE(windows.Show(mainwindow::windowname::kRadarSelection));
    QWidget* dlg = windows.Find(mainwindow::windowname::kRadarSelection);
    ASSERT_TRUE(dlg);
    dlg->findChild<QSlider*>("tbHead")->setValue(-25);
    dlg->findChild<QSlider*>("tbRange")->setValue(40);
    dlg->findChild<QSpinBox*>("csSelect")->setValue(5);
    const shell::SettingsRecord& s = context.records.settings;
    EXPECT_EQ(s.radarHead, -25);
    EXPECT_EQ(s.radarRange, 40);
    EXPECT_EQ(s.radarSelect, 5);
    EXPECT_DOUBLE_EQ(radar->Manager()->HeadingAlignment(0), -2.5);
    EXPECT_DOUBLE_EQ(radar->Manager()->RangeOffset(0), 40);
    EXPECT_EQ(radar->Manager()->Source(0), 5);
}

}  // namespace
