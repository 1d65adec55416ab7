// The drawing object of the presentation library: the pass's pending items,
// painted with the draw-stage events, and the record of what was drawn.

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <QImage>
#include <QPainter>

#include "platform/chartkernel/render/draw_support.h"
#include "platform/chartkernel/render/layer_cache.h"

namespace chartkernel {
namespace {

using draw_support::ContextHandle;
using draw_support::SchemeOf;

// What one pass portrayed, kept by the scene after the pass: the objects'
// identifiers, sorted without repeats when first asked. A pass over many
// cells portrays hundreds of thousands of objects and most records are
// never asked: the sort stays off the drawing thread. Asked from any thread.
class DrawnRecordObject final : public ObjectBase<DrawnRecordObject, IDrawnRecord> {
public:
    explicit DrawnRecordObject(std::vector<GUID> objects) : objects_(std::move(objects)) {}
    int32_t WasDrawn(IGeoObject* object) override {
        GUID guid;
        if (!object || FAILED(object->GetGuid(&guid))) return 0;
        return Contains(guid) ? 1 : 0;
    }
    bool Contains(const GUID& object) const override {
        std::lock_guard lock(lock_);
        if (!sorted_) {
            std::sort(objects_.begin(), objects_.end());
            objects_.erase(std::unique(objects_.begin(), objects_.end()), objects_.end());
            objects_.shrink_to_fit();
            sorted_ = true;
        }
        return std::binary_search(objects_.begin(), objects_.end(), object);
    }

private:
    mutable std::mutex lock_;
    mutable std::vector<GUID> objects_;
    mutable bool sorted_ = false;
};

// An RGNDATA block as a path of its rectangles; false when the header or
// the rectangle count does not fit the block.
bool RegionPathOf(const std::vector<uint8_t>& data, QPainterPath* out) {
    constexpr size_t kHeader = 32, kRect = 16;
    if (data.size() < kHeader) return false;
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, data.data() + at, 4);
        return v;
    };
    const uint32_t count = static_cast<uint32_t>(i32(8));
    if (i32(0) != static_cast<int32_t>(kHeader) || count > (data.size() - kHeader) / kRect) return false;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (uint32_t r = 0; r < count; ++r) {
        const size_t at = kHeader + r * kRect;
        const int32_t left = i32(at), top = i32(at + 4), right = i32(at + 8), bottom = i32(at + 12);
        if (right > left && bottom > top) path.addRect(QRectF(left, top, right - left, bottom - top));
    }
    *out = path;
    return true;
}

class GeoDrawObject final : public ObjectBase<GeoDrawObject, IGeoDraw, IGeoProperties, IDrawnObjects, IDataSetClip> {
public:
    explicit GeoDrawObject(draw_support::SharedScheme libraryScheme) : scheme_(std::move(libraryScheme)) {}

