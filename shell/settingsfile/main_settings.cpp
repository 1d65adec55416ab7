#include "shell/settingsfile/main_settings.h"

#include <system_error>

#include "platform/win/ini_file.h"
#include "shell/common/text_trim.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/section_io.h"

namespace settingsfile {

namespace {

// The key of a chart-database list entry: its text up to the first "[",
// trimmed, or the whole text when that part is empty.
std::string ChartDbKey(const std::string& text) {
    std::string key = shell::common::TrimWhiteSpace(text.substr(0, text.find('[')));
    if (key.empty()) key = shell::common::TrimWhiteSpace(text);
    // A key that the file could not give back as it was written (it would
    // read as a section, a comment or another key) is left out.
    if (key.empty() || key[0] == '[' || key[0] == ';' || key.find_first_of("=\r\n") != std::string::npos) return {};
    return key;
}

void WriteSelectedChartDbs(win::IniFile& ini, const SettingsFileValues& values) {
    for (const ChartDbEntry& entry : values.mainWindow.chartDbList) {
        const std::string key = ChartDbKey(entry.text);
        if (!key.empty()) ini.WriteBool("SelectedChartDBs", key, entry.checked);
    }
}

const SectionTable& Section(const char* name) {
    for (const SectionTable& s : MainSettingsSections())
        if (std::string(s.name) == name) return s;
    return MainSettingsSections().front();
}

}  // namespace

bool SettingsReadResult::hasErrors() const {
    for (const SettingsIssue& i : issues)
        if (i.error) return true;
    return unreadable;
}

std::string SettingsReadResult::describe() const {
    std::string out;
    if (unreadable) out += "the file exists but cannot be read\n";
    for (const SettingsIssue& i : issues) {
        if (i.line > 0)
            out += "line " + std::to_string(i.line) + ": ";
        else if (!i.section.empty())
            out += "[" + i.section + "] " + i.key + ": ";
        out += i.text + '\n';
    }
    return out;
}

SettingsMessage SettingsReadErrorMessage() {
    return SettingsMessage{".ini file read Error !", "Check DIDidazo.ini file !", SettingsMessage::Icon::Warning};
}

void ShowSettingsReadError(const SettingsFileHost& host) {
    if (host.showMessage) host.showMessage(SettingsReadErrorMessage());
}

SettingsMessage AlarmBehaviourChangeMessage() {
    return SettingsMessage{
        "Kestra",
        "PLEASE NOTE THE FOLLOWING ALARM BEHAVIOUR CHANGE:\n\n"
        "The options for adding an audible alarm to warnings for caution areas, restricted areas and "
        "'possible danger'\nhas been removed in order to comply with current standards for alarms and "
        "warnings. (Check the 'Safe' menu)",
        SettingsMessage::Icon::None};
}

SettingsReadResult ReadMainSettings(const std::filesystem::path& programFolder, shell::SettingsRecord& block,
                                    SettingsFileValues& values, const SettingsFileHost& host) {
    SettingsReadResult result;
    const std::filesystem::path file = programFolder / kMainSettingsFileName;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    win::IniFile ini(file);
    result.fileFound = ini.existed();
    if (exists && !ini.existed()) {
        // Keys read as their defaults, but the file itself must survive.
        result.unreadable = true;
        values.mainFileHeld = true;
    }
    if (result.fileFound) CheckFileLines(ini, result);

    SettingsTargets targets{block, values};
    ReadContext ctx(ini, targets, host, result);
    for (const SectionTable& section : MainSettingsSections()) ReadSection(ctx, section);

    if (result.hasErrors()) {
        ShowSettingsReadError(host);
        result.errorShown = true;
    }
    return result;
}

bool WriteMainSettings(const std::filesystem::path& programFolder, shell::SettingsRecord& block, SettingsFileValues& values) {
    if (values.mainFileHeld) return false;
    win::IniFile ini(programFolder / kMainSettingsFileName);
    SettingsTargets targets{block, values};
    WriteSection(ini, targets, Section("ShipData"));
    WriteSelectedChartDbs(ini, values);
    for (const char* name : {"MenuSetup", "Dialogs", "Setup", "AnchorGuard", "Options", "CEBL", "Info", "Reports"})
        WriteSection(ini, targets, Section(name));
    return ini.UpdateFile();
}

void ApplySettingsLimits(shell::SettingsRecord& block, const SettingsFileValues& values) {
    SettingsFileValues scratch = values;
    SettingsTargets targets{block, scratch};
    for (const SectionTable& section : MainSettingsSections()) {
        for (const KeyRow& row : section.rows) {
            if (!row.hasLimit || !row.field) continue;
            const FieldRef f = row.field(targets, 1);
            const double v = f.number();
            if (v < row.limitMin)
                f.setNumber(row.limitMin);
            else if (v > row.limitMax)
                f.setNumber(row.limitMax);
        }
    }
    // tc_warning by the autopilot type as read, before an unknown type is reset.
    const uint8_t warningMax = block.tcApType <= 1 ? 4 : 3;
    if (block.tcWarning > warningMax) block.tcWarning = warningMax;
    if (block.tcApType > 3) block.tcApType = 0;
    if (block.anchorRange < 1 || block.anchorRange > 100) block.anchorRange = 1;
    if (values.trackControl.trackControlOff) block.tcRotMax = 8;
}

void ApplySettingsPortRules(shell::SettingsRecord& block, const SettingsFileValues& values) {
    if (values.trackControl.trackControlOff) block.sensorPort[28] = 0;
    if (block.fitnessAlarmPort > 0 && block.fitnessAlarmPort <= 16) block.portActive[block.fitnessAlarmPort - 1] = 1;
}

}  // namespace settingsfile
