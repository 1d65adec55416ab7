#include "programs/pelvo3/frame/program_language.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

#include "display/map_configs.h"
#include "display/notice_manager.h"
#include "interaction/service_mode.h"
#include "mainwindow/language/lng_text.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/win/ini_file.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_notice.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/routes/program_monitor_window.h"
#include "programs/pelvo3/frame/program_state.h"
#include "shell/globals.h"
#include "shell/sensor_slots.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

ProgramLanguage::ProgramLanguage(ProgramContext& context, mainwindow::MainWindow& window)
    : context_(context),
      window_(window),
      texts_(window, [&window](std::string_view name) { return window.Windows().Find(name); }) {
    BindHooks();
    // A dialog made after the language was chosen takes its texts as it is made.
    window_.Windows().made = [this](std::string_view, QWidget&) {
        if (applied_) language_.ApplyToDialogs(texts_);
    };
}

ProgramLanguage::~ProgramLanguage() {
    if (context_.services.texts == this) context_.services.texts = nullptr;
    if (context_.services.languages == this) context_.services.languages = nullptr;
    window_.Windows().made = nullptr;
    language_.hooks = {};
}

std::string ProgramLanguage::AuxText(int number) const {
    return language::BreakAtBars(language_.texts().Get("AuxText", number));
}

const std::vector<std::string>& ProgramLanguage::Scan(const std::filesystem::path& folder) {
    language_.SetFolder(folder);
    return language_.Scan();
}

bool ProgramLanguage::Apply(const std::string& name) {
    const auto& names = language_.names();
    const auto it = std::find(names.begin(), names.end(), name);
    language_.Select(it == names.end() ? -1 : static_cast<int>(it - names.begin()));
    const bool found = language_.Apply(texts_);
    applied_ = true;
    return found;
}

void ProgramLanguage::ApplyOrTell(const std::string& name) {
    if (!Apply(name)) ShowNotice("Language", language::MissingLanguageNotice(language_.SelectedFile()));
}

void ProgramLanguage::ApplyChosen() {
    const std::vector<std::string>& names = Scan(LoadedProgramFolder());
    const int index = context_.records.settings.language;
    if (index >= 0 && index < static_cast<int>(names.size())) ApplyOrTell(names[static_cast<std::size_t>(index)]);
}

language::LanguageInputs ProgramLanguage::Inputs() const {
    language::LanguageInputs in;
    const shell::SettingsRecord& block = context_.records.settings;
    const settingsfile::SettingsFileValues& file = context_.records.settingsFile;
    // The ARPA buttons are named after the sources of the two radar target inputs.
    in.arpaSourceName[0] = std::string(shell::TextField(block.sensorTxt[shell::kTimeoutRadarTargets1]));
    in.arpaSourceName[1] = std::string(shell::TextField(block.sensorTxt[shell::kTimeoutRadarTargets2]));
    for (int station = 0; station < 2; ++station)
        if (stationAddress) in.transferPeerAddress[station] = stationAddress(station);
    in.ownIp = OwnNetworkAddress();
    in.transferPeerName[0] = shell::exportId;
    in.transferPeerName[1] = shell::exportId2;
    auto* interaction = dynamic_cast<ProgramInteraction*>(context_.interaction);
    if (interaction && interaction->Service()) {
        in.serviceMode = interaction->Service()->serviceMode;
        in.routeReplication = interaction->Service()->routeReplicationActive;
    }
    in.keyboardOrKeypad = shell::functionKeyboardPresent || shell::keypadPresent || shell::keypad2Present ||
                          file.program.enable_keypad;
    in.tracksToRoutes = block.track2route != 0;
    in.trackHours = file.mainWindow.tracks_hours_option_value;
    in.safetyContourMetres = block.safety;
    // The ETA speed switch reads "planned speed" while the current speed
    // times the legs without a planned one.
    in.plannedSpeed = block.wpEtaCurr != 0;
    const mainwindow::eblvrm::ReadoutUnits& units = window_.State().readoutUnits;
    in.bearingMetres = units.bearingMetres;
    in.eblMetres = units.eblMetres;
    in.bearingRelative = units.bearingRelative;
    in.eblRelative = units.eblRelative;
    return in;
}

void ProgramLanguage::BindHooks() {
    context_.services.texts = this;
    context_.services.languages = this;
    stationAddress = [this](int station) {
        const StationTransfer* transfer = context_.services.stationTransfer;
        return transfer ? transfer->StationAddress(station) : std::string();
    };
    repaint = [this] {
        if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
    };
    language::LanguageHooks& hooks = language_.hooks;
    hooks.inputs = [this] { return Inputs(); };
    // The chart-settings tables and panel read their own section of the file.
    hooks.chartSettingsTexts = [this](const win::IniFile& file) {
        DisplayControl* display = context_.display;
        if (!display) return;
        for (int mode = 0; mode < display::TMapConfigs::kModes; ++mode) display->Configs().Config(mode).LoadTexts(&file);
        display->ApplyLanguageWords([&file](const char* key) { return file.ReadString("ChartSettings", key, ""); });
    };
    hooks.noticeText = [this](int notice, const std::string& text, const std::string& hint) {
        if (context_.display) context_.display->Notices().SetTexts(notice, text, hint);
    };
    // The notices on the chart show their new texts.
    hooks.languageChanged = [this] {
        if (repaint) repaint();
    };
    hooks.speedPanelColours = [this](bool currentSpeed) {
        if (auto* button = shell::NamedChild<QWidget*>(window_, "btnWpSpd"))
            ColourSpeedSwitch(*button, currentSpeed, context_.records.settings.colourScheme);
    };
    // A shown dialog whose layout follows its texts is laid out again.
    hooks.refreshWindow = [this](std::string_view name) {
        QWidget* dialog = window_.Windows().Find(name);
        if (!dialog) return;
        if (QLayout* layout = dialog->layout()) {
            layout->invalidate();
            layout->activate();
        }
        dialog->updateGeometry();
        dialog->update();
    };
}

}  // namespace pelvo3
