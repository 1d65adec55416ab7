// The kernel's display list: the items of one scene.

#include <mutex>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel {

namespace {

class DisplayListObject final : public ObjectBase<DisplayListObject, IDisplayList> {
public:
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
