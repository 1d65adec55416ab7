#include "platform/chartkernel/render/layer_cache.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include <QPainter>
#include <numbers>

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
    std::unordered_map<uint64_t, size_t> before;
    before.reserve(cells_.size());
    for (size_t i = 0; i < cells_.size(); ++i)
        if (!before.emplace(cells_[i].key, i).second) return false;
    std::vector<uint8_t> kept(cells_.size(), 0);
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
        if (cells_[i].look != cell.look) {
            add(cell.reach);
            add(cells_[i].reach.translated(offset));
        }
    }
    for (size_t i = 0; i < cells_.size(); ++i)
        if (!kept[i]) add(cells_[i].reach.translated(offset));
    return true;
}

QRegion ChartLayerCache::Prepare(const Key& key, const TGeoProjectionInit& init, const std::vector<DrawnCell>& cells) {
    const QRegion whole(0, 0, key.width, key.height);
    std::vector<Cell> drawn;
    drawn.reserve(cells.size());
    for (const DrawnCell& cell : cells) drawn.push_back({cell.key, cell.look, cell.reach});
    auto fresh = [&] {
        if (layer_.size() != QSize(key.width, key.height))
            layer_ = LargeImage(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
        // Painting the region answered clears it first.
        origin_ = QPoint();
        error_ = 0.0;
        key_ = key;
        init_ = init;
        cells_ = std::move(drawn);
        valid_ = true;
        return whole;
    };
    if (!valid_ || !(key == key_) || init.scale != init_.scale || init.pixelsPerMetreX != init_.pixelsPerMetreX ||
        layer_.size() != QSize(key.width, key.height))
        return fresh();
    // Where the kept layer's pixels belong now: from the old plane to the
    // new one in doubles (Mercator x follows longitude, y isometric
    // latitude), through the same rotation and device mapping.
    MercatorProjection before, now;
    before.setInit(init_);
    now.setInit(init);
    ViewportRotation rotation;
    rotation.setDegrees(key.rotation);
    const QTransform toPixel = CentredDeviceTransform(key.width, key.height);
    const QTransform toDevice = toPixel.inverted();
    constexpr double kUnitsPerRadian = 4294967296.0 / (2.0 * std::numbers::pi);
    const double shift = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(init_.centreLon) -
                                                                  static_cast<uint32_t>(init.centreLon))) /
                         kUnitsPerRadian;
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
    if (error_ + error > kTolerance || std::abs(offset.x()) >= key.width || std::abs(offset.y()) >= key.height)
        return fresh();
    QRegion changed;
    if (!changedCells(cells, offset, &changed)) return fresh();
    error_ += error;
    origin_ += offset;
    init_ = init;
    cells_ = std::move(drawn);
    if (!offset.isNull()) shiftImage(layer_, offset);
    return whole.subtracted(QRegion(QRect(offset, layer_.size()))).united(changed.intersected(whole));
}

bool ChartLayerCache::LayOver(QImage& scene) const {
    if (layer_.isNull() || scene.size() != layer_.size()) return false;
    const QImage& layer = layer_;
    return PaintWorkers::Shared().PaintRows(scene, [&layer](QPainter& painter, int top) {
        const int rows = painter.device()->height();
        painter.drawImage(QPoint(0, 0), layer, QRect(0, top, layer.width(), rows));
    });
}

void ChartLayerCache::Forget() {
    valid_ = false;
    origin_ = QPoint();
    error_ = 0.0;
}

}  // namespace chartkernel
