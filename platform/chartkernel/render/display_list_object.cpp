// The kernel's display list: the items of one scene.

#include <mutex>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel {

namespace {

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
    HRESULT GetDataSetCoverage(IUnknown*, const GUID&, Variant* out) override {
        if (!out) return E_POINTER;
        *out = Variant::Bytes({0, 0, 0, 0});
        return S_FALSE;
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

private:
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
