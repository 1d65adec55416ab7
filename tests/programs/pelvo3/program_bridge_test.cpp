// The bridge tools of the running program: their windows open through the
// main window's command registry, the bridge tool bar runs the same
// commands, and a settings save writes the bearing list and the anchor watch.
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

#include "bridge/skin_pack.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_bridge.h"
#include "programs/pelvo3/program_context.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"

TEST(ProgramBridge, CommandsOpenTheBridgeWindowsAndSaveKeepsTheLists) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    EXPECT_TRUE(std::filesystem::exists(folder.file(bridge::kSkinPackName)));

    struct Case {
        const char* command;
        const char* window;
    } cases[] = {{"CalcBtnClick", bridgewindow::kCalculator},
                 {"BearingBtnClick", bridgewindow::kBearingList},
                 {"ConningBtnClick", bridgewindow::kConning},
                 {"btnScreenshotsClick", bridgewindow::kScreenshots},
                 {"btnSecSyncLogClick", bridgewindow::kGnssLog}};
    for (const Case& c : cases) {
        ASSERT_TRUE(window.RunCommand(c.command)) << c.command;
        QWidget* w = window.Windows().Find(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_TRUE(w->isVisible()) << c.window;
        ASSERT_TRUE(window.RunCommand(c.command));
        EXPECT_FALSE(w->isVisible()) << c.window;
    }
    EXPECT_TRUE(bridge.OpenWindow("autopilot"));

    // The GPS label's command pins the GNSS security panel open while the monitor is on.
    bridge.gnss()->enabled = true;
    ASSERT_TRUE(window.RunCommand("txGPSClick"));
    QWidget* panel = window.findChild<QWidget*>("SecSyncPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisibleTo(&window));
    bridge.gnss()->SetStatus('S', 'N', ' ', ' ');
    bridge.gnss()->SetStatus('U', 'J', 'W', ' ');
    EXPECT_EQ(panel->findChild<QLabel*>("lblSecSyncLine1")->text(), "Jamming detected");
    ASSERT_TRUE(window.RunCommand("txGPSClick"));
    EXPECT_FALSE(panel->isVisibleTo(&window));
    EXPECT_FALSE(bridge.OpenWindow("nothing of ours"));

    bridge::BearingInputs in;
    in.ownShip = GeoPoint{deg2nrm(10), deg2nrm(54)};
    in.cursor = GeoPoint{deg2nrm(10.1), deg2nrm(54.1)};
    bridge.bearings().AddBearing(bridge::kBearingToCursor, 0, in);
    bridge.anchorWatch().SetRange(25);
    bridge.Save();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Log" / "bearings.csv"));
    const int32_t range = context.records.settings.anchorRange;
    EXPECT_EQ(range, 25);
    bridge.Stop();
}

TEST(ProgramBridge, PictureInPictureHelloOverTheLink) {
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "Temp");
    ProgramContext context = MakeProgramContext();
    context.records.settingsFile.program.ordpip_enabled = true;
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    ASSERT_FALSE(bridge.PipAddress().empty());
    ipc::DatagramSocket peer;
    ASSERT_TRUE(peer.Bind(folder.file("ordpip.sock").string()));
    ASSERT_TRUE(peer.SendTo(bridge.PipAddress(), ipc::WindowMessage{pip::kHello, 0, 0}));
    ASSERT_TRUE(peer.SendTo(bridge.PipAddress(), ipc::WindowMessage{pip::kVideoState, 1, 0}));
    bridge.PumpPip();
    EXPECT_TRUE(bridge.pip().IsConnected());
    EXPECT_TRUE(bridge.pip().IsVideoShown());
    bridge.pip().PostShowVideo(false);
    ipc::WindowMessage got;
    ASSERT_TRUE(peer.Receive(&got));
    EXPECT_EQ(got.message, uint32_t{pip::kShowVideo});
    EXPECT_EQ(got.wParam, 0);
    bridge.Stop();
}
