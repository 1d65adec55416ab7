#pragma once

// A chart view over the demo chart set, set up the way the chart manager
// attaches one: library, database, presentations, palette, thread, initial
// values.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "chart/view/map_view.h"
#include "chart/view/object_search.h"
#include "platform/win/program_folder.h"
#include "support/demo_database.h"
#include "support/demo_view.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

namespace viewtest {

class FakeWindow : public chart::view::MapViewWindow {
public:
    FakeWindow(int w, int h) : width(w), height(h) {}
    chart::view::ClientRect GetClientRect() const override {
        return chart::view::ClientRect{0, 0, width.load(), height.load()};
    }
    chart::view::ClientRect GetCoveredMargins() const override { return margins; }
    std::atomic<int> width;
    std::atomic<int> height;
    chart::view::ClientRect margins{};
};

// Waits until the condition holds or the time runs out (generous: a loaded
// machine or a sanitizer build draws and checks many times slower).
template <class F>
bool WaitFor(F&& condition, int milliseconds = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// Waits until the view has shown a scene and no pass is pending.
inline bool WaitUntilSettled(chart::view::MapView& view) {
    return testsupport::WaitForChartIdle(
        view, [] {}, 30000);
}

inline GeoPoint DegPoint(double latDeg, double lonDeg) { return GeoPoint{deg2nrm(lonDeg), deg2nrm(latDeg)}; }

// The demo chart set (or another generated set: its root and its number of
// cells) imported into a database of a temporary chart area.
class DemoDatabase {
public:
    bool Open(std::string* why, const std::filesystem::path& root = PELVO_DEMO_ENC_ROOT, uint32_t cells = 2) {
        if (!std::filesystem::exists(root / "CATALOG.031")) {
            *why = "exchange set not built: " + root.string();
            return false;
        }
        // A chart manager opened on it writes its palette files here, not into the current folder.
        win::SetProgramFolder(dir_.path());
        uint32_t imported = 0;
        *why = testsupport::ImportDemoDatabase(dir_.path(), "Demo", root, &db, &imported);
        return why->empty() && imported == cells;
    }
    ~DemoDatabase() {
        chartkernel::SetChartArea("");
        win::SetProgramFolder({});
    }

    testsupport::TempDir dir_;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
};

// Attaches a view: library, database, presentation, palette, thread and
// initial values, then ends the opening update (one pass).
inline void AttachView(chart::view::MapView& view, chartkernel::IGeoDatabase* db,
                       const chart::manager::TMapViewInitialValues& values, int scheme = 0) {
    ASSERT_EQ(testsupport::AttachDemoView(view, db, values, scheme), "");
}

// Class codes of the objects a pick at the point found, in order; their
// references in *refs when asked.
inline std::vector<int32_t> PickClasses(chart::view::MapView& view, const GeoPoint& at,
                                        std::vector<chart::dangers::goGUID>* refs = nullptr) {
    chartkernel::Variant picked;
    std::vector<int32_t> classes;
    if (!view.Search().PickObjects(at, 10, &picked)) return classes;
    std::vector<chart::dangers::goGUID> found;
    EXPECT_TRUE(chart::view::ObjectReferencesFromBytes(&picked, &found));
    for (const chart::dangers::goGUID& r : found) {
        chartkernel::ComPtr<chartkernel::IGeoObject> object;
        int32_t code = -1;
        if (r.database && r.database->GetObject(r.guid, object.Put()) >= 0 && object) object->GetClass(&code);
        classes.push_back(code);
    }
    if (refs) *refs = std::move(found);
    return classes;
}

inline chart::manager::TMapViewInitialValues DemoValues(double scale = 20000) {
    chart::manager::TMapViewInitialValues v;
    v.centreLat = deg2nrm(58.0 + 54.0 / 60.0);
    v.centreLon = deg2nrm(10.0 + 40.0 / 60.0);
    v.scale = scale;
    v.displayFlagC = 1;  // north arrow
    return v;
}

}  // namespace viewtest
