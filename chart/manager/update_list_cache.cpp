#include "chart/manager/update_list_cache.h"

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

namespace ck = chartkernel;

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

ck::HRESULT TMapUpdateListCache::Refresh(ck::IGeoDatabase* rawDatabase) {
    if (!rawDatabase) return ck::E_INVALIDARG;
    if (IsValid()) return ck::S_FALSE;
    ck::ComPtr<ck::IUpdateListProvider> provider;
    ck::HRESULT hr = ck::CreateInstance(ck::CLSID_UpdateListProvider, &provider);
    if (ck::FAILED(hr)) return hr;
    hr = provider->Attach(rawDatabase);
    if (ck::FAILED(hr)) return hr;
    ck::Variant list;
    hr = provider->GetList(&list);
    if (ck::FAILED(hr)) return hr;
    std::vector<TMapUpdateListEntry> entries = Parse(list.ByteArray());
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
    valid_ = true;
    return hr;
}

void TMapUpdateListCache::Invalidate() {
    std::lock_guard lock(mutex_);
    valid_ = false;
}

void TMapUpdateListCache::Clear() {
    std::lock_guard lock(mutex_);
    valid_ = false;
    entries_.clear();
}

bool TMapUpdateListCache::IsValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

std::vector<TMapUpdateListEntry> TMapUpdateListCache::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool TMapUpdateListCache::Find(const std::string& cell, TMapUpdateListEntry* out) const {
    std::lock_guard lock(mutex_);
    for (const TMapUpdateListEntry& e : entries_)
        if (e.cell == cell) {
            if (out) *out = e;
            return true;
        }
    return false;
}
