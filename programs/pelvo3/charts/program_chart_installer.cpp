#include "programs/pelvo3/charts/program_chart_installer.h"

#include <QMessageBox>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

#include "aio/aio_view_layer.h"
#include "aio/ui/aio_notice_window.h"
#include "bridge/sync_manager.h"

#include "chart/manager/map_manager.h"
#include "chartinstall/kernel_media.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "mainwindow/message_panel.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_keeper.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/win/registry.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/globals.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace fs = std::filesystem;

// The scheme's 20 interface colours in the places of the chart manager's
// window colour table: text everywhere, 15 and 19 window, 7 and 18 button
// face, 8 and 17 the text colour (the selection stands out inverted).
std::vector<uint32_t> ProgramChartInstaller::FolderListColours(const mainwindow::WindowColours& w) {
    std::vector<uint32_t> colours(20, w.windowText);
    colours[15] = colours[19] = w.window;
    colours[7] = colours[18] = w.buttonFace;
    return colours;
}

// The chart loader's view of the synchronisation peer.
class ProgramChartInstaller::SyncAdapter : public chartinstall::SyncLink {
public:
    explicit SyncAdapter(bridge::SyncManager& sync) : sync_(sync) {}
    bool IsConnected() const override { return sync_.IsConnected(); }
    bool IsLockedByChartLoader() const override { return sync_.IsLockedByChartLoader(); }
    bool IsLockedByService() const override { return sync_.IsLockedByService(); }
    bool ServiceMayLock() const override { return sync_.ServiceMayLock(); }
    void PostChartLoaderLock(bool lock) override { sync_.PostChartLoaderLock(lock); }
    void PostServiceMayLock(bool allowed) override { sync_.PostServiceMayLock(allowed); }

private:
    bridge::SyncManager& sync_;
};

ProgramChartInstaller::ProgramChartInstaller(ProgramContext& context) : context_(context) {
    context_.services.chartUpdates = this;
    context_.services.chartLoading = this;
    windowOpener_ = context_.services.windowOpeners.Add([this](const std::string& name) {
        return OpenWindow(QString::fromStdString(name));
    });
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kChartInstaller, "chart installer", [this] {
        // A load that ended may have installed a database: the chart-set list
        // is built again and lists it with the default mark, open.
        databasesChanged = [this] {
            if (CycleControl* cycles = context_.services.cycles) cycles->RequestChartSetList();
        };
        StartInProgram();
    });
    steps_.Join(steps.second, SecondOrder::kChartInstaller, "chart installer", [this] { SecondTick(); });
    steps_.Join(steps.hour, HourOrder::kChartInstaller, "chart installer", [this] { HourTick(); });
    steps_.Join(steps.stop, StopOrder::kChartInstaller, "chart installer", [this] { Stop(); });
    // New charts found by the update monitor are offered on the notice bar.
    offerUpdate = [this](const std::string& line1, const std::string& line2, std::function<void()> load) {
        PanelMessages* panel = context_.services.panelMessages;
        if (!panel) return;
        mainwindow::messagepanel::Notice notice;
        notice.line1 = line1;
        notice.line2 = line2;
        notice.kind = mainwindow::messagepanel::kNewCharts;
        notice.button1 = "Load Charts";
        notice.button2 = "Later";
        panel->ShowPanelMessage(notice, std::move(load));
    };
}

ProgramChartInstaller::~ProgramChartInstaller() {
    Stop();
    if (context_.services.chartUpdates == this) context_.services.chartUpdates = nullptr;
    if (context_.services.chartLoading == this) context_.services.chartLoading = nullptr;
}

