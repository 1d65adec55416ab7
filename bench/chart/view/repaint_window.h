#pragma once
// The chart view's window for the benches that wait for pictures: it wakes the
// waiting main thread when the view asks for a repaint (after each swap), so
// that no polling takes processor time from the drawing.

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "chart/view/map_view.h"

namespace benchview {

class RepaintWindow : public chart::view::MapViewWindow {
public:
    explicit RepaintWindow(int width = 1280, int height = 1024) : width_(width), height_(height) {}
    chart::view::ClientRect GetClientRect() const override { return chart::view::ClientRect{0, 0, width_, height_}; }
    void RequestRepaint() override {
        {
            std::lock_guard lock(mutex);
            ++repaints;
        }
        wake.notify_all();
    }
    std::mutex mutex;
    std::condition_variable wake;
    uint64_t repaints = 0;

private:
    int width_;
    int height_;
};

}  // namespace benchview
