#pragma once

// Waiting for a chart view to have drawn what was asked of it. A scene swap
// alone does not say that: the swap seen may be an older request's while a
// newer one is still waiting for the drawing thread.

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "chart/view/map_view.h"

namespace testsupport {

// True once the view has shown a scene and no pass is asked for or running,
// nor the one the view draws by itself after drawing stand-in bands, still
// so after one more `pump` (which runs between the checks: a program's
// event loop delivers the changes that ask for passes).
template <class Pump>
bool WaitForChartIdle(chart::view::MapView& view, Pump&& pump, int milliseconds = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    auto idle = [&view] {
        return view.Renderer().SwapCount() >= 1 && view.Renderer().IsIdle() && !view.Renderer().RefreshDue();
    };
    while (std::chrono::steady_clock::now() < end) {
        pump();
        if (idle()) {
            pump();
            if (idle()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return false;
}

// The same in a program: the pump is the program's event loop.
inline bool WaitForChartIdle(chart::view::MapView& view, int milliseconds = 20000) {
    return WaitForChartIdle(view, [] { QCoreApplication::processEvents(); }, milliseconds);
}

}  // namespace testsupport
