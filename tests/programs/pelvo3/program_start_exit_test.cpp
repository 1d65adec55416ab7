// The program's own start and exit, run in this process: the station's own
// address, the base of replicated route ids, the own-ship track record
// looked up at start, and what the exit switches off and closes.
#include <poll.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/panels/panel_libraries.h"
#include "platform/win/registry.h"
#include "platform/win/system_id.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/alerts/program_keypad_lamps.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "shell/startup/startup_values.h"
#include "tests/sensors/test_pty.h"
#include "userobjects/object_store.h"
#include "userobjects/records.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class ProgramStartExit : public RunningProgramTest {};

// A user-object store whose files cannot be made is an error of the
// localised message box: the language file's text under the store's
// caption, the cycles already stopped while it shows, and once it is
// closed the run ends as a failure.
TEST_F(ProgramStartExit, AStoreThatCannotBeMadeShowsTheLanguagesErrorBoxAndEndsTheRun) {
    std::ofstream(home.file("Data_A")) << "a file where the store's folder belongs\n";
    {
        std::ifstream bundled(std::filesystem::path(PELVO_DEFAULTS_DIR) / "english.lng");
        std::ofstream language(home.file("english.lng"));
        language << bundled.rdbuf() << "\n[db CreateId ERROR]\n37=The user objects cannot be stored here.\n";
    }
    std::string caption, text;
    bool stoppedFirst = false;
    bool* exitMark = nullptr;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || box->objectName() != "LngMessageBox" || !box->isVisible()) continue;
            caption = box->windowTitle().toStdString();
            text = box->text().toStdString();
            stoppedFirst = exitMark && *exitMark;
            QDir().mkpath(PELVO3_PNG_DIR);
            box->grab().save(QString(PELVO3_PNG_DIR) + "/pelvo3_error_box.png");
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start(20);
    const int result = Run([&](RunningProgram& p) {
        exitMark = &p.cycles.exitRequested;
        Until([&] { return !caption.empty(); });
    });
    EXPECT_EQ(caption, "db CreateId ERROR");
    EXPECT_EQ(text, "The user objects cannot be stored here.");
    EXPECT_TRUE(stoppedFirst);
    EXPECT_EQ(result, 1);
}

// The start chooses this station's address among the host's own and names
// it in the sensor overview's title.
TEST_F(ProgramStartExit, TheStartChoosesTheOwnAddressAndTheSensorOverviewNamesIt) {
    const std::vector<std::string> host = HostAddresses();
    Run([&host](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        const std::string own = OwnNetworkAddress();
        if (host.empty()) {
            EXPECT_EQ(own, "");
            return;
        }
        EXPECT_NE(std::find(host.begin(), host.end(), own), host.end()) << own;
        EXPECT_EQ(own, startup::ChooseOwnAddress(host));
        ASSERT_NE(p.context.windows, nullptr);
        ASSERT_TRUE(p.context.windows->Show(mainwindow::windowname::kSensorStatus));
        QWidget* overview = p.context.windows->Find(mainwindow::windowname::kSensorStatus);
        ASSERT_NE(overview, nullptr);
        Settle();
        EXPECT_NE(overview->windowTitle().toStdString().find("(own IP:" + own), std::string::npos)
            << overview->windowTitle().toStdString();
    });
}

// While routes are replicated between stations (the marker file at start),
// a new route's id starts above this installation's base: its system number
// from the workstation's system id, plus 50000, times 10000.
TEST_F(ProgramStartExit, ReplicatedRouteIdsStartAtTheInstallationsBase) {
    std::ofstream(home.file("SetRtReplicateActive.txt")) << "1\n";
    Run([this](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.userObjects, nullptr);
        userobjects::TDbObj* store = p.context.userObjects->store();
        ASSERT_NE(store, nullptr);
        win::Registry registry(home.file(win::Registry::kFileName));
        const std::string id = win::ReadSystemId(registry);
        ASSERT_FALSE(id.empty()) << "the workstation was given no system id";
        const int64_t number = startup::SystemNumber(id);
        const int64_t base = (number + 50000) * 10000;
        EXPECT_EQ(store->NewObjectId(userobjects::kRoute), base + 1);
        // Other kinds keep their own ranges.
        EXPECT_LT(store->NewObjectId(userobjects::kSymbol), 30000);
    });
}

// The start looks up the own-ship track record: points left behind under a
// track id whose record does not exist are deleted, and the block's work
// value says the record was missing.
TEST_F(ProgramStartExit, TheStartDeletesTheRemainsOfAMissingOwnTrackRecord) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        userobjects::TDbObj* store = p.context.userObjects ? p.context.userObjects->store() : nullptr;
        ASSERT_NE(store, nullptr);
        for (int16_t n = 1; n <= 3; ++n) {
            userobjects::PointRecord point{};
            point.objectId = 0;
            point.number = n;
            store->SavePoint(point);
        }
        userobjects::PointRecord back{};
        ASSERT_EQ(store->ReadPoint(0, 2, &back), isam::kOk);
    });
    shell::SettingsBlock.initialStateWork = 5;
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        userobjects::TDbObj* store = p.context.userObjects ? p.context.userObjects->store() : nullptr;
        ASSERT_NE(store, nullptr);
        userobjects::PointRecord back{};
        EXPECT_NE(store->ReadPoint(0, 2, &back), isam::kOk) << "the orphaned track points stayed";
        EXPECT_EQ(p.context.records.settings.initialStateWork, -1);
        EXPECT_EQ(p.context.records.settings.ownTrackDbId, 0);
    });
}

bool SlaveOpen(int master) {
    pollfd pfd{master, POLLIN, 0};
    return poll(&pfd, 1, 0) >= 0 && (pfd.revents & POLLHUP) == 0;
}

// At exit the keypad lamps go out while the serial ports are still open,
// then the ports close.
TEST_F(ProgramStartExit, TheExitSwitchesTheKeypadLampsOffThenClosesTheSerialPorts) {
    sensortest::PtyPair port;
    ASSERT_FALSE(port.slavePath().empty());
    SeedSettings({{"NmeaPort", "port_active_1=1\n"}, {"SerialDevices", "COM1=" + port.slavePath() + "\n"}});
    // The keypad library, found where the start looks for it.
    panels::ProgramPanels().Load(FAKE_KEYPAD_DIR);
    ASSERT_TRUE(panels::ProgramPanels().hasKeypad(1));
    std::vector<std::pair<int, uint32_t>> words;
    bool lampsOff = false, portOpenAtLampsOff = false;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(Until([&] { return SlaveOpen(port.master()); }, 10)) << "COM1 was not opened";
        p.cycles.KeypadLamps().send = [&](int pad, uint32_t word) {
            words.emplace_back(pad, word);
            if (word != 0 || lampsOff) return;
            lampsOff = true;
            portOpenAtLampsOff = SlaveOpen(port.master());
        };
    });
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back(), std::make_pair(1, 0u)) << "the lamps were left lit";
    EXPECT_TRUE(portOpenAtLampsOff) << "the ports closed before the lamps went out";
    EXPECT_FALSE(SlaveOpen(port.master())) << "COM1 was left open";
}

}  // namespace
