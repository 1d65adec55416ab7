#pragma once
// The cached update list of one chart database: which update of which
// edition each updated cell holds. Read from the kernel's update-list
// provider when first asked and again after the cache was invalidated.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"

struct TMapUpdateListEntry {
    std::string cell;  // 8-character cell name
    uint16_t update = 0;
    uint16_t edition = 0;
};

class TMapUpdateListCache {
public:
    // Reloads only when the cache is invalid; returns the provider's result
    // (S_FALSE when nothing had to be read).
    chartkernel::HRESULT Refresh(chartkernel::IGeoDatabase* rawDatabase);
    void Invalidate();
    void Clear();
    bool IsValid() const;
    std::vector<TMapUpdateListEntry> Entries() const;
    // False when the cell has no update in the list.
    bool Find(const std::string& cell, TMapUpdateListEntry* out) const;

    // Parses the provider's 12-byte records; a trailing partial record is
    // ignored.
    static std::vector<TMapUpdateListEntry> Parse(const std::vector<uint8_t>& bytes);

private:
    mutable std::mutex mutex_;
    bool valid_ = false;
    std::vector<TMapUpdateListEntry> entries_;
};
