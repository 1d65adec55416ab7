#include "chart/manager/view_scene.h"

#include <exception>
#include <chrono>

#include "chart/manager/scene_drawing.h"
#include "platform/chartkernel/kernel_factory.h"

namespace chart::manager {

namespace ck = chartkernel;

void Scene::Free() {
    drawResult.Reset();
    if (displayList) {
        displayList->Clear();
        displayList.Reset();
    }
    image.reset();
    width = height = 0;
    parameters = SceneParameters();
    state = kEmpty;
    for (int32_t& v : viewData) v = 0;
}

bool Scene::IsCurrent(int32_t w, int32_t h, const SceneParameters& p) const {
    return image && w == width && h == height && p == parameters && (static_cast<uint32_t>(state) & kStale) == 0;
}

QImage* Scene::Prepare(int32_t w, int32_t h, const SceneParameters& p, bool* mustDraw) {
    if (mustDraw) *mustDraw = true;
    if (w < 4 && h < 4) return nullptr;
    if (w <= 0 || h <= 0) return nullptr;
    if (image && (w != width || h != height)) image.reset();
    if (image && IsCurrent(w, h, p)) {
        if (mustDraw) *mustDraw = false;
    } else if (!image) {
        image = CreateSceneBitmap(w, h, 32, nullptr);
        if (!image) return nullptr;
    }
    width = w;
    height = h;
    parameters = p;
    state = kPrepared;
    drawResult.Reset();
    if (!displayList) ck::CreateInstance(ck::CLSID_DisplayList, &displayList);
    return image.get();
}

void Scene::Swap(Scene& other) {
    std::swap(image, other.image);
    std::swap(width, other.width);
    std::swap(height, other.height);
    std::swap(parameters, other.parameters);
    std::swap(state, other.state);
    std::swap(displayList, other.displayList);
    std::swap(drawResult, other.drawResult);
    std::swap(viewData, other.viewData);
    state = kReady;
}

void TMapViewQueryEntry::ReleaseQueries() {
    for (auto& q : queries) {
        if (!q) continue;
        try {
            q->Close();
            q.Reset();
        } catch (const std::exception&) {}
    }
}

void TMapViewQueries::AddQuery(ck::ComPtr<ck::IGeoDatabaseQuery> query) {
    if (!query) return;
    ck::ComPtr<ck::IGeoDatabase> db;
    ck::GUID id{};
    if (ck::FAILED(query->GetDatabase(db.Put())) || !db || ck::FAILED(db->GetTopic(&id))) return;
    AddQueryForDatabase(id, std::move(query));
}

void TMapViewQueries::AddQueryForDatabase(const ck::GUID& id, ck::ComPtr<ck::IGeoDatabaseQuery> query) {
    for (auto& entry : entries_)
        if (entry && entry->id == id) {
            entry->queries.push_back(std::move(query));
            return;
        }
    auto entry = std::make_unique<TMapViewQueryEntry>();
    entry->id = id;
    entry->queries.push_back(std::move(query));
    entries_.push_back(std::move(entry));
}

void TMapViewQueries::Clear(bool release) {
    for (auto& entry : entries_) {
        if (!entry) continue;
        if (release) entry->ReleaseQueries();
        entry.reset();
    }
    entries_.clear();
}

}  // namespace chart::manager
