#pragma once

// The panel a chart view draws for: its client rectangle and the margins
// other windows cover, and the kernel's centred device rectangle of it.

#include <cstdint>

namespace chart::view {

// Client rectangle in window pixels, y down.
struct ClientRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

class MapViewWindow {
public:
    virtual ~MapViewWindow() = default;
    virtual ClientRect GetClientRect() const = 0;
    // Margins {left, top, right, bottom} that other windows cover; none by default.
    virtual ClientRect GetCoveredMargins() const { return {}; }
    // Asks the window to repaint soon (any thread).
    virtual void RequestRepaint() {}
};

// Client rectangle to the kernel's device coordinates: half width
// h = (right - left + 1) / 2, half height v = (bottom - top) / 2 (towards
// zero); centred = {left - h, v - bottom, right - h, v - top}.
void CentredClientRect(const ClientRect& client, ClientRect* centred, int32_t* halfWidth, int32_t* halfHeight);

}  // namespace chart::view
