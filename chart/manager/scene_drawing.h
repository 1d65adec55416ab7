#pragma once
// Drawing helpers of the chart scenes: the off-screen image of a scene, a
// solid rectangle fill, a region made of the outline polygons of a banded
// rectangle list, and the part of a window's client area that other windows
// leave uncovered.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QRegion>

#include "chart/manager/rastr_tool.h"
#include "platform/chartkernel/render/render_interfaces.h"

class QPainter;
class QWindow;

namespace chart::manager {

// Image of width x height (0: the primary screen's width or height). Depth 8
// gives an indexed image whose colour table is the palette (entry i for index
// i; grey i where the palette has no entry); its pixels are not handed out.
// Depths 32, 24 and 16 give images of that depth with their pixel memory in
// *bits when the device has more than 15 bits per pixel; any other request
// an image in the device's own format (32 bits above 15, else 16). Null when
// the size is empty or the memory cannot be had.
std::unique_ptr<QImage> CreateSceneBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, uint8_t** bits,
                                          int32_t deviceBitsPerPixel = 32,
                                          const chartkernel::PaletteHandle& palette = {});

// The closed outline polygons of the rectangles (ordered in horizontal
// bands, top to bottom, left to right), each ending on its first point, a
// hole traced against its outer outline; empty when there are no
// rectangles or the outline tool refuses a run.
std::vector<QPolygon> OutlinePolygons(const std::vector<RegionRect>& rects);
std::vector<QPolygon> OutlinePolygons(const QRegion& region);

// The region made of the outline polygons of the rectangles (ordered in
// horizontal bands, top to bottom, left to right), filled odd-even. Empty
// when there are no rectangles, the outline tool refuses a run or yields no
// polygon.
std::optional<QRegion> CreateOutlineRegion(const std::vector<RegionRect>& rects);
std::optional<QRegion> CreateOutlineRegion(const QRegion& region);

// Margins in pixels from the client rectangle's edges to the run of
// uncovered positions found around the first uncovered point; all 0 when
// nothing was found.
struct UncoveredMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const UncoveredMargins&, const UncoveredMargins&) = default;
};
// clientOnScreen: the client rectangle in screen coordinates; isWindowAt:
// whether the window itself is what shows at a screen position.
UncoveredMargins FindUncoveredPointOfWindow(const QRect& clientOnScreen,
                                            const std::function<bool(int32_t x, int32_t y)>& isWindowAt);
// A top-level window against the other top-level windows of the program.
UncoveredMargins FindUncoveredPointOfWindow(QWindow* window);
// The part of a top-level window a child widget fills (clientOnScreen, in
// screen coordinates) against the program's other top-level windows.
UncoveredMargins FindUncoveredPointOfWindow(QWindow* window, const QRect& clientOnScreen);

}  // namespace chart::manager
