#include "programs/pelvo3/program_settings_pages.h"

#include <QDateTime>
#include <QFileDialog>

#include "mainwindow/commands/chart_settings_page.h"
#include "mainwindow/commands/settings_pages.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/program_context.h"
#include "display/map_config.h"
#include "display/map_configs.h"
#include "programs/pelvo3/program_display.h"
#include "programs/pelvo3/program_network.h"
#include "programs/pelvo3/program_setup_page.h"
#include "programs/pelvo3/program_target_page.h"
#include "programs/pelvo3/program_user_objects.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "userobjects/object_copy.h"

namespace {

SafetyValues FromSettings(const SettingsRecord& s) {
    SafetyValues v;
    v.safetyContour = s.safety;
    v.safetyDepth = s.safetyDepth;
    v.lookAheadIndex = s.safeFwd;
    v.sectorIndex = s.safeSector;
    v.boatVectorIndex = s.boatVector;
    v.wheelOver = s.wolDist;
    v.checkNonEnc = s.agWorld != 0;
    v.autoDangers = s.autoSafeHaz != 0;
    v.waypointAlarm = s.alarmWp != 0;
    v.autoActivate = s.rtActivate != 0;
    return v;
}

void ToSettings(const SafetyValues& v, SettingsRecord& s) {
    s.safety = static_cast<int16_t>(v.safetyContour);
    s.safetyDepth = static_cast<int16_t>(v.safetyDepth);
    s.safeFwd = static_cast<int16_t>(v.lookAheadIndex);
    s.safeFwdValue = static_cast<int16_t>(safetysettings::LookAheadAt(v.lookAheadIndex).seconds);
    s.safeSector = static_cast<int16_t>(v.sectorIndex);
    s.boatVector = static_cast<int16_t>(v.boatVectorIndex);
    s.boatVectorMinutes = static_cast<int16_t>(safetysettings::BoatVectorAt(v.boatVectorIndex));
    s.wolDist = static_cast<int16_t>(v.wheelOver);
    s.agWorld = v.checkNonEnc ? 1 : 0;
    s.autoSafeHaz = v.autoDangers ? 1 : 0;
    s.alarmWp = v.waypointAlarm ? 1 : 0;
    s.rtActivate = v.autoActivate ? 1 : 0;
}

}  // namespace

ProgramSettingsPages::ProgramSettingsPages(ProgramContext& context, ProgramNetwork& network)
    : context_(context), network_(network) {}

ProgramSettingsPages::~ProgramSettingsPages() { Stop(); }

void ProgramSettingsPages::Start(const std::filesystem::path& programFolder) {
    folder_ = programFolder;
    ApplyRestoredLostRange(context_);
    if (!context_.windows || registered_) return;
    registered_ = context_.windows->Register(kWindowName, [this] {
        auto pages = std::make_unique<SettingsPages>();
        pages->setWindowTitle("Settings");
        pages->resize(640, 420);
        SettingsRecord& settings = context_.records.settings;
        datatransfer::StationNames stations;
        stations.secondAddress = network_.StationAddress(0);
        stations.thirdAddress = network_.StationAddress(1);
        stations.secondName = exportId;
        stations.thirdName = exportId2;
        pages->SetStations(stations);
        pages->draughtDm = settings.draught;
        pages->ShowSafety(FromSettings(settings));
        pages->safetyChanged = [this](const SafetyValues& v) { ToSettings(v, context_.records.settings); };
        pages->tools = [this] {
            datatransfer::PanelInput in;
            in.activeRouteStored = context_.records.editedRoute && context_.records.editedRoute->routeId != 0;
            return in;
        };
        pages->execute = [this](const DataRequest& r) { Execute(r); };
        auto* targets = new TargetSettingsPage;
        targets->Show(TargetPageFromSettings(context_));
        targets->changed = [this](const TargetPageValues& v, TargetChoice choice) {
            ApplyTargetPage(context_, v, choice);
        };
        pages->addTab(targets, "Boat/TGT");
        auto* setup = new SetupPage;
        PrepareSetupPage(context_, *setup);
        setup->changed = [this](const SetupPageValues& v, SetupChoice choice) { ApplySetupPage(context_, v, choice); };
        setup->setupMenu = [this](SetupMenuEntry entry) {
            if (!OpenSetupMenuWindow(context_, entry, chartLoader) && notice) notice("Setup", "This window is not available here.");
        };
        setup->sensorStatus = [this](bool down) {
            if (!context_.windows) return;
            if (down)
                context_.windows->Show(windowname::kSensorStatus);
            else
                context_.windows->Hide(windowname::kSensorStatus);
        };
        pages->insertTab(0, setup, "Setup");
        if (ProgramDisplay* display = context_.display) {
            ChartConfigAccess access;
            access.getBool = [display](int id) { return display->Configs().Current().GetBool(id); };
            access.getInt = [display](int id) { return display->Configs().Current().GetInt(id); };
            access.getDouble = [display](int id) { return display->Configs().Current().GetDouble(id); };
            access.setBool = [display](int id, bool v) { display->Configs().Current().SetBool(id, v); };
            access.setInt = [display](int id, int v) { display->Configs().Current().SetInt(id, v); };
            access.setDouble = [display](int id, double v) { display->Configs().Current().SetDouble(id, v); };
            access.applied = [display] { display->ApplyChartDisplaySettings(); };
            access.routeRecheck = [this] {
                R_typ* route = context_.records.editedRoute;
                if (route && route->routeId != 0 && route->checkValue == 1) route->modified = 1;
            };
            pages->addTab(new ChartSettingsPage(std::move(access)), "Chart");
        }
        return pages;
    });
}

