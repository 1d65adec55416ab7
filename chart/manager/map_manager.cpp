// Life cycle of the chart manager and its log lines.
#include "chart/manager/map_manager.h"

#include <exception>
#include <stdexcept>

#include "chart/manager/debug_output.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/update_list_cache.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"

namespace chart::manager {

namespace ck = chartkernel;

void TMapGeoDatabase::ReleaseKernelObjects() {
    if (updateListCache) {
        updateListCache->Clear();
        updateListCache.reset();
    }
    if (manualUpdate) {
        // The kernel detaches on a null database or, where it refuses one,
        // through its own detach.
        if (chartkernel::FAILED(manualUpdate->Attach(nullptr, 0))) manualUpdate->Detach();
        manualUpdate.Reset();
    }
    secondary.Reset();
    database.Reset();
    rawDatabase.Reset();
    companion.Reset();
}

MapManager::MapManager() = default;

MapManager::~MapManager() { UnInit(); }

void MapManager::Log(const std::string& text, int32_t value) {
    if (callback) callback(0, value, nullptr, 0, text.c_str());
    DebugOutput(text);
}

void MapManager::Progress(const std::string& text) {
    if (callback) callback(1, 0, nullptr, 0, text.c_str());
}

int32_t MapManager::Init(const std::string& startDatabase) {
    Log("<MapManager::Init> Starting");
    try {
        cRoutesDatabaseName_ = win::IniFile(win::ProgramPath("\\CRoutes.ini")).ReadString("Config", "use_database", "");
        if (!startDatabase.empty() && AddBase(startDatabase) == 0) throw std::runtime_error("start database");
        LoadSymbolizations();
        if (ck::FAILED(ck::CreateInstance(ck::CLSID_CMCLTides2, &tideHeight_)) || !tideHeight_)
            throw std::runtime_error("tide height calculator");
        if (ck::FAILED(ck::CreateInstance(ck::CLSID_CMCLTides2, &tideStream_)) || !tideStream_)
            throw std::runtime_error("tidal stream calculator");
        initialised_ = true;
    } catch (const std::exception&) {
        Log("<MapManager::Init> Exception, starting Uninit.");
        UnInit();
        return 0;
    }
    Log("<MapManager::Init> Completed successfully");
    return 1;
}

void MapManager::UnInit() {
    Log("<MapManager::UnInit> Starting");
    initialised_ = false;
    views_.clear();
    tidePorts_.clear();
    piracy_.clear();
    piracyDatabases_.clear();
    {
        std::lock_guard lock(updateListMutex_);
        updateLists_.clear();
    }
    for (TMapGeoDatabase& record : databases_) record.ReleaseKernelObjects();
    databases_.clear();
    ReleaseSymbolizations();
    presentationLibrary_.Reset();
    tideHeight_.Reset();
    tideStream_.Reset();
    Log("<MapManager::UnInit> Completed");
}

void MapManager::ReleaseSymbolizations() {
    for (TMapSymbolization& s : symbolizations_) {
        s.presentation.Reset();
        s.palette.reset();
    }
    symbolizations_.clear();
}

bool MapManager::EnsurePresentationLibrary() {
    if (presentationLibrary_) return true;
    return ck::SUCCEEDED(ck::CreateInstance(ck::CLSID_PresentationLibrary, &presentationLibrary_)) &&
           presentationLibrary_;
}

MapViewLink* MapManager::MainView() const {
    for (MapViewLink* v : views_)
        if (v && v->ViewId() == 27) return v;
    return nullptr;
}

}  // namespace chart::manager
