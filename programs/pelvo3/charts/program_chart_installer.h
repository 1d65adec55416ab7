#pragma once

// The chart installer of the running program: the chart loader window and
// its installer objects, made at start-up and kept hidden until opened
// ("--window=chartloader"). The monitor of new charts runs every hour from
// the program's timers and when a volume is mounted (the remembered load
// folders moved onto it); what it finds is offered in a "Load Charts" /
// "Later" question, whose answer loads unattended.

#include <QString>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "programs/pelvo3/context/program_steps.h"
#include "chartinstall/chart_loader.h"
#include "manualupdate/import_error_report.h"
#include "programs/pelvo3/context/program_services.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
struct WindowColours;
}  // namespace mainwindow
class QWidget;
namespace chartinstall {
class ChartLoaderWindow;
}
namespace bridge {
class SyncManager;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramChartInstaller : public chartinstall::ChartDisplayLink,
                              public shell::HookOwner,
                              public ChartUpdateWatch,
                              public ChartLoading {
public:
    // The scheme's 20 interface colours as the loader's folder list takes
    // them while no calibrated table gives the system colours.
    static std::vector<uint32_t> FolderListColours(const mainwindow::WindowColours& colours);
    explicit ProgramChartInstaller(ProgramContext& context);
    ~ProgramChartInstaller();
    ProgramChartInstaller(const ProgramChartInstaller&) = delete;
    ProgramChartInstaller& operator=(const ProgramChartInstaller&) = delete;

    // Once, after the chart side started; `splash` shows each start-up step.
    void Start(const std::filesystem::path& programFolder, QWidget* mainWindow,
               const std::function<void(const std::string&)>& splash);
    void Stop();
    // "chartloader" shows the window; false for another name.
    bool OpenWindow(const QString& name);
    // Every second: also hands the loader's remembered folders and check
    // boxes to the settings file's values (KeepSettings).
    void SecondTick();
    void KeepSettings();
    // The update monitor's find is offered once: "Load Charts" loads it.
    void TenSecondTick() override;
    // Offers a find on the notice bar (two lines; `load` runs on "Load
    // Charts"); without it a message box asks.
    PELVO_HOOK_SLOT(offerUpdate, void(const std::string& line1, const std::string& line2, std::function<void()> load));
    void HourTick();
    // A volume mounted at `root`: the remembered folders are looked for on it.
    void VolumeArrived(const std::string& root);
    // A volume mounted or removed (the service-mode marker may have come or gone).
    PELVO_HOOK_SLOT(volumesChanged, void());
    // Looks for volumes mounted or removed since the last look (every few seconds by itself).
    void PollVolumes();
    // The mounted volumes' roots as now found: the new ones are looked at, and
    // any change is passed on.
    void VolumesNow(std::set<std::string> now);
    const std::set<std::string>& Volumes() const { return volumes_; }
    // The chart catalogue's "Remove Dataset": the cell is deleted on the
    // loader's deletion thread, the catalogue hidden meanwhile. False with
    // the reason when the loader is missing or busy.
    bool DeleteDatabaseCell(const std::string& database, const std::string& cell, std::string* why) override;

    chartinstall::ChartLoaderWindow* Window() const { return window_.get(); }
    // The loader of the window; null before Start.
    chartinstall::ChartLoader* Loader() const;
    chartinstall::LoaderSettings& Settings() { return settings_; }

    // ChartLoading
    chartinstall::ChartLoader* StartedLoader() override;
    bool LoaderWindowShown() const override;
    bool ShowLoaderWindow() override { return OpenWindow("chartloader"); }
    void WatchVolumes(std::function<void()> changed) override { volumesChanged = std::move(changed); }

    // ChartDisplayLink
    bool ReleaseChartDatabase(const std::string& name) override;
    void ReopenChartDatabase(const std::string& name) override;
    bool IsDatabaseOpen(const std::string& name) const override;
    // The chart windows a load changes under them are put away while the
    // loader shows.
    void HideChartDialogs() override;
    void ChartDatabasesChanged() override {
        if (databasesChanged) databasesChanged();
    }
    // The installed databases may have changed (a load or removal ended).
    PELVO_HOOK_SLOT(databasesChanged, void());

private:
    std::string Moved(const std::string& path, const std::string& root) const;
    // Start in the running program: its folder, the main window, the splash's line.
    void StartInProgram();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    WindowOpeners::Handle windowOpener_;
    std::filesystem::path programFolder_;
    chartinstall::LoaderSettings settings_;
    class SyncAdapter;
    std::unique_ptr<bridge::SyncManager> sync_;
    std::unique_ptr<SyncAdapter> syncLink_;
    std::unique_ptr<chartinstall::ChartLoaderWindow> window_;
    // The import error report a load asks through, over the loader window.
    std::unique_ptr<manualupdate::TFormCCErrorReport> errorReport_;
    QTimer volumeTimer_;
    std::set<std::string> volumes_;
    bool offering_ = false;
    int32_t shownScheme_ = -1;  // the main window's scheme the window shows (0 day, 1 dusk, 2 night; -1 none yet)
    int seconds_ = 0;
};

}  // namespace pelvo3
