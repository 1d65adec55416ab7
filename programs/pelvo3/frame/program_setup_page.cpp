#include "programs/pelvo3/frame/program_setup_page.h"

#include <algorithm>
#include <cmath>

#include "alerts/alarm_manager.h"
#include "chart/manager/map_manager.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "interaction/service_mode.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "reports/report_manager.h"
#include "reports/report_viewer.h"
#include "reports/ui/report_window.h"
#include "sensors/own_ship.h"
#include "sensors/position_store.h"
#include "shell/settingsfile/monitor_file.h"
#include "shell/settingsfile/settings_file_values.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/display/program_chart_sets.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/reports/program_report_windows.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

constexpr int kSetupChartSetFlags = 20;
constexpr const char* kRadarWindow = mainwindow::windowname::kRadarSelection;
// Monitor commands: 2 + the palette for the day, dusk and night picture
// of a screen of type 2; 12 to 18 set every other screen's values.
constexpr int kScreenTypeWithPalettes = 2;
constexpr int kFirstSettingCommand = 12;
constexpr int kLastSettingCommand = 18;
constexpr int kMonitorCommandPauseMs = 100;

void Tell(const SetupMenuLinks& links, const std::string& caption, const std::string& text) {
    if (links.notice) links.notice(caption, text);
}

void ReloadMonitorSettings(ProgramContext& context, const SetupMenuLinks& links) {
    shell::SettingsRecord& b = context.records.settings;
    // A missing file leaves the defaults; what cannot be read keeps its value.
    settingsfile::ReadMonitorFile(links.programFolder, b, context.records.settingsFile, links.screenWidth,
                                  links.screenHeight);
    if (b.monScreentype == kScreenTypeWithPalettes) {
        const int palette = b.colourScheme >= 0 && b.colourScheme <= 2 ? b.colourScheme : 0;
        SendMonitorCommand(context, palette + 2);
        return;
    }
    for (int command = kFirstSettingCommand; command <= kLastSettingCommand; ++command) {
        const int after = (command - kFirstSettingCommand) * kMonitorCommandPauseMs;
        if (after == 0 || !links.later)
            SendMonitorCommand(context, command);
        else
            links.later(after, [&context, command] { SendMonitorCommand(context, command); });
    }
}

// The mixer range of the monitor configuration, its defaults when unset.
void SetupMixerRange(const shell::SettingsRecord& s, int* minValue, int* maxValue) {
    *minValue = s.soundMinValue >= 100 ? s.soundMinValue : 10000;
    *maxValue = s.soundMaxValue > *minValue ? s.soundMaxValue : 50000;
}

}  // namespace

mainwindow::SetupPageValues SetupPageFromSettings(const ProgramContext& context) {
    const shell::SettingsRecord& s = context.records.settings;
    mainwindow::SetupPageValues v;
    v.draughtDm = s.draught;
    v.safetyContour = s.safety;
    // Every installed chart set, checked while it is open.
    for (const mainwindow::chartsets::Item& item : ListedChartSets(context).items) {
        v.chartSets.push_back(item.label);
        v.chartSetOn.push_back(item.checked);
    }
    int minValue = 0, maxValue = 0;
    SetupMixerRange(s, &minValue, &maxValue);
    // The track-bar position nearest the stored volume.
    v.alarmPosition = std::clamp(
        static_cast<int>(std::lround((s.alarmVolume - minValue) * 4.0 / (maxValue - minValue))), 0, 4);
    v.wheelZoom = s.wheelZoom != 0;
    v.hints = s.hints != 0;
    const settingsfile::SettingsFileValues& f = context.records.settingsFile;
    v.warnSpecialAreas = f.mainWindow.warning_special;
    v.warnNavHazards = f.mainWindow.warning_navhazards;
    v.warnRepeat60s = f.mainWindow.warning_repeat_60s;
    return v;
}

void PrepareSetupPage(const ProgramContext& context, mainwindow::SetupPage& page) {
    const shell::SettingsRecord& s = context.records.settings;
    page.limits.minimumDm = s.draughtMin > 0 ? s.draughtMin : 1;
    page.limits.maximumDm = s.draughtMax > 0 ? s.draughtMax : 500;
    page.limits.minimumSafetyDepth = s.safeDepth;
    page.Show(SetupPageFromSettings(context));
}

void ApplySetupPage(ProgramContext& context, const mainwindow::SetupPageValues& v, mainwindow::SetupChoice choice) {
    shell::SettingsRecord& s = context.records.settings;
    switch (choice) {
        case mainwindow::SetupChoice::kDraught:
            s.draught = v.draughtDm;
            if (v.safetyContour != s.safety) {
                // The contour raised below the keel takes the safety depth along.
                s.safety = static_cast<int16_t>(v.safetyContour);
                s.safetyDepth = static_cast<int16_t>(v.safetyContour);
            }
            break;
        case mainwindow::SetupChoice::kChartSets:
            for (std::size_t i = 0; i < v.chartSetOn.size() && i < kSetupChartSetFlags; ++i)
                s.chartset[i] = v.chartSetOn[i] ? 1 : 0;
            ApplyChartSetMarks(context, v.chartSets, v.chartSetOn);
            break;
        case mainwindow::SetupChoice::kAlarmVolume: {
            int minValue = 0, maxValue = 0;
            SetupMixerRange(s, &minValue, &maxValue);
            const mainwindow::shipsettings::AlarmVolume volume =
                mainwindow::shipsettings::AlarmVolumeAt(v.alarmPosition, minValue, maxValue);
            s.alarmVolume = volume.volume;
            if (context.alerts) context.alerts->AlarmVolumeChanged(volume.volume, volume.buzzer);
            break;
        }
        case mainwindow::SetupChoice::kSwitches:
            s.wheelZoom = v.wheelZoom ? 1 : 0;
            s.hints = v.hints ? 1 : 0;
            break;
        case mainwindow::SetupChoice::kAlertWarnings: {
            settingsfile::SettingsFileValues& f = context.records.settingsFile;
            f.mainWindow.warning_special = v.warnSpecialAreas;
            f.mainWindow.warning_navhazards = v.warnNavHazards;
            f.mainWindow.warning_repeat_60s = v.warnRepeat60s;
            // The alert manager classes the raised area and hazard alerts anew.
            if (alerts::AlarmManager* manager = context.alerts ? context.alerts->manager() : nullptr) {
                manager->SetAreaAlertAsWarning(v.warnSpecialAreas);
                manager->SetHazardAlertAsWarning(v.warnNavHazards);
            }
            if (context.alerts) context.alerts->SoundSettingsChanged();
            break;
        }
    }
}

