// Every control and window the running program asks for by name is there:
// with every window open, every command the keys, the function keyboard and
// the buttons ask for run, and the one-, five- and ten-second cycles gone
// round, no look-up by name missed.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/missed_lookups.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/qt_controls.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/running_program.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Wait;

namespace {

// The names first missed between two looks, each with the phase it was missed in.
std::string MissedIn(const char* phase, const shell::MissedLookups& before, const shell::MissedLookups& after) {
    std::string text;
    for (std::size_t i = before.names.size(); i < after.names.size(); ++i)
        text += "  " + after.names[i] + " (" + phase + ")\n";
    return text;
}

// A box a command opens modally is answered "no" as it opens.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start(50);
    }

private:
    QTimer timer_;
};

class ProgramLookups : public RunningProgramTest {
protected:
    // The names missed with every window open, every command run twice and
    // the cycles gone round, each with its phase.
    std::string MissedRunningEverything();
    bool verticalBar_ = false;  // the start chose the vertical tool bar
    bool ecs_ = false, pictureInPicture_ = false;
    int autopilotType_ = -1;
};

std::string ProgramLookups::MissedRunningEverything() {
    shell::MissedLookups afterStart, afterWindows, afterCommands, afterCycles;
    std::string ran;
    shell::ResetMissedLookups();
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_TRUE(runningprogram::Until([] { return shell::initialsLoaded; }));
        Wait(1500);  // the start-up's last steps
        afterStart = shell::MissedLookupsSoFar();
        verticalBar_ = shell::toolbarSwitch;
        ecs_ = settingsfile::settingsFileValues.program.ecs_mode;
        pictureInPicture_ = settingsfile::settingsFileValues.program.ordpip_enabled;
        autopilotType_ = shell::SettingsBlock.tcApType;

        ModalCloser closer;
        mainwindow::WindowRegistry& windows = p.window.Windows();
        for (const std::string& name : windows.Names()) windows.Show(name);
        Settle();
        afterWindows = shell::MissedLookupsSoFar();

        std::set<std::string> commands;
        for (const auto names : {interaction::KeyCommandNames(), interaction::FunctionKeyCommandNames()})
            for (const std::string_view name : names) commands.emplace(name);
        for (const std::string& name : p.window.ClickCommands()) commands.insert(name);
        for (const std::string& name : p.window.Commands().Names()) commands.insert(name);
        for (const std::string& name : commands) {
            if (name.find("Exit") != std::string::npos) continue;  // ends the run
            if (!p.window.Commands().Run(name, p.context, p.window.WindowControls())) continue;
            ran += name + " ";
            Settle();
        }
        // Each command again, from the state the first round left.
        for (const std::string& name : commands) {
            if (name.find("Exit") != std::string::npos) continue;
            p.window.Commands().Run(name, p.context, p.window.WindowControls());
            Settle();
        }
        afterCommands = shell::MissedLookupsSoFar();

        for (const std::string& name : windows.Names()) windows.Show(name);
        Wait(11000);  // the one-, five- and ten-second cycles, with every window open
        afterCycles = shell::MissedLookupsSoFar();
        windows.HideAll();
        Settle();
    });
    EXPECT_FALSE(ran.empty()) << "no command ran";
    return MissedIn("start", {}, afterStart) + MissedIn("every window open", afterStart, afterWindows) +
           MissedIn("the commands", afterWindows, afterCommands) + MissedIn("the cycles", afterCommands, afterCycles);
}

TEST_F(ProgramLookups, EveryCommandWindowAndCycleFindsTheControlsItAsksFor) {
    const std::string missed = MissedRunningEverything();
    EXPECT_EQ(missed, "") << "controls or windows asked for by a name that is not there:\n" << missed;
}

// With the vertical tool bar the parts ask for the side bar's buttons and lists.
TEST_F(ProgramLookups, WithTheVerticalToolBarEveryCommandWindowAndCycleFindsItsControls) {
    SeedSettings({{"ShipData", "menu_toolbar=1\n"}});
    const std::string missed = MissedRunningEverything();
    EXPECT_TRUE(verticalBar_);
    EXPECT_EQ(missed, "") << "controls or windows asked for by a name that is not there:\n" << missed;
}

