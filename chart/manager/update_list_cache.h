#pragma once
// The cached update list of one chart database: which update of which
// edition each updated cell holds. Read from the kernel's update-list
// provider when first asked and again after the kernel announced that the
// database is being updated ("CM93V3 UPDATING <name>"), which invalidates it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace chart::manager {

struct TMapUpdateListEntry {
    std::string cell;  // 8-character cell name
    uint16_t update = 0;
    uint16_t edition = 0;
};

class MapUpdateCacheInvalidator;

class TMapUpdateListCache {
public:
    TMapUpdateListCache();
    ~TMapUpdateListCache();
    TMapUpdateListCache(const TMapUpdateListCache&) = delete;
    TMapUpdateListCache& operator=(const TMapUpdateListCache&) = delete;

    // Reloads only when the cache is invalid: S_OK after a load, S_FALSE
    // when nothing had to be read, the kernel's failure otherwise (the cache
    // then stays invalid).
    chartkernel::HRESULT Refresh(chartkernel::IGeoDatabase* database);
    void Invalidate();
    // Invalidates and ends the subscription.
    void Clear();
    bool IsValid() const;
    // A copy of the list's whole 12-byte records (a trailing partial record dropped).
    std::vector<uint8_t> Records() const;
    std::vector<TMapUpdateListEntry> Entries() const;
    // False when the cell has no update in the list.
    bool Find(const std::string& cell, TMapUpdateListEntry* out) const;

    // Parses the provider's 12-byte records; a trailing partial record is
    // ignored.
    static std::vector<TMapUpdateListEntry> Parse(const std::vector<uint8_t>& bytes);
    // Whether a notice code invalidates the list (0, or bit 1 set).
    static bool Invalidates(int32_t code) { return code == 0 || (code & 2) != 0; }

private:
    mutable std::mutex mutex_;
    bool valid_ = false;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<MapUpdateCacheInvalidator> invalidator_;
};

}  // namespace chart::manager