    HRESULT Advise(IGeoDrawEvents* sink, uint32_t* cookie) override {
        if (!sink || !cookie) return E_POINTER;
        std::lock_guard lock(mutex_);
        *cookie = ++lastCookie_;
        sinks_.push_back({*cookie, ComPtr<IGeoDrawEvents>(sink)});
        return S_OK;
    }
    HRESULT Unadvise(uint32_t cookie) override {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
        if (it == sinks_.end()) return E_INVALIDARG;
        sinks_.erase(it);
        return S_OK;
    }
    HRESULT Play(GeoCanvas* canvas, const CMDispParams* params) override {
        try {
            return play(canvas, params);
        } catch (...) {
            pending_.Clear();
            const win::FailureKind kind = win::CurrentFailure().kind;
            SharedDrawingFaults().failedCalls.Add(kind);
            return kind == win::FailureKind::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
        }
    }
    HRESULT play(GeoCanvas* canvas, const CMDispParams* params) {
        if (!canvas || !canvas->dc) return E_INVALIDARG;
        const int scheme = SchemeOf(params, scheme_->load());
        scheme_->store(scheme);
        std::vector<ComPtr<IGeoDrawEvents>> sinks;
        {
            std::lock_guard lock(mutex_);
            for (const Sink& s : sinks_) sinks.push_back(s.sink);
        }
        ContextHandle handle(canvas->dc);
        auto fire = [&](int32_t stage) {
            const Variant args[2] = {Variant::I4(handle.value()), Variant::I4(stage)};
            for (auto& sink : sinks) sink->Invoke(kDrawEventStage, args, 2);
        };
        // Without stage events the chart is painted on the drawing object's
        // own layer and laid over the scene: a view that only moved keeps
        // it and paints only the strips that came into view. Overlays and
        // labels are painted over the scene anew every pass.
        TGeoProjectionInit init;
        double rotation = 0.0;
        const QPaintDevice* device = canvas->dc->device();
        if (sinks.empty() && device && pending_.Content() != 0 && canvas->projection &&
            SUCCEEDED(canvas->projection->GetInit(&init))) {
            if (canvas->viewport) canvas->viewport->GetRotation(&rotation);
            const ChartLayerCache::Key key{pending_.Content(), device->width(), device->height(), scheme, rotation};
            pending_.SealDrawnCells();
            const QRegion region = layer_.Prepare(key, init, pending_.drawnCells());
            const size_t painted = pending_.PaintChartLayer(layer_.Layer(), static_cast<ColourScheme>(scheme), region,
                                                            layer_.PatternOrigin());
            // A full scene is laid over in strips at once, but for a painter
            // that blends otherwise than plainly over.
            QImage* scene = device->devType() == QInternal::Image
                                ? static_cast<QImage*>(const_cast<QPaintDevice*>(device))
                                : nullptr;
            const bool plain = canvas->dc->compositionMode() == QPainter::CompositionMode_SourceOver &&
                               canvas->dc->opacity() == 1.0;
            if (!scene || !plain || !layer_.LayOver(*scene)) {
                canvas->dc->save();
                canvas->dc->resetTransform();
                canvas->dc->setClipping(false);
                canvas->dc->drawImage(QPoint(0, 0), layer_.Layer());
                canvas->dc->restore();
            }
            pending_.PaintOverlaysAndLabels(*canvas->dc, static_cast<ColourScheme>(scheme));
            std::lock_guard lock(mutex_);
            lastPainted_ = painted;
        } else {
            layer_.Forget();
            pending_.Paint(*canvas->dc, static_cast<ColourScheme>(scheme),
                           sinks.empty() ? std::function<void(int32_t)>() : fire);
            std::lock_guard lock(mutex_);
            lastPainted_ = pending_.items().size();
        }
        for (auto& sink : sinks) sink->Invoke(kDrawEventEnd, nullptr, 0);
        {
            std::lock_guard lock(mutex_);
            drawn_.reserve(drawn_.size() + pending_.ObjectCount());
            pending_.ForEachObject([this](uint32_t, const DrawnObject& o) { drawn_.push_back(o.object); });
        }
        if (canvas->displayList)
            canvas->displayList->Items().TakeFrom(pending_);
        else
            pending_.Clear();
        return S_OK;
    }
    HRESULT Finish() override {
        pending_.Clear();
        std::lock_guard lock(mutex_);
        drawn_.clear();
        return S_OK;
    }
    DisplayItems& PendingItems() override { return pending_; }

