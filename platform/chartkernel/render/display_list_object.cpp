// The kernel's display list: the items of one scene.

#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel {

namespace {

// The pixels a path fills: its outlines combined by its fill rule.
QRegion RegionOf(const QPainterPath& path) {
    QRegion region;
    const bool oddEven = path.fillRule() == Qt::OddEvenFill;
    for (const QPolygonF& ring : path.toSubpathPolygons()) {
        const QRegion part(ring.toPolygon(), path.fillRule());
        region = oddEven ? region.xored(part) : region.united(part);
    }
    return region;
}

std::vector<uint8_t> RegionBytes(const QRegion& region) {
    std::vector<int32_t> words{1, 32, 1, region.rectCount(), region.rectCount() * 16};
    const QRect bounds = region.boundingRect();
    for (int32_t v : {bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1}) words.push_back(v);
    for (const QRect& r : region)
        for (int32_t v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1}) words.push_back(v);
    std::vector<uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

class DisplayListObject final : public ObjectBase<DisplayListObject, IDisplayList> {
public:
    HRESULT GetDatabaseCount(int32_t* count) override {
        if (!count) return E_POINTER;
        std::lock_guard lock(mutex_);
        *count = static_cast<int32_t>(items_.databases().size());
        return S_OK;
    }
    HRESULT GetDatabases(int32_t count, IUnknown** out, int32_t* fetched) override {
        if (!fetched) return E_POINTER;
        *fetched = 0;
        if (count < 0) return E_INVALIDARG;
        if (count > 0 && !out) return E_POINTER;
        std::lock_guard lock(mutex_);
        const auto& databases = items_.databases();
        for (int32_t i = 0; i < count && static_cast<size_t>(i) < databases.size(); ++i) {
            databases[static_cast<size_t>(i)].CopyTo(&out[i]);
            ++*fetched;
        }
        return *fetched == count ? S_OK : S_FALSE;
    }
    HRESULT GetDataSetCount(IUnknown* database, int32_t* count) override {
        if (!count) return E_POINTER;
        std::lock_guard lock(mutex_);
        *count = static_cast<int32_t>(drawnIds(database).size());
        return S_OK;
    }
    HRESULT GetDataSets(IUnknown* database, int32_t count, GUID* ids, int32_t* fetched) override {
        if (!fetched) return E_POINTER;
        *fetched = 0;
        if (count < 0) return E_INVALIDARG;
        if (count > 0 && !ids) return E_POINTER;
        std::lock_guard lock(mutex_);
        const std::vector<GUID> drawn = drawnIds(database);
        for (int32_t i = 0; i < count && static_cast<size_t>(i) < drawn.size(); ++i) {
            ids[i] = drawn[static_cast<size_t>(i)];
            ++*fetched;
        }
        return *fetched == static_cast<int32_t>(drawn.size()) ? S_OK : S_FALSE;
    }
    HRESULT GetDataSetAt(IUnknown* database, int32_t x, int32_t y, GUID* id) override {
        if (!id) return E_POINTER;
        *id = GUID_NULL;
        std::lock_guard lock(mutex_);
        const uintptr_t tag = tagOf(database);
        if (!tag) return S_FALSE;
        const QPointF at(x + 0.5, y + 0.5);
        const auto& sets = items_.dataSets();
        // Later cells are the more detailed ones.
        for (auto it = sets.rbegin(); it != sets.rend(); ++it)
            if (it->database == tag && it->area.contains(at)) {
                *id = it->dataSet;
                return S_OK;
            }
        return S_FALSE;
    }
    HRESULT GetSafetyContour(IUnknown* database, const GUID& dataSet, Variant* out) override {
        if (!out) return E_POINTER;
        *out = Variant::R8(std::numeric_limits<double>::max());
        std::lock_guard lock(mutex_);
        const std::vector<GUID> drawn = drawnIds(database);
        if (std::find(drawn.begin(), drawn.end(), dataSet) == drawn.end() || items_.safetyContour() < 0) return S_FALSE;
        *out = Variant::R8(items_.safetyContour());
        return S_OK;
    }
    // The data set's coverage on the scene as a flag word (1) and the
    // region data of its pixels: a 32-byte header (size, type 1, count,
    // bytes, bounds) and the rectangles, banded top to bottom. A data set
    // the scene did not draw answers the flag 0 alone.
    HRESULT GetDataSetCoverage(IUnknown* database, const GUID& dataSet, Variant* out) override {
        if (!out) return E_POINTER;
        *out = Variant::Bytes({0, 0, 0, 0});
        QRegion region;
        {
            std::lock_guard lock(mutex_);
            const uintptr_t tag = tagOf(database);
            if (!tag) return S_FALSE;
            for (const DrawnDataSet& d : items_.dataSets())
                if (d.database == tag && d.dataSet == dataSet) region |= RegionOf(d.coverage);
        }
        if (region.isEmpty()) return S_FALSE;
        *out = Variant::Bytes(RegionBytes(region));
        return S_OK;
    }
    HRESULT GetCount(uint32_t* items) override {
        if (!items) return E_POINTER;
        std::lock_guard lock(mutex_);
        *items = static_cast<uint32_t>(items_.items().size());
        return S_OK;
    }
    HRESULT HitTest(int32_t x, int32_t y, int32_t radius, std::vector<DrawnObject>* out) override {
        if (!out) return E_POINTER;
        if (radius < 0) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        *out = items_.HitTest(QPointF(x + 0.5, y + 0.5), radius);
        return out->empty() ? S_FALSE : S_OK;
    }
    HRESULT Clear() override {
        std::lock_guard lock(mutex_);
        items_.Clear();
        return S_OK;
    }
    DisplayItems& Items() override { return items_; }
    void ClearInto(DisplayItems& pending) override {
        std::lock_guard lock(mutex_);
        pending.TakeRoomFrom(items_);
    }

private:
    // The tag the drawn objects carry for a database the caller names by any
    // of its interfaces; 0 when the scene drew nothing of it.
    uintptr_t tagOf(IUnknown* database) const {
        const uintptr_t wanted = DatabaseTag(database);
        if (!wanted) return 0;
        for (const auto& d : items_.databases())
            if (DatabaseTag(d.Get()) == wanted) return reinterpret_cast<uintptr_t>(d.Get());
        return 0;
    }
    std::vector<GUID> drawnIds(IUnknown* database) const {
        std::vector<GUID> ids;
        const uintptr_t tag = tagOf(database);
        if (!tag) return ids;
        for (const DrawnDataSet& d : items_.dataSets())
            if (d.database == tag && std::find(ids.begin(), ids.end(), d.dataSet) == ids.end())
                ids.push_back(d.dataSet);
        return ids;
    }

    // Hit tests come from the window thread while the list is the front
    // scene's; the drawing thread fills only back-scene lists.
    std::mutex mutex_;
    DisplayItems items_;
};

}  // namespace

HRESULT CreateDisplayList(IDisplayList** out) {
    if (!out) return E_POINTER;
    *out = DisplayListObject::Create().Detach();
    return S_OK;
}

}  // namespace chartkernel