void ProgramSettingsPages::Stop() {
    if (registered_ && context_.windows) context_.windows->Unregister(kWindowName);
    registered_ = false;
}

bool ProgramSettingsPages::OpenWindow(const std::string& name) {
    if (name != "settings" || !context_.windows) return false;
    return context_.windows->Show(kWindowName);
}

bool ProgramSettingsPages::Execute(const DataRequest& r) {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (!store) return false;
    // An area is drawn on the chart, which this station does not offer yet:
    // the mariner is told rather than the whole store being taken.
    if ((r.selectionMask & 4) != 0) {
        if (notice) notice("Area", "Drawing a limited area on the chart is not available: untick \"Limited area\".");
        return false;
    }
    userobjects::CopyOptions o;
    o.bySelection = (r.selectionMask & 2) != 0;
    o.routes = r.kinds[datatransfer::kRoutes];
    o.tracks = r.kinds[datatransfer::kTracks];
    o.symbols = r.kinds[datatransfer::kSymbols];
    o.lines = r.kinds[datatransfer::kLines];
    userobjects::CopyContext c;
    c.copyFrom = r.copyFromDays * 86400;
    c.oldFormat = r.oldFormat;
    c.activeRoute = context_.records.editedRoute;
    c.primaryRouteId = context_.records.primaryRoute.routeId;
    c.secondaryRouteId = context_.records.secondaryRoute.routeId;
    const QString dataFolder = QString::fromStdString((folder_ / "Data").string());
    switch (r.function) {
        case datatransfer::kCopyOut: {
            const QString chosen = QFileDialog::getSaveFileName(nullptr, "to file", dataFolder, "DIDidazo data (*.zip)");
            if (chosen.isEmpty()) return false;
            c.file = datatransfer::CopyOutFileName(chosen.toStdString());
            o.exportMode = true;
            o.askOverwrite = true;
            break;
        }
        case datatransfer::kCopyIn: {
            const QString chosen = QFileDialog::getOpenFileName(nullptr, "from file", dataFolder,
                                                                "DIDidazo data (*.zip);;ZEROv text data (*.lst)");
            if (chosen.isEmpty()) return false;
            c.file = chosen.toStdString();
            break;
        }
        case datatransfer::kTransfer:
            c.file = folder_ / "Temp" / "TransferData.zip";
            o.exportMode = true;
            break;
        default:
            if (notice) notice("Delete", "Deleting works on a limited area drawn on the chart, which is not available.");
            return false;
    }
    c.showMessages = true;
    const userobjects::CopyResult result = userobjects::CopyUserObjects(*store, o, c);
    if (r.function == datatransfer::kTransfer) {
        if (!result.written) {
            if (notice) notice("Data transfer", "Nothing was written for the other station.");
            return false;
        }
        return network_.OpenDataTransfer(c.file, r.station);
    }
    return true;
}