    // The data-set clip.
    HRESULT GetEntry(IUnknown* database, const GUID& dataSet, DataSetClipEntry* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        out->dataSet = dataSet;
        out->regionData.clear();
        auto it = clips_.find({DatabaseTag(database), dataSet});
        if (it == clips_.end()) return S_FALSE;
        out->regionData = it->second.data;
        return S_OK;
    }
    HRESULT PutEntry(IUnknown* database, const DataSetClipEntry* entry) override {
        if (!entry) return E_POINTER;
        const Variant data = Variant::SignedBytes(entry->regionData);
        return SetEntry(database, entry->dataSet, entry->regionData.empty() ? nullptr : &data);
    }
    HRESULT SetEntry(IUnknown* database, const GUID& dataSet, const Variant* regionData) override {
        if (!database) return E_POINTER;
        const std::pair<uintptr_t, GUID> key{DatabaseTag(database), dataSet};
        if (!regionData || regionData->IsEmpty() || (regionData->IsArray() && regionData->ByteArray().empty())) {
            std::lock_guard lock(mutex_);
            clips_.erase(key);
            return S_OK;
        }
        const uint16_t vt = regionData->Type();
        if (vt != (VT_ARRAY | VT_I1) && vt != (VT_ARRAY | VT_UI1)) return DISP_E_TYPEMISMATCH;
        Clip clip;
        clip.data = regionData->ByteArray();
        if (!RegionPathOf(clip.data, &clip.path)) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        clips_[key] = std::move(clip);
        return S_OK;
    }
    bool DataSetClipPath(uintptr_t database, const GUID& dataSet, QPainterPath* out) override {
        std::lock_guard lock(mutex_);
        if (clips_.empty()) return false;
        auto it = clips_.find({database, dataSet});
        if (it == clips_.end()) return false;
        if (out) *out = it->second.path;
        return true;
    }

    // Drawing properties of the view (anchor point, own-ship region ...),
    // kept for whoever asks.
    HRESULT SetProperty(int32_t id, const Variant& value) override {
        std::lock_guard lock(mutex_);
        properties_[id] = value;
        return S_OK;
    }
    HRESULT GetProperty(int32_t id, Variant* out) override {
        if (!out) return E_POINTER;
        std::lock_guard lock(mutex_);
        if (id == kPaintedItemsProperty) {
            *out = Variant::I4(static_cast<int32_t>(std::min<size_t>(lastPainted_, INT32_MAX)));
            return S_OK;
        }
        return GetMappedProperty(properties_, id, out);
    }

    // The objects portrayed since the last Finish, played or still pending.
    HRESULT GetDrawnRecord(IDrawnRecord** out) override {
        if (!out) return E_POINTER;
        std::vector<GUID> objects;
        {
            std::lock_guard lock(mutex_);
            objects.reserve(drawn_.size() + pending_.ObjectCount());
            objects = drawn_;
        }
        pending_.ForEachObject([&objects](uint32_t, const DrawnObject& o) { objects.push_back(o.object); });
        *out = DrawnRecordObject::Create(std::move(objects)).Detach();
        return S_OK;
    }

private:
    struct Sink {
        uint32_t cookie;
        ComPtr<IGeoDrawEvents> sink;
    };
    struct Clip {
        std::vector<uint8_t> data;
        QPainterPath path;
    };
    std::mutex mutex_;
    draw_support::SharedScheme scheme_;
    std::vector<Sink> sinks_;
    uint32_t lastCookie_ = 0;
    PropertyMap properties_;
    std::map<std::pair<uintptr_t, GUID>, Clip> clips_;
    // Used by the one thread that draws with this object.
    DisplayItems pending_;
    ChartLayerCache layer_;
    size_t lastPainted_ = 0;
    std::vector<GUID> drawn_;  // played since the last Finish, with repeats
};

}  // namespace

uintptr_t DatabaseTag(IUnknown* database) {
    if (!database) return 0;
    IUnknown* identity = nullptr;
    if (FAILED(database->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(&identity))) || !identity)
        return reinterpret_cast<uintptr_t>(database);
    identity->Release();
    return reinterpret_cast<uintptr_t>(identity);
}

namespace draw_support {

HRESULT CreateDrawObject(SharedScheme libraryScheme, IGeoDraw** out) {
    if (!out) return E_POINTER;
    *out = GeoDrawObject::Create(libraryScheme).Detach();
    return S_OK;
}

}  // namespace draw_support
}  // namespace chartkernel
