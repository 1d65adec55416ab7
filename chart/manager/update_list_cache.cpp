#include "chart/manager/update_list_cache.h"

#include <exception>

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

namespace chart::manager {

namespace ck = chartkernel;

// Listens on the notify manager for one database and invalidates its cache.
// The listener outlives the invalidator only inside the notify manager's
// own call; it is unsubscribed first and then forgets the cache.
class UpdateNoticeListener final : public ck::ObjectBase<UpdateNoticeListener, ck::INotify> {
public:
    explicit UpdateNoticeListener(TMapUpdateListCache* cache) : cache_(cache) {}
    ck::HRESULT OnNotify(int32_t code, int32_t) override {
        std::lock_guard lock(mutex_);
        if (cache_ && TMapUpdateListCache::Invalidates(code)) cache_->Invalidate();
        return ck::S_OK;
    }
    ck::HRESULT OnNotify2(int32_t, int32_t) override { return ck::S_OK; }
    void Forget() {
        std::lock_guard lock(mutex_);
        cache_ = nullptr;
    }

private:
    std::mutex mutex_;
    TMapUpdateListCache* cache_;
};

class MapUpdateCacheInvalidator {
public:
    MapUpdateCacheInvalidator(const std::string& name, TMapUpdateListCache* cache)
        : topic_(ck::UpdatingTopic(name)), listener_(UpdateNoticeListener::Create(cache)) {
        if (ck::SUCCEEDED(ck::CreateInstance(ck::CLSID_NotifyManager, &manager_)) && manager_)
            subscribed_ = ck::SUCCEEDED(
                manager_->Subscribe(ck::Variant::Text(topic_), static_cast<int32_t>(0x80000003u), listener_.Get()));
    }
    ~MapUpdateCacheInvalidator() {
        if (manager_ && subscribed_) manager_->Unsubscribe(ck::Variant::Text(topic_), listener_.Get());
        listener_->Forget();
    }

private:
    std::string topic_;
    ck::ComPtr<ck::INotifyManager> manager_;
    ck::ComPtr<UpdateNoticeListener> listener_;
    bool subscribed_ = false;
};

TMapUpdateListCache::TMapUpdateListCache() = default;

TMapUpdateListCache::~TMapUpdateListCache() { Clear(); }

std::vector<TMapUpdateListEntry> TMapUpdateListCache::Parse(const std::vector<uint8_t>& bytes) {
    std::vector<TMapUpdateListEntry> out;
    const size_t n = bytes.size() / ck::kUpdateListRecordSize;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* r = bytes.data() + i * ck::kUpdateListRecordSize;
        TMapUpdateListEntry e;
        for (int k = 0; k < 8 && r[k] != 0; ++k) e.cell.push_back(static_cast<char>(r[k]));
        e.update = static_cast<uint16_t>(r[8] | (r[9] << 8));
        e.edition = static_cast<uint16_t>(r[10] | (r[11] << 8));
        out.push_back(std::move(e));
    }
    return out;
}

ck::HRESULT TMapUpdateListCache::Refresh(ck::IGeoDatabase* database) {
    if (!database) return ck::E_INVALIDARG;
    std::unique_ptr<MapUpdateCacheInvalidator> old;
    {
        std::lock_guard lock(mutex_);
        if (valid_) return ck::S_FALSE;
        bytes_.clear();
        old = std::move(invalidator_);
    }
    old.reset();  // unsubscribes outside the lock
    try {
        ck::ComPtr<ck::IUpdateListProvider> provider;
        ck::HRESULT hr = ck::CreateInstance(ck::CLSID_UpdateListProvider, &provider);
        if (ck::FAILED(hr)) return hr;
        std::string name;
        hr = database->GetName(&name);
        if (ck::FAILED(hr)) return hr;
        hr = provider->Attach(database);
        if (ck::FAILED(hr)) return hr;
        ck::Variant list;
        hr = provider->GetList(&list);
        if (hr != ck::S_OK || list.Type() != (ck::VT_ARRAY | ck::VT_UI1)) return ck::FAILED(hr) ? hr : ck::E_FAIL;
        auto invalidator = std::make_unique<MapUpdateCacheInvalidator>(name, this);
        std::lock_guard lock(mutex_);
        bytes_ = list.ByteArray();
        invalidator_ = std::move(invalidator);
        valid_ = true;
        return ck::S_OK;
    } catch (const std::exception&) { return ck::E_FAIL; }
}

void TMapUpdateListCache::Invalidate() {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    valid_ = false;
    bytes_.clear();
}

void TMapUpdateListCache::Clear() {
    std::unique_ptr<MapUpdateCacheInvalidator> old;
    {
        std::lock_guard lock(mutex_);
        valid_ = false;
        bytes_.clear();
        old = std::move(invalidator_);
    }
}

bool TMapUpdateListCache::IsValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

std::vector<uint8_t> TMapUpdateListCache::Records() const {
    std::lock_guard lock(mutex_);
    const size_t whole = bytes_.size() / ck::kUpdateListRecordSize * ck::kUpdateListRecordSize;
    return std::vector<uint8_t>(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(whole));
}

std::vector<TMapUpdateListEntry> TMapUpdateListCache::Entries() const {
    std::lock_guard lock(mutex_);
    return Parse(bytes_);
}

bool TMapUpdateListCache::Find(const std::string& cell, TMapUpdateListEntry* out) const {
    for (const TMapUpdateListEntry& e : Entries())
        if (e.cell == cell) {
            if (out) *out = e;
            return true;
        }
    return false;
}

}  // namespace chart::manager