void ProgramChartInstaller::Start(const fs::path& programFolder, QWidget* mainWindow,
                                  const std::function<void(const std::string&)>& splash) {
    if (window_) return;
    programFolder_ = programFolder;
    settings_.disableUpdateMonitor = context_.records.settingsFile.program.disable_chart_update_monitor;
    settings_.blockLoadPathUpdates = context_.records.settingsFile.program.block_load_path_updates;
    // The remembered folders come from the settings file, so the monitor
    // has something to scan after a restart.
    settings_.latestChartLoadPath = shell::latestChartLoadPath;
    settings_.latestAioLoadPath = shell::latestAioLoadPath;
    settings_.chartCopyPath = shell::chartCopyPath;
    window_ = std::make_unique<chartinstall::ChartLoaderWindow>(&settings_, mainWindow);
    window_->setWindowFlag(Qt::Window);
    // At the main window's lower edge, from the left of its chart: the
    // loader's own place, which the rule for other windows leaves alone.
    window_->setProperty(mainwindow::kDocksItselfProperty, true);
    if (auto* main = dynamic_cast<mainwindow::MainWindow*>(mainWindow))
        window_->dockAt = [main](int height) {
            const QRect frame = main->geometry();
            return QPoint(main->ChartArea().mapToGlobal(QPoint(0, 0)).x(), frame.top() + frame.height() - height);
        };
    chartinstall::ChartLoader& loader = window_->Loader();
    loader.SetDisplayLink(this);
    errorReport_ = std::make_unique<manualupdate::TFormCCErrorReport>(window_.get());
    window_->importErrorHook = [this](const std::string& report) {
        // Over the loader window, whose progress it interrupts.
        errorReport_->move(window_->geometry().center() - errorReport_->rect().center());
        return errorReport_->Ask(report);
    };
    window_->chartCatalogueVisibleHook = [this](bool visible) {
        if (context_.windows)
            visible ? context_.windows->Show(mainwindow::windowname::kChartCatalogue)
                    : context_.windows->Hide(mainwindow::windowname::kChartCatalogue);
    };
    // The synchronisation peer reaches the program at its socket in the
    // user's runtime folder; without one the loader works alone.
    sync_ = std::make_unique<bridge::SyncManager>();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && sync_->Open((runtime + "/pelvo3-ordsync.sock").toStdString())) {
        syncLink_ = std::make_unique<SyncAdapter>(*sync_);
        loader.SetSyncLink(syncLink_.get());
        sync_->notify = [this](int code) {
            if (window_) window_->Loader().OnSyncState(code);
        };
    }
    chartinstall::LoaderStart start;
    start.programFolder = programFolder.string();
    // The kernel's verifier and converter, whose files and logs an import uses.
    const win::Registry registry(programFolder / win::Registry::kFileName);
    start.kernelPrograms.verifier =
        registry.ReadString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3", "Verifier");
    start.kernelPrograms.converter =
        registry.ReadString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3", "Converter");
    start.splash = splash;
    start.makeAdmin = [] { return std::make_unique<chartinstall::KernelMediaAdmin>(); };
    loader.InitComponents(start);
    // An import outside a load (no loading thread) asks through it too.
    if (s63loader::S57Importer* importer = loader.Importer()) importer->errorReport = errorReport_.get();
    window_->ApplyFolderListFonts();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) volumes_.insert(volume.rootPath().toStdString());
    volumeTimer_.setInterval(5000);
    QObject::connect(&volumeTimer_, &QTimer::timeout, [this] { PollVolumes(); });
    volumeTimer_.start();
}

chartinstall::ChartLoader* ProgramChartInstaller::Loader() const { return window_ ? &window_->Loader() : nullptr; }

void ProgramChartInstaller::StartInProgram() {
    Start(win::ProgramFolder(), context_.mainWindow, [this](const std::string& text) {
        if (CycleControl* cycles = context_.services.cycles) cycles->ShowStartText(text);
    });
}

chartinstall::ChartLoader* ProgramChartInstaller::StartedLoader() {
    StartInProgram();
    return Loader();
}

bool ProgramChartInstaller::LoaderWindowShown() const { return window_ && window_->isVisible(); }

