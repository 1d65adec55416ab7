#pragma once

// Settings are not kept while the ship's MMSI is the new block's: nothing
// is saved then, and the mariner is told. The main window shows it in its
// status bar (with how to set the MMSI) until the MMSI is set, and every
// skipped save says so in the log (the console). A draught never set is
// asked for the same way: the safety contour and the depth below the keel
// stand on it. Main thread only.

#include <filesystem>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "shell/settings_block.h"

class QLabel;

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;

// The text the main window shows while settings are not kept.
std::string SettingsNotKeptText();
// The text it shows while the ship's draught is not set.
std::string DraughtNotSetText();

// Writes the settings as SaveProgramState does; a save held back by the
// new block's MMSI is logged. A file that could not be written (a full
// disk) is told to the mariner and the log, once until a save reaches the
// disk again, and at the program's last save (lastSave) always. True when
// the settings were written.
bool SaveProgramStateTold(bool lastSave = false);
// The notice of settings files that could not be written in `folder`.
std::string SettingsNotWrittenText(const shell::SettingsSaveFailures& failed, const std::filesystem::path& folder,
                                   bool lastSave);

class ProgramSettingsNotice {
public:
    explicit ProgramSettingsNotice(ProgramContext& context);

    // The status bar's lasting label, shown while saving waits for the MMSI.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    // Once a second: the labels follow the MMSI and the draught.
    void SecondTick();
    bool Shown() const;

private:
    void Colour();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    QLabel* label_ = nullptr;
    QLabel* draughtLabel_ = nullptr;
    int scheme_ = -1;  // the scheme its colours are of
};

}  // namespace pelvo3
