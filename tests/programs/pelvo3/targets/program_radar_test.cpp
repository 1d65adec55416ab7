// The radar overlay of the running main window over the demo chart: the
// "Overlay" button shows the stand-in radar's picture of the island's land
// and the targets, the button up takes it off; a radar that goes away is
// told on the status line and switched off with its settings kept; the
// radar selection window is registered under its name and sets the first
// radar's alignment, range offset and source.
#include <QAbstractButton>
#include <QSlider>
#include <QSpinBox>

#include "programs/pelvo3/demo_chart_window.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_renderer.h"
#include "display/zoom_control.h"
#include "mainwindow/commands/chart_orientation.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "sensors/output/function_keyboard.h"
#include "support/view_wait.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/radar/radar_feed.h"
#include "platform/radar/synthetic_radar.h"
#include "programs/pelvo3/targets/program_radar.h"
#include "programs/pelvo3/frame/program_tool_buttons.h"
#include "shell/globals.h"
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
        radar->weatherOff = [this] { ++weatherOffs; };
        radar->SetConsole(&console);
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
    int weatherOffs = 0;
    sensors::output::ConsoleControls console;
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
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));  // the scene the echo is laid on
    QCoreApplication::processEvents();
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
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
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

// The echo lives on the chart view's scene, laid there by the view's radar
// hooks; the hooks are there only while the overlay is on (a draw-stage hook
// costs the chart kernel its cached chart layer).
TEST_F(RadarRun, TheViewsRadarHooksPaintTheSceneAndAreThereOnlyWhileTheOverlayIsOn) {
    chart::view::MapViewRenderer& renderer = context.mainView->Renderer();
    EXPECT_FALSE(radar->HooksRegistered());
    EXPECT_FALSE(renderer.HasOverlayHooks());
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    const QImage before = renderer.FrontSceneImage();
    PressOverlay();
    EXPECT_TRUE(radar->HooksRegistered());
    EXPECT_TRUE(renderer.HasOverlayHooks());
    EXPECT_EQ(weatherOffs, 1);  // the weather overlay goes off as the radar starts
    // The new scene with the echo laid on it.
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    targets::RadarManager3* m = radar->Manager();
    EXPECT_GT(m->Underlays(), 0u);  // the draw stage of a pass
    EXPECT_GT(m->Backgrounds(), 0u);  // the swapped scene
    const QImage on = renderer.FrontSceneImage();
    on.save(PELVO3_PNG_DIR "/radar_scene.png");
    const int echoes = EchoPixels(on, before);
    EXPECT_GT(echoes, 500);
    // The next turn is laid on the clean background, not on the last echo.
    radar->Second();
    EXPECT_LT(std::abs(EchoPixels(renderer.FrontSceneImage(), before) - echoes), echoes / 5);

    PressOverlay();
    EXPECT_FALSE(radar->HooksRegistered());
    EXPECT_FALSE(renderer.HasOverlayHooks());
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    EXPECT_LT(EchoPixels(renderer.FrontSceneImage(), before), echoes / 10);
}

// A new scene of the chart carries the echo when the window first shows it,
// however late the main thread comes back to its events: a busy machine
// showed the chart without the radar until then.
TEST_F(RadarRun, EachNewSceneIsShownWithTheEcho) {
    chart::view::MapView& view = *context.mainView;
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    const QImage before = Chart();
    PressOverlay();
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    QCoreApplication::processEvents();
    const int echoes = EchoPixels(Chart(), before);
    ASSERT_GT(echoes, 500);
    for (int pass = 0; pass < 3; ++pass) {
        const uint64_t swaps = view.Renderer().SwapCount();
        view.Redraw();
        // No events handled from here to the picture.
        ASSERT_TRUE(testsupport::WaitForChartIdle(view, [] {}));
        ASSERT_GT(view.Renderer().SwapCount(), swaps);
        EXPECT_GT(EchoPixels(Chart(), before), echoes * 9 / 10) << "new scene " << pass;
    }
}

