#pragma once
// Drawing order of the datasets of several chart databases: all datasets of
// a view's drawing queries are ordered by one priority and the queries are
// rebuilt as runs of consecutive datasets of one database.
#include <cstdint>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace chart::manager {

struct CM93v3_QueriesShuffle_dataset {
    uint32_t source = 0;
    uint32_t value20 = 0;
    uint32_t scale = 0;
    int32_t value44 = 0;
    int32_t value52 = 0;
    uint8_t category = 0;
    int32_t word24 = 0;
    int32_t word26 = 0;
    chartkernel::ComPtr<chartkernel::IGeoDataSet> dataset;

    bool Usable() const;
    bool Marked() const { return category == 189; }
    uint8_t Band() const { return category == 189 ? 0 : category; }
};

// -1 a first, 1 b first, 0 equal.
int32_t CompareScalesLoose(uint32_t a, uint32_t b);
int32_t CompareCategories(uint8_t a, uint8_t b);
int32_t CompareDatasets(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
                        uint32_t scaleLimit, bool mixed);

// Fills an entry from a header block; false when the block is too short or
// its kind (offset 56) does not take part (only 0, 1, 2 and 189 do).
bool ShuffleEntryFromHeader(const std::vector<uint8_t>& block, uint32_t source, CM93v3_QueriesShuffle_dataset* out);

// Sorts the entries by the order above (a stable merge sort: the order is
// not transitive, and an unstable sort may run past the array on it).
void SortShuffleEntries(std::vector<CM93v3_QueriesShuffle_dataset>* entries, uint32_t scaleLimit, bool mixed);

// S_OK with new queries, S_FALSE with the input queries unchanged, E_POINTER,
// E_FAIL when no dataset takes part, or a failing kernel result (then the
// result is empty).
chartkernel::HRESULT CM93v3_QueriesShuffle(const std::vector<chartkernel::IGeoDatabaseQuery*>& queries,
                                           std::vector<chartkernel::ComPtr<chartkernel::IGeoDatabaseQuery>>* result,
                                           uint32_t scaleLimit, bool mixed);

}  // namespace chart::manager
