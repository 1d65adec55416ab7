#pragma once
// What a chart view draws with: the off-screen scene (a 32-bit image with the
// view parameters it was drawn for and its display list), the drawing
// queries of one pass filed by database identifier. The view's background
// workers run on the platform's worker thread (win::WorkerThread).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chart::manager {

struct SceneParameters {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t scale = 0;
    double rotation = 0.0;
    int32_t pixelDensity = 0;
    chartkernel::PaletteHandle palette;
    int32_t databaseCount = 0;
    friend bool operator==(const SceneParameters&, const SceneParameters&) = default;
};

class Scene {
public:
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kReady = 1;
    static constexpr int32_t kPrepared = 3;
    static constexpr uint32_t kStale = 0x80000000u;

    Scene() = default;
    ~Scene() { Free(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Free();
    bool IsCurrent(int32_t width, int32_t height, const SceneParameters& p) const;
    // The image to draw into (null below 4 x 4 pixels); mustDraw false when
    // the scene is still current for the request.
    QImage* Prepare(int32_t width, int32_t height, const SceneParameters& p, bool* mustDraw);
    // Exchanges every field; this scene becomes ready.
    void Swap(Scene& other);
    void MarkStale() { state |= static_cast<int32_t>(kStale); }

    std::unique_ptr<QImage> image;
    int32_t width = 0;
    int32_t height = 0;
    SceneParameters parameters;
    int32_t state = kEmpty;
    chartkernel::ComPtr<chartkernel::IDisplayList> displayList;
    chartkernel::ComPtr<chartkernel::IUnknown> drawResult;
    int32_t viewData[4] = {0, 0, 0, 0};
};

// The drawing queries filed under one database identifier: the
// presentation topic the database reports, so that the databases one
// presentation draws share an entry and keep their queries' order.
struct TMapViewQueryEntry {
    chartkernel::GUID id{};
    std::vector<chartkernel::ComPtr<chartkernel::IGeoDatabaseQuery>> queries;
    // Closes and releases every query; a query that refuses to close stays.
    void ReleaseQueries();
};

class TMapViewQueries {
public:
    // Files the query under the identifier its database reports; a query
    // whose database or identifier cannot be had is dropped.
    void AddQuery(chartkernel::ComPtr<chartkernel::IGeoDatabaseQuery> query);
    // Appended to the entry of that identifier (a new entry at the end).
    void AddQueryForDatabase(const chartkernel::GUID& id, chartkernel::ComPtr<chartkernel::IGeoDatabaseQuery> query);
    void Clear(bool release);
    const std::vector<std::unique_ptr<TMapViewQueryEntry>>& Entries() const { return entries_; }

private:
    std::vector<std::unique_ptr<TMapViewQueryEntry>> entries_;
};

}  // namespace chart::manager