// The radar panel shows with the overlay; its sliders set the echo colours
// and strength ("Hi" a tenth a step from 0.4, otherwise a twentieth from
// 0.3), keep the position for the next start, and the function keyboard's
// echo knob moves the strength slider while the panel shows.
TEST_F(RadarRun, ThePanelSlidersAndTheEchoKnobSetTheEchoStrength) {
    auto* panel = window.findChild<QWidget*>("pnRadar");
    auto* colours = window.findChild<QSlider*>("slRadarHiLi");
    auto* strength = window.findChild<QSlider*>("slRadarTrans");
    ASSERT_TRUE(panel && colours && strength);
    EXPECT_FALSE(panel->isVisible());
    PressOverlay();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(console.radarPanelVisible);
    targets::RadarManager3* m = radar->Manager();
    struct Case {
        int colour, strength;
        float level;
    };
    for (const Case c : {Case{2, 6, 1.0f}, Case{2, 0, 0.4f}, Case{1, 6, 0.6f}, Case{1, 0, 0.3f}, Case{0, 3, 0.45f}}) {
        colours->setValue(c.colour);
        strength->setValue(c.strength);
        EXPECT_NEAR(m->EchoLevel(), c.level, 1e-6) << c.colour << " " << c.strength;
        EXPECT_EQ(m->Highlight(), c.colour == 2);
        EXPECT_EQ(context.records.settings.radarTransp, c.strength + 4);
    }
    window.grab(panel->geometry()).save(PELVO3_PNG_DIR "/radar_panel.png");

    // The knob: code 44, one step up, then down twice.
    colours->setValue(1);
    strength->setValue(2);
    sensors::output::OperatorActivity activity(nullptr);
    sensors::output::FunctionKeyboardLinks links;
    links.setEchoLevel = [this](double level) { radar->KnobEchoLevel(level); };
    sensors::output::FunctionKeyboard keyboard(console, activity, links);
    keyboard.HandleCommand((44u << 16) | 1u);
    EXPECT_EQ(strength->value(), 3);
    EXPECT_NEAR(m->EchoLevel(), (3 + 4 + 2) * 0.05f, 1e-6);
    EXPECT_EQ(context.records.settings.radarTransp, 7);
    keyboard.HandleCommand((44u << 16) | 0xFFFFu);
    keyboard.HandleCommand((44u << 16) | 0xFFFFu);
    EXPECT_EQ(strength->value(), 1);
    // With the overlay off the panel goes and the knob leaves the echo alone.
    PressOverlay();
    EXPECT_FALSE(panel->isVisible());
    keyboard.HandleCommand((44u << 16) | 1u);
    EXPECT_EQ(strength->value(), 1);
}

// The radar reports its range; the radar orientations zoom the chart to it.
TEST_F(RadarRun, TheRadarRangeReachesTheRadarOrientations) {
    PressOverlay();
    const double range = radar->Manager()->RangeNm();
    ASSERT_GT(range, 0);
    display::ZoomControl& zoom = context.display->Zoom();
    EXPECT_FLOAT_EQ(zoom.RadarRangeScale, static_cast<float>(range));
    ProgramOrientation orientation(context);
    orientation.Change(mainwindow::orientation::kRadar1);
    EXPECT_TRUE(zoom.RadarOrientation);
    EXPECT_TRUE(zoom.RadarRangePending);
    zoom.AutoFollow = true;
    const double scaleBefore = context.mainView->Scale();
    context.display->ApplyZoomLevel(false);
    EXPECT_FALSE(zoom.RadarRangePending);
    ASSERT_TRUE(testsupport::WaitForChartIdle(*context.mainView));
    EXPECT_NE(context.mainView->Scale(), scaleBefore);
    orientation.Change(mainwindow::orientation::kNorthUp);
}

// A radar configured in Radar.ini as a recording: its pictures are the
// overlay's, and at its end the radar is lost, told and switched off.
TEST_F(RadarRun, ARecordedRadarFeedsTheOverlayAndIsLostAtItsEnd) {
    const sensors::OwnShipState& own = context.records.ownShip;
    {
        std::FILE* f = std::fopen((home.path() / "radar.rec").c_str(), "wb");
        ASSERT_TRUE(f);
        for (int i = 0; i < 90; ++i) {
            radar::Spoke s;
            s.spokes = 90;
            s.bins = 64;
            s.index = i;
            s.rangeNm = 2;
            s.headingDeg = 0;
            s.antenna = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
            s.levels.assign(64, 0);
            for (int b = 30; b < 40; ++b) s.levels[static_cast<size_t>(b)] = 200;  // a ring of echo
            const std::vector<uint8_t> r = radar::EncodeSpoke(s);
            const uint8_t head[2] = {static_cast<uint8_t>(r.size()), static_cast<uint8_t>(r.size() >> 8)};
            std::fwrite(head, 1, 2, f);
            std::fwrite(r.data(), 1, r.size(), f);
        }
        std::fclose(f);
    }
    const std::string section = radar::SourceName(radar->Manager()->Source(shell::radar1Selected ? 0 : 1));
    {
        std::FILE* ini = std::fopen((home.path() / "Radar.ini").c_str(), "w");
        ASSERT_TRUE(ini);
        std::fprintf(ini, "[%s]\nsource=file\nfile=radar.rec\n", section.c_str());
        std::fclose(ini);
    }
    PressOverlay();
    targets::RadarManager3* m = radar->Manager();
    EXPECT_EQ(m->Pictures(), 1u);
    EXPECT_DOUBLE_EQ(m->RangeNm(), 2.0);
    EXPECT_EQ(m->EchoCells(), 90 * 10);
    EXPECT_EQ(statuses.back(), 0);
    radar->Second();  // the recording's end
    EXPECT_EQ(statuses.back(), 99);
    EXPECT_EQ(offRequests, 1);
    EXPECT_EQ(m->EchoCells(), 90 * 10);  // the last picture stays until the overlay goes
}

}  // namespace