// In ECS mode, with picture-in-picture and a type-2 autopilot for track
// control, the parts ask for the controls those modes bring.
TEST_F(ProgramLookups, InEcsModeWithPictureInPictureAndTrackControlEveryCommandWindowAndCycleFindsItsControls) {
    SeedSettings({{"Options", "ecs_mode=1\nordpip_enabled=1\n"}, {"Setup", "tc_ap_type=2\n"}});
    const std::string missed = MissedRunningEverything();
    EXPECT_TRUE(ecs_);
    EXPECT_TRUE(pictureInPicture_);
    EXPECT_EQ(autopilotType_, 2);
    EXPECT_EQ(missed, "") << "controls or windows asked for by a name that is not there:\n" << missed;
}

// A name that is not there is counted at each use and logged once; asking
// whether it is there is no use.
TEST(MissedLookups, AMissingControlOrWindowIsCountedAtEachUseAndListedOnce) {
    shell::ResetMissedLookups();
    QWidget root;
    QWidget* child = new QWidget(&root);
    child->setObjectName("there");
    mainwindow::QtControls controls(root);
    EXPECT_FALSE(controls.Has("absent"));
    controls.SetEnabled("there", false);
    EXPECT_EQ(shell::MissedLookupsSoFar().count, 0u);

    controls.SetChecked("absent", true);
    EXPECT_EQ(controls.Text("absent"), "");
    mainwindow::WindowRegistry windows;
    EXPECT_EQ(windows.Get("no such window"), nullptr);
    EXPECT_EQ(windows.Find("not made"), nullptr);  // only looks

    const shell::MissedLookups missed = shell::MissedLookupsSoFar();
    EXPECT_EQ(missed.count, 3u);
    EXPECT_EQ(missed.names, (std::vector<std::string>{"control absent", "window no such window"}));
    shell::ResetMissedLookups();
}

// A widget class without a meta-object of its own.
class PlainPanel : public QWidget {};

// The program's own look-ups of a control by name: a name that is not
// there, or names a control of another kind, is a miss; the optional form
// only asks.
TEST(MissedLookups, AChildAskedForByANameThatIsNotThereIsCountedUnlessOptional) {
    shell::ResetMissedLookups();
    QWidget root;
    (new QWidget(&root))->setObjectName("panel");
    // Of a class without its own meta-object: the plain widget of the same
    // name first is not taken for it.
    (new QWidget(&root))->setObjectName("plain");
    auto* plain = new PlainPanel;
    plain->setParent(&root);
    plain->setObjectName("plain");
    EXPECT_EQ(shell::NamedChild<PlainPanel*>(root, "plain"), plain);
    EXPECT_NE(shell::NamedChild<QWidget*>(root, "panel"), nullptr);
    EXPECT_EQ(shell::NamedChildren<QWidget*>(root, "panel").size(), 1);
    EXPECT_EQ(shell::OptionalNamedChild<QWidget*>(root, "made later"), nullptr);
    EXPECT_TRUE(shell::OptionalNamedChildren<QWidget*>(root, "made later").isEmpty());
    EXPECT_EQ(shell::MissedLookupsSoFar().count, 0u);

    EXPECT_EQ(shell::NamedChild<QWidget*>(root, "absent"), nullptr);
    EXPECT_EQ(shell::NamedChild<QAbstractButton*>(root, "panel"), nullptr);  // not a button
    EXPECT_TRUE(shell::NamedChildren<QWidget*>(root, "absent").isEmpty());
    EXPECT_EQ(shell::NamedChild<PlainPanel*>(root, "panel"), nullptr);  // a plain widget
    const shell::MissedLookups missed = shell::MissedLookupsSoFar();
    EXPECT_EQ(missed.count, 4u);
    EXPECT_EQ(missed.names, (std::vector<std::string>{"control absent", "control panel"}));
    shell::ResetMissedLookups();
}

}  // namespace