void ProgramChartInstaller::Stop() {
    volumeTimer_.stop();
    // The settings are saved after the installer stopped: the last load's folders go with them.
    if (window_) KeepSettings();
    if (window_) window_->hide();
    if (window_ && window_->Loader().Importer()) window_->Loader().Importer()->errorReport = nullptr;
    errorReport_.reset();
    window_.reset();
    syncLink_.reset();
    if (sync_) sync_->Close();
    sync_.reset();
}

bool ProgramChartInstaller::OpenWindow(const QString& name) {
    if (name != "chartloader" || !window_) return false;
    window_->show();
    window_->raise();
    return true;
}

void ProgramChartInstaller::SecondTick() {
    if (!window_) return;
    window_->Loader().SyncTick();
    if (sync_) sync_->Tick();
    KeepSettings();
    // The loader follows the main window's day, dusk or night scheme.
    const int windowScheme = std::clamp<int>(shell::colourScheme, 0, 2);
    if (context_.chartManager && windowScheme != shownScheme_) {
        shownScheme_ = windowScheme;
        // With the monitor's calibrated table of the scheme (the chart's day,
        // dusk or night palette) the lists take the system colours of the
        // chart manager's table, else the scheme's own.
        const int32_t palette = windowScheme == 0 ? 0 : windowScheme == 1 ? 3 : 4;
        std::vector<uint32_t> colours;
        if (!context_.chartManager->GetWindowColourTable(palette, &colours, true))
            colours = FolderListColours(mainwindow::MakeWindowColours(windowScheme));
        window_->SetColourScheme(windowScheme + 1, colours);
    }
    // The notice of new charts is looked for every ten seconds.
    if (++seconds_ % 10 == 0) TenSecondTick();
}

void ProgramChartInstaller::KeepSettings() {
    // The loader's check boxes and load folders go into what the settings
    // file saves; the chart copy folder is the settings' own.
    context_.records.settingsFile.program.disable_chart_update_monitor = settings_.disableUpdateMonitor;
    settings_.blockLoadPathUpdates = context_.records.settingsFile.program.block_load_path_updates;
    shell::latestChartLoadPath = settings_.latestChartLoadPath;
    shell::latestAioLoadPath = settings_.latestAioLoadPath;
    settings_.chartCopyPath = shell::chartCopyPath;
}

void ProgramChartInstaller::HourTick() {
    if (window_) window_->Loader().StartUpdateMonitor(settings_.latestChartLoadPath, settings_.latestAioLoadPath);
}

void ProgramChartInstaller::TenSecondTick() {
    if (!window_ || offering_ || !window_->Loader().HasPendingUpdate()) return;
    const chartinstall::MonitorResult found = window_->Loader().TakePendingUpdate();
    const QString what = QString::fromStdString(found.statusText);
    const QString where = QString::fromStdString(found.detailText);
    const QString found1 = where.isEmpty() ? QString("%1 found.").arg(what) : QString("%1 found for %2.").arg(what, where);
    const QString found2 = QString("Load charts to %1 now?").arg(where.isEmpty() ? "the chart database" : where);
    if (offerUpdate) {
        offerUpdate(found1.toStdString(), found2.toStdString(), [this, found] {
            if (window_) window_->Loader().LoadFromMonitor(found.chartPath, found.aioPath);
        });
        return;
    }
    const QString text = found1 + "\n" + found2;
    auto* box = new QMessageBox(QMessageBox::Information, "Chart update", text, QMessageBox::NoButton,
                                window_->parentWidget());
    QPushButton* load = box->addButton("Load Charts", QMessageBox::AcceptRole);
    box->addButton("Later", QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    offering_ = true;
    QObject::connect(box, &QMessageBox::finished, [this, box, load, found](int) {
        offering_ = false;
        if (box->clickedButton() == load && window_) window_->Loader().LoadFromMonitor(found.chartPath, found.aioPath);
    });
    box->open();
}

std::string ProgramChartInstaller::Moved(const std::string& path, const std::string& root) const {
    if (path.empty()) return {};
    // The folder's place on its own volume, found again below the new root.
    const QStorageInfo old(QString::fromStdString(path));
    const fs::path oldRoot = old.isValid() ? fs::path(old.rootPath().toStdString()) : fs::path("/");
    const fs::path relative = fs::path(path).lexically_relative(oldRoot);
    return (fs::path(root) / relative).lexically_normal().string();
}

void ProgramChartInstaller::VolumeArrived(const std::string& root) {
    if (!window_) return;
    window_->Loader().StartUpdateMonitor(Moved(settings_.latestChartLoadPath, root),
                                         Moved(settings_.latestAioLoadPath, root));
}

bool ProgramChartInstaller::DeleteDatabaseCell(const std::string& database, const std::string& cell,
                                               std::string* why) {
    if (!window_) {
        if (why) *why = "the chart loader is not running";
        return false;
    }
    if (window_->Loader().Flags().busy) {
        if (why) *why = "the chart loader is busy; try again when it has finished";
        return false;
    }
    window_->Loader().DeleteDatabaseCell(database, cell);
    return true;
}

void ProgramChartInstaller::PollVolumes() {
    std::set<std::string> now;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) now.insert(volume.rootPath().toStdString());
    VolumesNow(std::move(now));
}

