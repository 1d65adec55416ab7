// The kernel's viewing-group filter: the on/off state of the S-52 viewing
// groups, attached to the queries it applies to.

#include "platform/chartkernel/render/viewing_group_filter.h"

#include <map>
#include <mutex>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel {

namespace {

class ViewingGroupFilterObject;

// Queries and the filter attached to each. A filter removes its entries when
// it goes, so the map never points at a dead filter.
std::mutex& registryLock() {
    static std::mutex m;
    return m;
}
std::map<IGeoDatabaseQuery*, ViewingGroupFilterObject*>& registry() {
    static std::map<IGeoDatabaseQuery*, ViewingGroupFilterObject*> r;
    return r;
}

class ViewingGroupFilterObject final : public ObjectBase<ViewingGroupFilterObject, IViewingGroupFilter> {
public:
    ~ViewingGroupFilterObject() {
        std::lock_guard lock(registryLock());
        auto& r = registry();
        for (auto it = r.begin(); it != r.end();) it = it->second == this ? r.erase(it) : std::next(it);
    }

    HRESULT IsOn(int32_t group, int32_t* on) override {
        if (!on) return E_POINTER;
        std::lock_guard lock(mutex_);
        *on = groups_.IsOn(group) ? 1 : 0;
        return S_OK;
    }
    HRESULT Init(IUnknown* database) override {
        if (!database) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        initialised_ = true;
        return S_OK;
    }
    HRESULT Switch(int32_t on, int32_t group, int32_t mode) override {
        std::lock_guard lock(mutex_);
        if (!initialised_) return E_UNEXPECTED;
        return groups_.Switch(on != 0, group, mode) ? S_OK : E_INVALIDARG;
    }
    HRESULT Reset() override {
        std::lock_guard lock(mutex_);
        if (!initialised_) return E_UNEXPECTED;
        groups_.Reset();
        return S_OK;
    }
    HRESULT GetPropertyObject(IUnknown** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT AttachToQuery(IGeoDatabaseQuery* query) override {
        if (!query) return E_INVALIDARG;
        std::lock_guard lock(registryLock());
        registry()[query] = this;
        return S_OK;
    }
    HRESULT DetachFromQuery(IGeoDatabaseQuery* query) override {
        if (!query) return E_INVALIDARG;
        std::lock_guard lock(registryLock());
        auto it = registry().find(query);
        if (it == registry().end() || it->second != this) return S_FALSE;
        registry().erase(it);
        return S_OK;
    }

    ViewingGroupSet Groups() {
        std::lock_guard lock(mutex_);
        return groups_;
    }

private:
    std::mutex mutex_;
    bool initialised_ = false;
    ViewingGroupSet groups_;
};

}  // namespace

std::optional<ViewingGroupSet> ViewingGroupsOfQuery(IGeoDatabaseQuery* query) {
    std::lock_guard lock(registryLock());
    auto it = registry().find(query);
    if (it == registry().end()) return std::nullopt;
    return it->second->Groups();
}

HRESULT CreateViewingGroupFilter(IViewingGroupFilter** out) {
    if (!out) return E_POINTER;
    *out = ViewingGroupFilterObject::Create().Detach();
    return S_OK;
}

}  // namespace chartkernel
