// Attaching chart views to the manager and the calls that reach all views.
#include <exception>

#include "chart/manager/map_manager.h"

namespace chart::manager {

namespace ck = chartkernel;

int32_t MapManager::AddView(MapViewLink* view, const TMapViewInitialValues* values) {
    Log("<MapManager::AddView> Attaching MapView to MapManager");
    if (!view || InitializeView(view, values) != 0) {
        Log("<MapManager::AddView> InitializeView failed, view not attached.");
        return 0;
    }
    views_.push_back(view);
    Log("<MapManager::AddView> Completed successfully");
    return 1;
}

int32_t MapManager::InitializeView(MapViewLink* view, const TMapViewInitialValues* values) {
    if (!view) return 1;
    int step = 0;
    static const char* const kSteps[] = {"Lock or owner", "Put Presentation", "addDatabases", "Symbs2View",
                                         "StartBKDraw",   "putstate",         "PutDisplay"};
    bool updateOpen = false;
    bool drawing = false;
    try {
        step = 0;
        view->BeginUpdate();
        updateOpen = true;
        view->owner = this;
        step = 1;
        view->SetKernelObject(viewobject::kPresentationLibrary, presentationLibrary_.Get());
        step = 2;
        addDatabases(view);
        step = 3;
        Symbs2View(view, values);
        step = 4;
        view->SetOption(viewoption::kBackgroundDraw, 1);
        drawing = true;
        step = 5;
        view->ApplyInitialValues(values ? *values : view->DefaultInitialValues());
        step = 6;
        if (values) view->SetDisplayCategory(values->displayCategory);
    } catch (const std::exception&) {
        Log(std::string("<MapManager::InitializeView> Exception (") + kSteps[step] + ")");
        // A view that is not attached must not stay half set up: stop its
        // drawing thread, give back what it was handed and close the update.
        try {
            if (drawing) view->SetOption(viewoption::kBackgroundDraw, 0);
            view->ReleasePresentations();
            for (const TMapGeoDatabase& record : databases_) view->RemoveDatabase(record);
            view->SetKernelObject(viewobject::kPresentationLibrary, nullptr);
            view->owner = nullptr;
            view->managerInitialised = false;
            if (updateOpen) view->EndUpdate(true);
        } catch (const std::exception&) {}
        return 1;
    }
    view->limitedScale = limitedScale_;
    view->piracy = !piracyDatabases_.empty();
    view->managerInitialised = true;
    view->EndUpdate(false);
    return 0;
}

ck::HRESULT MapManager::addDatabases(MapViewLink* view) {
    if (!view) return ck::E_INVALIDARG;
    for (const TMapGeoDatabase& record : databases_) view->AddDatabase(record);
    view->limitedScale = limitedScale_;
    return ck::S_OK;
}

int32_t MapManager::RemoveView(int32_t viewId) {
    Log("<MapManager::RemoveView> Detaching MapView from MapManager");
    for (auto it = views_.begin(); it != views_.end(); ++it) {
        MapViewLink* view = *it;
        if (!view || view->ViewId() != viewId) continue;
        try {
            view->SetOption(viewoption::kBackgroundDraw, 0);
            view->SetOption(viewoption::kDangerWorker, 0);
        } catch (const std::exception&) {}
        views_.erase(it);
        Log("<MapManager::RemoveView> Completed successfully");
        return 1;
    }
    Log("<MapManager::RemoveView> MapView with specified ID not found, no views detached.");
    return 0;
}

void MapManager::RedrawViews() {
    for (MapViewLink* view : views_) {
        if (!view || !view->IsReady()) continue;
        try {
            view->BeginUpdate();
            view->EndUpdate(false);
        } catch (const std::exception&) {}
    }
}

int32_t MapManager::SelectObjectInViews(int32_t viewId, const char16_t* guidText, int32_t flag) {
    int32_t result = 0;
    for (MapViewLink* view : views_) {
        if (!view || (viewId != 0 && view->ViewId() != viewId) || !view->IsReady()) continue;
        try {
            result = view->SelectObject(guidText, flag, nullptr, 0);
        } catch (const std::exception&) { result = ck::E_FAIL; }
    }
    return result;
}

int32_t MapManager::CentreViewsOnDataset(int32_t viewId, const std::string& databaseName, const std::string& objectId) {
    int32_t result = 1;
    for (MapViewLink* view : views_) {
        if (!view || (viewId != 0 && view->ViewId() != viewId) || !view->IsReady()) continue;
        try {
            result = view->ShowObjectInDatabase(databaseName, objectId);
        } catch (const std::exception&) { result = 0; }
    }
    return result;
}

}  // namespace chart::manager
