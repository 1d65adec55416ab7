#include "chart/manager/scene_drawing.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QWindow>

#include "platform/chartkernel/render/large_image.h"

namespace chart::manager {

namespace {

QSize PrimaryScreenSize() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

QRgb ColourOf(uint32_t colorref) {
    return qRgb(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

}  // namespace

std::unique_ptr<QImage> CreateSceneBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, uint8_t** bits,
                                          int32_t deviceBitsPerPixel, const chartkernel::PaletteHandle& palette) {
    if (bits) *bits = nullptr;
    if (width == 0 || height == 0) {
        const QSize screen = PrimaryScreenSize();
        if (width == 0) width = screen.width();
        if (height == 0) height = screen.height();
    }
    if (width <= 0 || height <= 0) return nullptr;

    QImage::Format format = deviceBitsPerPixel > 15 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB16;
    bool handOutBits = false;
    if (bitsPerPixel == 8) {
        format = QImage::Format_Indexed8;
    } else if (deviceBitsPerPixel > 15) {
        switch (bitsPerPixel) {
            case 32:
                format = QImage::Format_ARGB32_Premultiplied;
                handOutBits = true;
                break;
            case 24:
                format = QImage::Format_RGB888;
                handOutBits = true;
                break;
            case 16:
                format = QImage::Format_RGB16;
                handOutBits = true;
                break;
            default: break;
        }
    }
    auto image = std::make_unique<QImage>(chartkernel::LargeImage(width, height, format));
    if (image->isNull()) return nullptr;
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> table(256);
        for (int i = 0; i < 256; ++i) {
            const bool fromPalette = palette && static_cast<size_t>(i) < palette->entries.size();
            table[i] = fromPalette ? ColourOf(palette->entries[static_cast<size_t>(i)]) : qRgb(i, i, i);
        }
        image->setColorTable(table);
    }
    if (handOutBits && bits) *bits = image->bits();
    return image;
}

namespace {

// A region's rectangles, in its bands.
std::vector<RegionRect> RectsOf(const QRegion& region) {
    std::vector<RegionRect> rects;
    rects.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect& r : region) rects.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return rects;
}

}  // namespace

std::vector<QPolygon> OutlinePolygons(const std::vector<RegionRect>& rects) {
    if (rects.empty()) return {};
    CRastrTool tool;
    if (!FillRastrToolFromRects(rects, &tool)) return {};
    int32_t outlines = 0, total = 0;
    const int32_t* counts = nullptr;
    const RastrPoint* points = nullptr;
    if (!tool.GetPolygons(&outlines, &counts, &points, &total) || outlines <= 0) return {};
    std::vector<QPolygon> polygons;
    polygons.reserve(static_cast<size_t>(outlines));
    int32_t at = 0;
    for (int32_t i = 0; i < outlines; ++i) {
        if (counts[i] < 0 || counts[i] > total - at) return {};
        QPolygon polygon;
        polygon.reserve(counts[i]);
        for (int32_t k = 0; k < counts[i]; ++k) polygon << QPoint(points[at + k].x, points[at + k].y);
        at += counts[i];
        polygons.push_back(std::move(polygon));
    }
    return polygons;
}

std::vector<QPolygon> OutlinePolygons(const QRegion& region) { return OutlinePolygons(RectsOf(region)); }

std::optional<QRegion> CreateOutlineRegion(const std::vector<RegionRect>& rects) {
    const std::vector<QPolygon> polygons = OutlinePolygons(rects);
    if (polygons.empty()) return std::nullopt;
    // Odd-even over all outlines: each outline toggles what it encloses.
    // Combined pairwise so that many small outlines do not make the
    // combining quadratic.
    std::vector<QRegion> parts;
    parts.reserve(polygons.size());
    for (const QPolygon& polygon : polygons) parts.emplace_back(polygon, Qt::OddEvenFill);
    while (parts.size() > 1) {
        size_t out = 0;
        for (size_t i = 0; i < parts.size(); i += 2)
            parts[out++] = i + 1 < parts.size() ? parts[i] ^ parts[i + 1] : parts[i];
        parts.resize(out);
    }
    return parts.front();
}

