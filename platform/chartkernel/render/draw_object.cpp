// The drawing object of the presentation library: the pass's pending items,
// painted with the draw-stage events, and the record of what was drawn.

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/chartkernel/render/draw_support.h"

namespace chartkernel {
namespace {

using draw_support::ContextHandle;
using draw_support::SchemeOf;

// What one pass portrayed, kept by the scene after the pass.
class DrawnRecordObject final : public ObjectBase<DrawnRecordObject, IDrawnRecord> {
public:
    explicit DrawnRecordObject(std::set<GUID> objects) : objects_(std::move(objects)) {}
    int32_t WasDrawn(IGeoObject* object) override {
        GUID guid;
        if (!object || FAILED(object->GetGuid(&guid))) return 0;
        return Contains(guid) ? 1 : 0;
    }
    bool Contains(const GUID& object) const override { return objects_.count(object) != 0; }

private:
    std::set<GUID> objects_;
};

class GeoDrawObject final : public ObjectBase<GeoDrawObject, IGeoDraw, IGeoProperties, IDrawnObjects> {
public:
    explicit GeoDrawObject(std::atomic<int>* libraryScheme) : scheme_(libraryScheme) {}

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
        } catch (const std::bad_alloc&) {
            pending_.Clear();
            return E_OUTOFMEMORY;
        } catch (...) {
            pending_.Clear();
            return E_FAIL;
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
        pending_.Paint(*canvas->dc, static_cast<ColourScheme>(scheme),
                       sinks.empty() ? std::function<void(int32_t)>() : fire);
        for (auto& sink : sinks) sink->Invoke(kDrawEventEnd, nullptr, 0);
        {
            std::lock_guard lock(mutex_);
            for (const DrawnObject& o : pending_.objects()) drawn_.insert(o.object);
        }
        if (canvas->displayList) canvas->displayList->Items().TakeFrom(pending_);
        else pending_.Clear();
        return S_OK;
    }
    HRESULT Finish() override {
        pending_.Clear();
        std::lock_guard lock(mutex_);
        drawn_.clear();
        return S_OK;
    }
    DisplayItems& PendingItems() override { return pending_; }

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
        auto it = properties_.find(id);
        if (it == properties_.end()) {
            out->Clear();
            return S_FALSE;
        }
        *out = it->second;
        return S_OK;
    }

    // The objects portrayed since the last Finish, played or still pending.
    HRESULT GetDrawnRecord(IDrawnRecord** out) override {
        if (!out) return E_POINTER;
        std::set<GUID> objects;
        {
            std::lock_guard lock(mutex_);
            objects = drawn_;
        }
        for (const DrawnObject& o : pending_.objects()) objects.insert(o.object);
        *out = DrawnRecordObject::Create(std::move(objects)).Detach();
        return S_OK;
    }

private:
    struct Sink {
        uint32_t cookie;
        ComPtr<IGeoDrawEvents> sink;
    };
    std::mutex mutex_;
    std::atomic<int>* scheme_;
    std::vector<Sink> sinks_;
    uint32_t lastCookie_ = 0;
    std::map<int32_t, Variant> properties_;
    // Used by the one thread that draws with this object.
    DisplayItems pending_;
    std::set<GUID> drawn_;
};

}  // namespace

namespace draw_support {

HRESULT CreateDrawObject(std::atomic<int>* libraryScheme, IGeoDraw** out) {
    if (!out) return E_POINTER;
    *out = GeoDrawObject::Create(libraryScheme).Detach();
    return S_OK;
}

}  // namespace draw_support
}  // namespace chartkernel