void ProgramChartInstaller::VolumesNow(std::set<std::string> now) {
    for (const std::string& root : now)
        if (!volumes_.count(root)) VolumeArrived(root);
    const bool changed = now != volumes_;
    volumes_ = std::move(now);
    if (changed && volumesChanged) volumesChanged();
}

bool ProgramChartInstaller::ReleaseChartDatabase(const std::string& name) {
    if (name == "AIO") {
        AioDatabase* aio = context_.services.aio;
        return aio && aio->ReleaseDatabase();
    }
    chart::manager::MapManager* manager = context_.chartManager;
    if (!manager || !manager->HasBase(name)) return false;
    if (ChartSetList* list = context_.services.chartSets) list->DisableList();
    // 0: the database was not there to close (nothing to give back later).
    // The list is not rebuilt here: a rebuild opens every marked set again,
    // the one being replaced among them.
    return manager->RemoveBase(name) > 0;
}

void ProgramChartInstaller::ReopenChartDatabase(const std::string& name) {
    chart::manager::MapManager* manager = context_.chartManager;
    bool shown = false;
    if (name == "AIO") {
        if (AioDatabase* aio = context_.services.aio) aio->ReopenDatabase();
        // The overlay's supplementary product 80 as the mariner left it:
        // CAES first, else the UKHO set.
        if (manager) {
            const win::IniFile products(programFolder_ / "Supplementary.ini");
            for (const char* base : {"CAES", "(S63-GB)"}) {
                const int value = products.ReadInteger(base, "80", -1);
                if (value == -1) continue;
                manager->SetSupplementaryProduct(base, 80, value != 0, false);
                if (value != 0) {
                    shown = true;
                    break;
                }
            }
        }
    } else if (manager && !name.empty()) {
        if (ChartSetList* list = context_.services.chartSets) list->DisableList();
        shown = manager->AddBase(name) != 0;
    }
    if (ChartSetList* list = context_.services.chartSets) list->RebuildChartSetList(shown);
    if (shown && context_.mainView) context_.mainView->Redraw();
}

void ProgramChartInstaller::HideChartDialogs() {
    if (context_.windows) {
        namespace wn = mainwindow::windowname;
        for (const char* name : {wn::kChartCatalogue, wn::kObjectInspector, wn::kSupplementary, wn::kLegend,
                                 wn::kObjectInfo, wn::kTideInfo, wn::kReport})
            context_.windows->Hide(name);
    }
    if (AioDatabase* aio = context_.services.aio) aio->HideInspector();
}

bool ProgramChartInstaller::IsDatabaseOpen(const std::string& name) const {
    if (name == "AIO") {
        const AioDatabase* aio = context_.services.aio;
        return aio && aio->OverlayOn();
    }
    return context_.chartManager && context_.chartManager->HasBase(name);
}

}  // namespace pelvo3
