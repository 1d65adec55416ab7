#include "programs/pelvo3/program_setup_page.h"

#include <algorithm>
#include <cmath>

#include "chart/manager/map_manager.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_chart_installer.h"
#include "programs/pelvo3/program_chart_sets.h"
#include "programs/pelvo3/program_context.h"
#include "shell/settings_block.h"

namespace {

constexpr int kSetupChartSetFlags = 20;

// The mixer range of the monitor configuration, its defaults when unset.
void SetupMixerRange(const SettingsRecord& s, int* minValue, int* maxValue) {
    *minValue = s.soundMinValue >= 100 ? s.soundMinValue : 10000;
    *maxValue = s.soundMaxValue > *minValue ? s.soundMaxValue : 50000;
}

}  // namespace

SetupPageValues SetupPageFromSettings(const ProgramContext& context) {
    const SettingsRecord& s = context.records.settings;
    SetupPageValues v;
    v.draughtDm = s.draught;
    v.safetyContour = s.safety;
    // Every installed chart set, checked while it is open.
    for (const chartsets::Item& item : ListedChartSets(context).items) {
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
    return v;
}

void PrepareSetupPage(const ProgramContext& context, SetupPage& page) {
    const SettingsRecord& s = context.records.settings;
    page.limits.minimumDm = s.draughtMin > 0 ? s.draughtMin : 1;
    page.limits.maximumDm = s.draughtMax > 0 ? s.draughtMax : 500;
    page.limits.minimumSafetyDepth = s.safeDepth;
    page.Show(SetupPageFromSettings(context));
}

void ApplySetupPage(ProgramContext& context, const SetupPageValues& v, SetupChoice choice) {
    SettingsRecord& s = context.records.settings;
    switch (choice) {
        case SetupChoice::kDraught:
            s.draught = v.draughtDm;
            if (v.safetyContour != s.safety) {
                // The contour raised below the keel takes the safety depth along.
                s.safety = static_cast<int16_t>(v.safetyContour);
                s.safetyDepth = static_cast<int16_t>(v.safetyContour);
            }
            break;
        case SetupChoice::kChartSets:
            for (std::size_t i = 0; i < v.chartSetOn.size() && i < kSetupChartSetFlags; ++i)
                s.chartset[i] = v.chartSetOn[i] ? 1 : 0;
            ApplyChartSetMarks(context, v.chartSets, v.chartSetOn);
            break;
        case SetupChoice::kAlarmVolume: {
            int minValue = 0, maxValue = 0;
            SetupMixerRange(s, &minValue, &maxValue);
            s.alarmVolume = shipsettings::AlarmVolumeAt(v.alarmPosition, minValue, maxValue).volume;
            break;
        }
        case SetupChoice::kSwitches:
            s.wheelZoom = v.wheelZoom ? 1 : 0;
            s.hints = v.hints ? 1 : 0;
            break;
    }
}

ChartLoaderLink LinkChartLoader(ProgramChartInstaller& installer) {
    ChartLoaderLink link;
    link.showing = [&installer] {
        const chartinstall::ChartLoaderWindow* window = installer.Window();
        return window && window->isVisible();
    };
    link.show = [&installer] { return installer.OpenWindow("chartloader"); };
    return link;
}

bool OpenSetupMenuWindow(ProgramContext& context, SetupMenuEntry entry, const ChartLoaderLink& loader) {
    if (entry == SetupMenuEntry::kLoadCharts) return loader.show && loader.show();
    const bool chartWindow = entry == SetupMenuEntry::kChartCatalogue || entry == SetupMenuEntry::kManualUpdates ||
                             entry == SetupMenuEntry::kChartUpdates || entry == SetupMenuEntry::kEncStatus;
    if (chartWindow && loader.showing && loader.showing()) return true;
    if (!context.windows) return false;
    const char* name = nullptr;
    switch (entry) {
        case SetupMenuEntry::kChartCatalogue: name = windowname::kChartCatalogue; break;
        case SetupMenuEntry::kManualUpdates: name = windowname::kManualUpdate; break;
        case SetupMenuEntry::kChartUpdates: name = windowname::kKernelUpdates; break;
        case SetupMenuEntry::kInt1: name = "TInt1Dic"; break;
        default: break;
    }
    return name && context.windows->IsRegistered(name) && context.windows->Show(name);
}
