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

CThreadData::~CThreadData() {
    Stop();
    SetResults({}, {});
}

bool CThreadData::Start(void* view, WorkerFunction function) {
    if (started_ || !function) return false;
    running_ = true;
    try {
        thread_ = std::thread([this, view, function] { function(this, view); });
    } catch (const std::exception&) {
        running_ = false;
        return false;
    }
    started_ = true;
    return true;
}

bool CThreadData::Stop() {
    if (!thread_.joinable()) return false;
    running_ = false;
    Wake();
    thread_.join();
    return true;
}

void CThreadData::Wake() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    wake_.notify_all();
}

void CThreadData::SetInterval(int32_t ms) {
    interval_ = ms;
    Wake();
}

bool CThreadData::WaitForWork() {
    std::unique_lock lock(mutex_);
    const int32_t ms = interval_;
    auto ready = [this] { return signalled_ || !running_; };
    if (ms < 0)
        wake_.wait(lock, ready);
    else
        wake_.wait_for(lock, std::chrono::milliseconds(ms), ready);
    signalled_ = false;
    return running_;
}

void CThreadData::SetResults(ck::Variant result1, ck::Variant result2) {
    std::lock_guard lock(mutex_);
    result1_ = std::move(result1);
    result2_ = std::move(result2);
}

void CThreadData::TakeResults(ck::Variant* result1, ck::Variant* result2) {
    std::lock_guard lock(mutex_);
    if (result1) *result1 = std::move(result1_);
    if (result2) *result2 = std::move(result2_);
    result1_.Clear();
    result2_.Clear();
}

}  // namespace chart::manager
