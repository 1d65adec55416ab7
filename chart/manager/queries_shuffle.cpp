#include "chart/manager/queries_shuffle.h"

#include <algorithm>

#include "chart/manager/map_helpers.h"

namespace chart::manager {

namespace ck = chartkernel;

bool CM93v3_QueriesShuffle_dataset::Usable() const {
    return value44 == 0 && value52 != 0xFFFF && value52 != static_cast<int32_t>(0xFFFFFFFFu);
}

int32_t CompareScalesLoose(uint32_t a, uint32_t b) {
    const uint64_t a8 = static_cast<uint64_t>(a * 0.8);
    const uint64_t b8 = static_cast<uint64_t>(b * 0.8);
    if (b8 > a) return -1;
    if (a8 > b) return 1;
    return 0;
}

int32_t CompareCategories(uint8_t a, uint8_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

namespace {

int32_t LargerFirst(int64_t a, int64_t b) { return a > b ? -1 : (a < b ? 1 : 0); }

int32_t CompareByUsability(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
                           uint32_t scaleLimit, bool mixed) {
    const bool ua = a.Usable(), ub = b.Usable();
    int32_t c = 0;
    if (ua && ub) {
        c = CompareScalesLoose(a.scale, b.scale);
        if (c) return c;
        return CompareCategories(a.category, b.category);
    }
    if (ua != ub) {
        const CM93v3_QueriesShuffle_dataset& unusable = ua ? b : a;
        const int32_t usableFirst = ua ? -1 : 1;
        if (unusable.scale >= scaleLimit) return usableFirst;
        c = mixed ? CompareScalesLoose(a.scale, b.scale) : LargerFirst(a.value20, b.value20);
        if (c) return c;
        c = CompareCategories(a.category, b.category);
        if (c) return c;
        return usableFirst;
    }
    c = mixed ? CompareScalesLoose(a.scale, b.scale) : LargerFirst(a.value20, b.value20);
    if (c) return c;
    c = CompareCategories(a.category, b.category);
    if (c) return c;
    if (a.Marked() != b.Marked()) return a.Marked() ? -1 : 1;
    if (a.scale != b.scale) return a.scale < b.scale ? -1 : 1;
    return 0;
}

}  // namespace

int32_t CompareDatasets(const CM93v3_QueriesShuffle_dataset& a, const CM93v3_QueriesShuffle_dataset& b,
                        uint32_t scaleLimit, bool mixed) {
    const bool highA = a.Band() >= 100, highB = b.Band() >= 100;
    if (!highA && highB) return -1;
    if (highA && !highB) return 1;
    int32_t c = CompareByUsability(a, b, scaleLimit, mixed);
    if (c) return c;
    c = LargerFirst(a.word24, b.word24);
    if (c) return c;
    c = LargerFirst(a.word26, b.word26);
    if (c) return c;
    return a.source < b.source ? -1 : (a.source > b.source ? 1 : 0);
}

bool ShuffleEntryFromHeader(const std::vector<uint8_t>& block, uint32_t source, CM93v3_QueriesShuffle_dataset* out) {
    if (!out || block.size() < 60) return false;
    int32_t kind = 0, scale = 0, v20 = 0;
    ReadHeaderInt32(block, 56, &kind);
    if (kind != 0 && kind != 1 && kind != 2 && kind != 189) return false;
    ReadHeaderInt32(block, 16, &scale);
    ReadHeaderInt32(block, 20, &v20);
    ReadHeaderInt32(block, 44, &out->value44);
    ReadHeaderInt32(block, 52, &out->value52);
    out->source = source;
    out->scale = static_cast<uint32_t>(scale);
    out->value20 = static_cast<uint32_t>(v20);
    out->word24 = block[24] | (block[25] << 8);
    out->word26 = block[26] | (block[27] << 8);
    return true;
}

void SortShuffleEntries(std::vector<CM93v3_QueriesShuffle_dataset>* entries, uint32_t scaleLimit, bool mixed) {
    std::stable_sort(entries->begin(), entries->end(),
                     [&](const CM93v3_QueriesShuffle_dataset& x, const CM93v3_QueriesShuffle_dataset& y) {
                         return CompareDatasets(x, y, scaleLimit, mixed) < 0;
                     });
}

ck::HRESULT CM93v3_QueriesShuffle(const std::vector<ck::IGeoDatabaseQuery*>& queries,
                                  std::vector<ck::ComPtr<ck::IGeoDatabaseQuery>>* result, uint32_t scaleLimit,
                                  bool mixed) {
    if (queries.empty()) return ck::S_FALSE;
    if (!result) return ck::E_POINTER;
    result->clear();
    for (ck::IGeoDatabaseQuery* q : queries)
        if (!q) return ck::E_POINTER;
    auto unchanged = [&]() {
        for (ck::IGeoDatabaseQuery* q : queries) result->push_back(ck::ComPtr<ck::IGeoDatabaseQuery>(q));
        return ck::S_FALSE;
    };
    if (queries.size() == 1) return unchanged();

    std::vector<CM93v3_QueriesShuffle_dataset> entries;
    for (uint32_t index = 0; index < queries.size(); ++index) {
        ck::ComPtr<ck::IGeoDataSetIterator> it;
        if (ck::FAILED(queries[index]->GetDataSetIterator(it.Put())) || !it) continue;
        it->Reset();
        for (;;) {
            ck::ComPtr<ck::IGeoDataSet> ds;
            if (it->Next(1, ds.Put(), nullptr) != ck::S_OK || !ds) break;
            uint8_t category = 0;
            ck::Variant v;
            if (ck::SUCCEEDED(ds->GetProperty(4, &v)) && !v.IsEmpty()) {
                ck::Variant byte;
                if (ck::SUCCEEDED(v.ChangeType(ck::VT_UI1, &byte)))
                    category = static_cast<uint8_t>(byte.IntegerValue());
            }
            std::vector<uint8_t> block;
            if (ds->GetHeader(&block) != ck::S_OK) continue;
            CM93v3_QueriesShuffle_dataset entry;
            if (!ShuffleEntryFromHeader(block, index, &entry)) continue;
            entry.category = category;
            ck::Variant update;
            uint32_t u = 0;
            if (ds->GetProperty(2, &update) == ck::S_OK && update.Type() == ck::VT_UI4 && update.ToUInt32(&u))
                entry.word26 = static_cast<int32_t>(u);
            entry.dataset = ds;
            entries.push_back(std::move(entry));
        }
    }
    if (entries.empty()) return ck::E_FAIL;
    SortShuffleEntries(&entries, scaleLimit, mixed);

    bool reordered = false;
    for (size_t i = 1; i < entries.size() && !reordered; ++i) reordered = entries[i].source < entries[i - 1].source;
    if (!reordered) return unchanged();

    for (size_t start = 0; start < entries.size();) {
        size_t end = start;
        while (end < entries.size() && entries[end].source == entries[start].source) ++end;
        ck::ComPtr<ck::IGeoDatabase> db;
        ck::ComPtr<ck::IGeoDatabaseQuery> query;
        ck::HRESULT hr = queries[entries[start].source]->GetDatabase(db.Put());
        if (ck::SUCCEEDED(hr)) hr = db ? db->CreateQuery(query.Put()) : ck::E_FAIL;
        std::vector<ck::GUID> ids;
        for (size_t i = start; ck::SUCCEEDED(hr) && i < end; ++i) {
            ck::GUID id;
            hr = entries[i].dataset->GetId(&id);
            ids.push_back(id);
        }
        if (ck::SUCCEEDED(hr)) hr = query ? query->SetDataSets(ids) : ck::E_FAIL;
        if (ck::FAILED(hr)) {
            result->clear();
            return hr;
        }
        result->push_back(std::move(query));
        start = end;
    }
    return ck::S_OK;
}

}  // namespace chart::manager
