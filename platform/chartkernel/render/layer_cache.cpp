#include "platform/chartkernel/render/layer_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include <QPainter>

#include "platform/chartkernel/render/large_image.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/scene_geometry.h"

namespace chartkernel {

namespace {

// A kept layer stays in use while the pixels it shows are this close to
// where the present projection puts them.
constexpr double kTolerance = 0.25;

// Moves an image's pixels by d in place; what comes in is transparent.
void shiftImage(QImage& image, const QPoint& d) {
    const int w = image.width(), h = image.height();
    const int bytes = 4;
    const int dx = d.x(), dy = d.y();
    const int keep = w - std::abs(dx);
    auto row = [&](int y) { return image.scanLine(y); };
    auto moveRow = [&](int y) {
        const int from = y - dy;
        uchar* dst = row(y);
        if (from < 0 || from >= h || keep <= 0) {
            std::memset(dst, 0, static_cast<size_t>(w * bytes));
            return;
        }
        const uchar* src = row(from);
        std::memmove(dst + std::max(dx, 0) * bytes, src + std::max(-dx, 0) * bytes, static_cast<size_t>(keep * bytes));
        if (dx > 0) std::memset(dst, 0, static_cast<size_t>(dx * bytes));
        if (dx < 0) std::memset(dst + keep * bytes, 0, static_cast<size_t>(-dx * bytes));
    };
    if (dy > 0)
        for (int y = h - 1; y >= 0; --y) moveRow(y);
    else
        for (int y = 0; y < h; ++y) moveRow(y);
}

}  // namespace

bool ChartLayerCache::changedCells(const std::vector<DrawnCell>& cells, const QPoint& offset,
                                   QRegion* changed) const {
    auto add = [changed](const QRectF& reach) {
        if (!reach.isEmpty()) *changed += reach.toAlignedRect().adjusted(-1, -1, 1, 1);
    };
    const std::vector<Cell>& painted = shown_.cells;
    std::unordered_map<uint64_t, size_t> before;
    before.reserve(painted.size());
    for (size_t i = 0; i < painted.size(); ++i)
        if (!before.emplace(painted[i].key, i).second) return false;
    std::vector<uint8_t> kept(painted.size(), 0);
    size_t last = 0;
    bool first = true;
    for (const DrawnCell& cell : cells) {
        const auto it = before.find(cell.key);
        if (it == before.end()) {
            add(cell.reach);
            continue;
        }
        const size_t i = it->second;
        // Twice in one pass, or out of the order they were painted in.
        if (kept[i] || (!first && i < last)) return false;
        kept[i] = 1;
        first = false;
        last = i;
        if (painted[i].look != cell.look) {
            add(cell.reach);
            add(painted[i].reach.translated(offset));
        }
    }
    for (size_t i = 0; i < painted.size(); ++i)
        if (!kept[i]) add(painted[i].reach.translated(offset));
    return true;
}

QRegion ChartLayerCache::Prepare(const Key& key, const TGeoProjectionInit& init, const std::vector<DrawnCell>& cells) {
    const QRegion whole(0, 0, key.width, key.height);
    std::vector<Cell> drawn;
    drawn.reserve(cells.size());
    for (const DrawnCell& cell : cells) drawn.push_back({cell.key, cell.look, cell.reach});
    Slot& s = shown_;
    auto fresh = [&] {
        if (s.layer.size() != QSize(key.width, key.height))
            s.layer = LargeImage(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
        // Painting the region answered clears it first.
        s.origin = QPoint();
        s.error = 0.0;
        s.key = key;
        s.init = init;
        s.cells = std::move(drawn);
        s.valid = true;
        return whole;
    };
    // A layer serves the pass when it is of its chart, settings, scheme,
    // scale and pixels.
    auto fits = [&](const Slot& slot) {
        return slot.valid && slot.key == key && slot.init.scale == init.scale &&
               slot.init.pixelsPerMetreX == init.pixelsPerMetreX && slot.layer.size() == QSize(key.width, key.height);
    };
    if (!fits(s)) {
        // The layer shown until now waits for a return to it (a scheme or a
        // scale shown before), and a kept one serves if it fits; else the
        // least recently shown one's image is painted anew.
        auto kept = std::find_if(kept_.begin(), kept_.end(), fits);
        Slot next;
        if (kept != kept_.end()) {
            next = std::move(*kept);
            kept_.erase(kept);
        } else if (!shown_.valid) {
            return fresh();
        } else if (kept_.size() >= kKeptBeside) {
            next = std::move(kept_.back());
            kept_.pop_back();
        }
        if (shown_.valid) kept_.insert(kept_.begin(), std::move(shown_));
        shown_ = std::move(next);
        if (!fits(s)) return fresh();
    }
    // Where the kept layer's pixels belong now: from the old plane to the
    // new one in doubles (Mercator x follows longitude, y isometric
    // latitude), through the same rotation and device mapping.
    MercatorProjection before, now;
    before.setInit(s.init);
    now.setInit(init);
    ViewportRotation rotation;
    rotation.setDegrees(key.rotation);
    const QTransform toPixel = CentredDeviceTransform(key.width, key.height);
    const QTransform toDevice = toPixel.inverted();
    const double shift = static_cast<double>(lonDelta(init.centreLon, s.init.centreLon)) / kChartUnitsPerRadian;
    auto moved = [&](const QPointF& pixel) {
        const QPointF d = toDevice.map(pixel);
        const PlanePoint p = rotation.deviceToPlane({d.x(), d.y()});
        const double lon = p.x / before.pixelsPerRadian() + shift;
        const double psi = p.y / before.pixelsPerRadian() + before.centreIsometricLatitude();
        const PlanePoint q{lon * now.pixelsPerRadian(), (psi - now.centreIsometricLatitude()) * now.pixelsPerRadian()};
        const PlanePoint e = rotation.planeToDevice(q);
        return toPixel.map(QPointF(e.x, e.y)) - pixel;
    };
    const QPointF centre = moved(QPointF(key.width / 2.0, key.height / 2.0));
    const QPoint offset(static_cast<int>(std::lround(centre.x())), static_cast<int>(std::lround(centre.y())));
    double error = 0.0;
    for (const QPointF& corner : {QPointF(0, 0), QPointF(key.width, 0), QPointF(0, key.height),
                                  QPointF(key.width, key.height), QPointF(key.width / 2.0, key.height / 2.0)}) {
        const QPointF d = moved(corner) - QPointF(offset);
        error = std::max(error, std::max(std::fabs(d.x()), std::fabs(d.y())));
    }
    if (s.error + error > kTolerance || std::abs(offset.x()) >= key.width || std::abs(offset.y()) >= key.height)
        return fresh();
    QRegion changed;
    if (!changedCells(cells, offset, &changed)) return fresh();
    s.error += error;
    s.origin += offset;
    s.init = init;
    s.cells = std::move(drawn);
    if (!offset.isNull()) shiftImage(s.layer, offset);
    return whole.subtracted(QRegion(QRect(offset, s.layer.size()))).united(changed.intersected(whole));
}

bool ChartLayerCache::LayOver(QImage& scene) const {
    const QImage& layer = shown_.layer;
    if (layer.isNull() || scene.size() != layer.size()) return false;
    return PaintWorkers::Shared().PaintRows(scene, [&layer](QPainter& painter, int top) {
        const int rows = painter.device()->height();
        painter.drawImage(QPoint(0, 0), layer, QRect(0, top, layer.width(), rows));
    });
}

void ChartLayerCache::Forget() {
    shown_.valid = false;
    shown_.origin = QPoint();
    shown_.error = 0.0;
    kept_.clear();
}

}  // namespace chartkernel
