#include "chart/view/view_queries.h"

#include <cstring>

using namespace chartkernel;

TMapViewQueries::~TMapViewQueries() { Clear(true, nullptr); }

void TMapViewQueries::AddQuery(IGeoDatabaseQuery* query) {
    if (!query) return;
    ComPtr<IGeoDatabase> database;
    GUID id{};
    if (FAILED(query->GetDatabase(database.Put())) || !database || FAILED(database->GetTopic(&id))) {
        query->Release();
        return;
    }
    AddQueryForDatabase(id, query);
}

void TMapViewQueries::AddQueryForDatabase(const GUID& id, IGeoDatabaseQuery* query) {
    for (auto& entry : entries) {
        if (entry && std::memcmp(&entry->id, &id, sizeof(GUID)) == 0) {
            entry->queries.push_back(query);
            return;
        }
    }
    auto entry = std::make_unique<TMapViewQueryEntry>();
    entry->id = id;
    entry->queries.push_back(query);
    entries.push_back(std::move(entry));
}

void TMapViewQueries::Clear(bool release, IViewingGroupFilter* filter) {
    for (auto& entry : entries) {
        if (!entry) continue;
        for (IGeoDatabaseQuery* q : entry->queries) {
            if (!q) continue;
            if (filter) filter->DetachFromQuery(q);
            if (release) {
                q->Close();
                q->Release();
            }
        }
        entry.reset();
    }
    entries.clear();
}

size_t TMapViewQueries::QueryCount() const {
    size_t n = 0;
    for (const auto& entry : entries)
        if (entry) n += entry->queries.size();
    return n;
}