std::optional<QRegion> CreateOutlineRegion(const QRegion& region) { return CreateOutlineRegion(RectsOf(region)); }

UncoveredMargins FindUncoveredPointOfWindow(const QRect& client,
                                            const std::function<bool(int32_t x, int32_t y)>& isWindowAt) {
    if (!isWindowAt || client.width() <= 0 || client.height() <= 0) return {};
    const int32_t left = client.left();
    const int32_t top = client.top();
    const int32_t right = left + client.width();  // exclusive, as the client rectangle's right edge
    const int32_t bottom = top + client.height();
    const int32_t cx = left + client.width() / 2;
    const int32_t cy = top + client.height() / 2;
    const int64_t w = client.width();
    const int32_t k = static_cast<int32_t>((static_cast<int64_t>(client.height()) * 10 + w / 2) / w);
    const int32_t steps[4][2] = {{10, k}, {-10, k}, {-10, -k}, {10, -k}};
    auto inside = [&](int32_t x, int32_t y) { return x >= left && x < right && y >= top && y < bottom; };

    int32_t x = cx, y = cy;
    int step = 0;
    while (!isWindowAt(x, y)) {
        x += steps[step][0];
        y += steps[step][1];
        if (!inside(x, y)) {
            if (++step == 4) return {};
            x = cx;
            y = cy;
        }
    }

    // Bisections from the uncovered point towards each edge. Each margin is
    // the covered strip between the edge and the run's last uncovered pixel
    // (not the last probe, which may sit on a covered pixel or on the edge
    // outside the client area); the column searches run along the rightmost
    // uncovered pixel of the row.
    auto lowest = [](int32_t lo, int32_t hi, const std::function<bool(int32_t)>& hit) {
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (hit(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return hi;
    };
    auto highest = [](int32_t lo, int32_t hi, const std::function<bool(int32_t)>& hit) {
        while (lo < hi) {
            const int32_t mid = hi - (hi - lo) / 2;
            if (hit(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    const int32_t x0 = x, y0 = y;
    const int32_t first = lowest(left, x0, [&](int32_t px) { return isWindowAt(px, y0); });
    const int32_t last = highest(x0, right - 1, [&](int32_t px) { return isWindowAt(px, y0); });
    const int32_t topmost = lowest(top, y0, [&](int32_t py) { return isWindowAt(last, py); });
    const int32_t bottommost = highest(y0, bottom - 1, [&](int32_t py) { return isWindowAt(last, py); });
    return {first - left, topmost - top, right - (last + 1), bottom - (bottommost + 1)};
}

UncoveredMargins FindUncoveredPointOfWindow(QWindow* window) {
    if (!window) return {};
    return FindUncoveredPointOfWindow(window, QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

UncoveredMargins FindUncoveredPointOfWindow(QWindow* window, const QRect& clientOnScreen) {
    if (!window || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    // Probing asks the window system point by point; skip it while no other
    // window of the program lies over the area (the usual case, every tick).
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (std::none_of(windows.begin(), windows.end(), [&](const QWindow* w) {
            return w != window && w->isVisible() && w->frameGeometry().intersects(clientOnScreen);
        }))
        return {};
    // A window that stays over this one (a tool window or one of its
    // dialogs) covers it with its frame too, which the window system may
    // answer as this window's.
    QWindowList over;
    for (QWindow* w : windows)
        if (w != window && w->isVisible() && w->frameGeometry().intersects(clientOnScreen) &&
            (w->transientParent() == window || w->flags().testFlag(Qt::Tool) ||
             w->flags().testFlag(Qt::WindowStaysOnTopHint)))
            over.push_back(w);
    return FindUncoveredPointOfWindow(clientOnScreen, [window, &over](int32_t x, int32_t y) {
        const QPoint at(x, y);
        if (QGuiApplication::topLevelAt(at) != window) return false;
        return std::none_of(over.begin(), over.end(), [&at](const QWindow* w) { return w->frameGeometry().contains(at); });
    });
}

}  // namespace chart::manager
