#pragma once

// The main view over the two real exchange sets (skipped when the machine
// lacks them) for the chart view benchmarks: both cells imported once into
// a database of a temporary chart area, the view attached the way the chart
// manager attaches one, in a window whose size a benchmark chooses. A step
// is timed the way a mariner sees it: from the main thread's change of the
// view to the new scene in front, painted into the window.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "chart/view/map_view.h"
#include "tests/support/demo_view.h"
#include "tests/support/real_enc_database.h"

namespace benchview {

inline constexpr const char* kRealSets[] = {"US4MD81M", "US5MD1MC"};

// Processor time of the whole process (RUSAGE_SELF) or of the calling
// thread (RUSAGE_THREAD), in ms.
inline double ProcessMs(int who) {
    struct rusage u {};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// The other threads' processor time since it was made, per step (the
// drawing thread's pass): a step that takes much longer than that waited
// for a processor.
class OtherThreadsTime {
public:
    OtherThreadsTime() : process_(ProcessMs(RUSAGE_SELF)), thread_(ProcessMs(RUSAGE_THREAD)) {}
    double PerStepMs(int64_t steps) const {
        const double others = (ProcessMs(RUSAGE_SELF) - process_) - (ProcessMs(RUSAGE_THREAD) - thread_);
        return steps > 0 ? others / static_cast<double>(steps) : 0.0;
    }

private:
    double process_, thread_;
};

// A window of a chosen size that wakes a waiting bench when the view asks
// for a repaint (after each swap), so that no polling takes processor time
// from the drawing thread.
class SizedWindow : public chart::view::MapViewWindow {
public:
    chart::view::ClientRect GetClientRect() const override {
        return chart::view::ClientRect{0, 0, width.load(), height.load()};
    }
    void RequestRepaint() override {
        {
            std::lock_guard lock(mutex);
            ++repaints;
        }
        repainted.notify_all();
    }
    // Waits until `done` holds, woken by repaint requests.
    template <class Done>
    void WaitUntil(Done done) {
        std::unique_lock lock(mutex);
        while (!done()) repainted.wait_for(lock, std::chrono::milliseconds(1));
    }
    std::atomic<int> width{1280};
    std::atomic<int> height{1024};
    std::mutex mutex;
    std::condition_variable repainted;
    uint64_t repaints = 0;
};

// The GUI application text drawing needs (offscreen), made once per process.
inline void StartOffscreenApp() {
    static int argc = 1;
    static char name[] = "bench_chart_view";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

// A database in a temporary chart area (made before the view, gone after it).
struct TemporaryDatabase {
    QTemporaryDir dir;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> db;
};

// The main view in a window of a chosen size, stepped the way a mariner
// sees it: from the main thread's change of the view to the new scene in
// front, painted into the window.
struct SteppedView {
    ~SteppedView() {
        view.Renderer().StopBackgroundDraw();
        chartkernel::SetChartArea("");
    }

    // Waits until a scene after `swaps` is in front, then paints the window from it.
    void WaitForScene(uint64_t swaps) {
        window.WaitUntil([&] { return view.Renderer().SwapCount() != swaps; });
        if (windowImage.width() != window.width.load() || windowImage.height() != window.height.load())
            windowImage = QImage(window.width.load(), window.height.load(), QImage::Format_RGB32);
        QPainter painter(&windowImage);
        view.Renderer().Paint(&painter);
    }
    // The pass ends (hand-over to the danger checks) before the next step.
    void WaitForIdle() {
        window.WaitUntil([&] { return view.Renderer().IsIdle(); });
    }
    // Sets the view and answers the seconds until its scene is painted (a
    // view already there is moved to the next whole scale, so that it draws).
    double Step(double scale, GeoPoint centre) {
        double now = 0;
        int32_t lat = 0, lon = 0;
        view.GetView(&now, &lon, &lat, nullptr, nullptr);
        if (std::floor(now) == std::floor(scale) && lat == centre.lat && lon == centre.lon) scale += 1;
        const uint64_t swaps = view.Renderer().SwapCount();
        const auto start = std::chrono::steady_clock::now();
        view.SetView(scale, centre.lon, centre.lat, 0, 0);
        WaitForScene(swaps);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        WaitForIdle();
        return seconds;
    }
    void Resize(int w, int h) {
        if (window.width.load() == w && window.height.load() == h) return;
        window.width.store(w);
        window.height.store(h);
        const uint64_t swaps = view.Renderer().SwapCount();
        view.Redraw();
        WaitForScene(swaps);
        WaitForIdle();
    }
    // Shows the area whole and answers the scale it takes (the view is left there).
    double ShowArea(const GeoRect& area) {
        const uint64_t swaps = view.Renderer().SwapCount();
        view.ShowGeoArea(nrm2deg(area.south), nrm2deg(area.west), nrm2deg(area.north), nrm2deg(area.east), 1);
        WaitForScene(swaps);
        WaitForIdle();
        double scale = 0;
        view.GetView(&scale, nullptr, nullptr, nullptr, nullptr);
        return scale;
    }

    SizedWindow window;
    chart::view::MapView view;
    QImage windowImage;
};

struct RealView : TemporaryDatabase, SteppedView {
    RealView() {
        StartOffscreenApp();
        missing =
            testsupport::ImportRealEncSets(dir.path().toStdString(), "Real", {kRealSets[0], kRealSets[1]}, &db, &infos);
        if (!missing.empty()) return;
        if (view.Init(&window, chart::view::kMapViewMain) != 1) {
            missing = "view not initialised";
            return;
        }
        chart::manager::TMapViewInitialValues values;
        const GeoPoint centre = testsupport::RealEncCentre(infos[kRealSets[0]]);
        values.centreLat = centre.lat;
        values.centreLon = centre.lon;
        values.scale = infos[kRealSets[0]].compilationScale;
        missing = testsupport::AttachDemoView(view, db.Get(), values);
        if (missing.empty()) {
            WaitForScene(0);
            WaitForIdle();
        }
    }

    // The scale at which the set's cell fills the window (the view is left there).
    double FitScale(const char* set) { return ShowArea(infos[set].cover); }

    std::map<std::string, chartkernel::DataSetInfo> infos;
    std::string missing;
};

inline RealView& Real() {
    static RealView real;
    return real;
}

}  // namespace benchview