ChartLoaderLink LinkChartLoader(ProgramContext& context) {
    ChartLoaderLink link;
    link.showing = [&context] {
        const ChartLoading* loading = context.services.chartLoading;
        return loading && loading->LoaderWindowShown();
    };
    link.show = [&context] {
        ChartLoading* loading = context.services.chartLoading;
        return loading && loading->ShowLoaderWindow();
    };
    return link;
}

bool OpenSetupMenuWindow(ProgramContext& context, mainwindow::SetupMenuEntry entry, const ChartLoaderLink& loader) {
    if (entry == mainwindow::SetupMenuEntry::kLoadCharts) return loader.show && loader.show();
    const bool chartWindow =
        entry == mainwindow::SetupMenuEntry::kChartCatalogue || entry == mainwindow::SetupMenuEntry::kManualUpdates ||
        entry == mainwindow::SetupMenuEntry::kChartUpdates || entry == mainwindow::SetupMenuEntry::kEncStatus;
    if (chartWindow && loader.showing && loader.showing()) return true;
    if (!context.windows) return false;
    if (entry == mainwindow::SetupMenuEntry::kEncStatus) return ShowEncUpdateStatus(context);
    const char* name = nullptr;
    switch (entry) {
        case mainwindow::SetupMenuEntry::kChartCatalogue: name = mainwindow::windowname::kChartCatalogue; break;
        case mainwindow::SetupMenuEntry::kManualUpdates: name = mainwindow::windowname::kManualUpdate; break;
        case mainwindow::SetupMenuEntry::kChartUpdates: name = mainwindow::windowname::kKernelUpdates; break;
        case mainwindow::SetupMenuEntry::kInt1: name = "TInt1Dic"; break;
        default: break;
    }
    return name && context.windows->IsRegistered(name) && context.windows->Show(name);
}

void ApplyPositionOffset(ProgramContext& context, const mainwindow::sidepanels::PositionOffset& offset, bool shown) {
    (void)context;
    sensors::navPositionOffset.latitude = shown ? offset.latitude : 0.0;
    sensors::navPositionOffset.longitude = shown ? offset.longitude : 0.0;
}

bool FunctionKeysOffered(const ProgramContext& context, const std::filesystem::path& programFolder) {
    const bool panel = shell::functionKeyboardPresent || shell::keypadPresent || shell::keypad2Present ||
                       context.records.settingsFile.program.enable_keypad;
    return panel && ServiceModeOn(programFolder);
}

void ToggleRadarSelection(ProgramContext& context, const SetupMenuLinks& links) {
    mainwindow::WindowRegistry* windows = context.windows;
    const QWidget* shown = windows ? windows->Find(kRadarWindow) : nullptr;
    if (shown && shown->isVisible()) {
        windows->Hide(kRadarWindow);
        return;
    }
    if (!ServiceModeOn(links.programFolder)) {
        Tell(links, "Note !", "Option only allowed in Servicemode!");
        return;
    }
    if (windows && windows->IsRegistered(kRadarWindow) && windows->Show(kRadarWindow)) return;
    Tell(links, "Radar selection", "The radar selection window is not available on this station.");
}

bool ShowEncUpdateStatus(ProgramContext& context) {
    auto* window =
        context.windows ? context.windows->Get<reports::ui::ReportWindow>(mainwindow::windowname::kReport) : nullptr;
    if (!window) return false;
    if (window->isVisible()) window->hide();
    reports::ReportViewer& viewer = window->viewer();
    viewer.SetChartsAlongRoute(false);
    viewer.SetReportKind(reports::kChartsReport);
    SetReportColours(context, viewer);
    window->show();
    window->raise();
    return true;
}

void RunAuxMenuEntry(ProgramContext& context, mainwindow::AuxMenuEntry entry, const SetupMenuLinks& links) {
    switch (entry) {
        case mainwindow::AuxMenuEntry::kReloadMonitor: ReloadMonitorSettings(context, links); break;
        case mainwindow::AuxMenuEntry::kStatusBit0:
        case mainwindow::AuxMenuEntry::kStatusBit1: {
            // The status word of "$PODNC": bits 0 and 1 are this menu's.
            const uint32_t bit = entry == mainwindow::AuxMenuEntry::kStatusBit0 ? 1u : 2u;
            context.records.ownShip.conningStatusWord ^= bit;
            break;
        }
        case mainwindow::AuxMenuEntry::kExportDbStatus:
            if (links.exportDbStatus)
                links.exportDbStatus();
            else
                Tell(links, "Export DB Status", "The chart database status export is not available on this station.");
            break;
        case mainwindow::AuxMenuEntry::kFunctionKeys:
            if (links.functionKeys)
                links.functionKeys();
            else
                Tell(links, "Function keys", "The function-key assignment panel is not available on this station.");
            break;
    }
}

}  // namespace pelvo3
