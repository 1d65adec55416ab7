#include "programs/pelvo3/frame/program_settings_notice.h"

#include <QLabel>
#include <QStatusBar>

#include <syslog.h>

#include <cstdio>
#include <filesystem>

#include "chart/view/colorref.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_colours.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/frame/program_state.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"

namespace pelvo3 {

std::string SettingsNotKeptText() {
    // Appended in place: GCC 12 warns wrongly of bounds on a chain of temporaries.
    std::string text = "Settings are not saved: the ship's MMSI is not set. Set mmsi=<the MMSI> in [ShipData] of ";
    text += settingsfile::kMainSettingsFileName;
    text += " and start again.";
    return text;
}

std::string DraughtNotSetText() {
    return "The ship's draught is not set: enter it as \"Ship draught\" on the Setup page of the settings.";
}

std::string SettingsNotWrittenText(const shell::SettingsSaveFailures& failed, const std::filesystem::path& folder,
                                   bool lastSave) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    std::string files = failed.block ? "dta4.res" : "";
    if (failed.mainFile) files += std::string(files.empty() ? "" : " and ") + settingsfile::kMainSettingsFileName;
    char text[1024];
    std::snprintf(text, sizeof text,
                  "The settings could not be saved: %s could not be written in %s (%llu bytes free; the disk may "
                  "be full).\nThe settings saved before stay whole and are read at the next start; %s",
                  files.c_str(), folder.string().c_str(), ec ? 0ULL : static_cast<unsigned long long>(space.available),
                  lastSave ? "the changes made since are lost." : "the changes are saved again once there is room.");
    return text;
}

bool SaveProgramStateTold(bool lastSave) {
    if (SettingsHeldForTheDemo()) return false;  // the demo's ship is not the mariner's
    const shell::SettingsSaveResult result = SaveProgramState();
    if (result == shell::SettingsSaveResult::NewBlockMmsi)
        std::fprintf(stderr, "pelvo3: settings not saved: the MMSI is still %d of a new settings block. %s\n",
                     shell::kNewBlockMmsi, SettingsNotKeptText().c_str());
    const bool ran = result == shell::SettingsSaveResult::Saved || result == shell::SettingsSaveResult::BlockNotWritten;
    // As the user objects do: a failed save is told once until a save
    // reaches the disk again, and the program's last save always.
    static bool failureTold = false;
    const shell::SettingsSaveFailures& failed = shell::LastSettingsSaveFailures();
    if (ran && !failed.Any()) failureTold = false;
    if (ran && failed.Any() && (!failureTold || lastSave)) {
        failureTold = true;
        const std::string text = SettingsNotWrittenText(failed, LoadedProgramFolder(), lastSave);
        syslog(LOG_ERR, "pelvo3 settings: %s", text.c_str());
        ShowNotice("Settings: not saved", text);
    }
    return result == shell::SettingsSaveResult::Saved && !failed.Any();
}

ProgramSettingsNotice::ProgramSettingsNotice(ProgramContext& context) : context_(context) {
    // Settings that are not kept say so where the mariner looks.
    steps_.Join(context_.steps.start, StartOrder::kSettingsNotice, "settings notice",
                [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(context_.steps.second, SecondOrder::kSettingsNotice, "settings notice", [this] { SecondTick(); });
}

void ProgramSettingsNotice::ConnectMainWindow(mainwindow::MainWindow& window) {
    if (label_) return;
    label_ = new QLabel(QString::fromStdString(SettingsNotKeptText()), &window);
    label_->setObjectName("lbSettingsNotSaved");
    QStatusBar* bar = window.statusBar();
    bar->addPermanentWidget(label_);
    // A status bar made after the window showed stays hidden unless shown.
    bar->show();
    label_->setVisible(context_.records.settings.mmsi == shell::kNewBlockMmsi);
    draughtLabel_ = new QLabel(QString::fromStdString(DraughtNotSetText()), &window);
    draughtLabel_->setObjectName("lbDraughtNotSet");
    bar->addPermanentWidget(draughtLabel_);
    draughtLabel_->setVisible(context_.records.settings.draught <= 0);
    Colour();
}

// In the warning colours of the scheme in use: by night as dim as the
// alert box, never a bright bar on a dark bridge.
void ProgramSettingsNotice::Colour() {
    const int scheme = context_.records.settings.colourScheme;
    if (scheme == scheme_) return;
    scheme_ = scheme;
    const mainwindow::ColourPair pair = mainwindow::MakeWindowColours(scheme).ui[0];
    const QString style = QString("QLabel { color: %1; background: %2; padding: 2px 6px; font-weight: bold; }")
                              .arg(chart::view::ColorRefColour(pair.text).name(),
                                   chart::view::ColorRefColour(pair.background).name());
    label_->setStyleSheet(style);
    if (draughtLabel_) draughtLabel_->setStyleSheet(style);
}

void ProgramSettingsNotice::SecondTick() {
    if (!label_) return;
    Colour();
    const bool notKept = context_.records.settings.mmsi == shell::kNewBlockMmsi;
    if (label_->isHidden() == notKept) label_->setVisible(notKept);
    const bool noDraught = context_.records.settings.draught <= 0;
    if (draughtLabel_ && draughtLabel_->isHidden() == noDraught) draughtLabel_->setVisible(noDraught);
}

bool ProgramSettingsNotice::Shown() const { return label_ && !label_->isHidden(); }

}  // namespace pelvo3
