#pragma once

// The kernel queries of one drawing pass or search, filed by the class
// identifier of the presentation that draws them.

#include <memory>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/render_interfaces.h"

struct TMapViewQueryEntry {
    chartkernel::GUID id{};
    std::vector<chartkernel::IGeoDatabaseQuery*> queries;  // one reference each
};

class TMapViewQueries {
public:
    TMapViewQueries() = default;
    ~TMapViewQueries();
    TMapViewQueries(const TMapViewQueries&) = delete;
    TMapViewQueries& operator=(const TMapViewQueries&) = delete;

    // Takes over the caller's reference; files it under the identifier its
    // database reports (released when that cannot be read).
    void AddQuery(chartkernel::IGeoDatabaseQuery* query);
    void AddQueryForDatabase(const chartkernel::GUID& id, chartkernel::IGeoDatabaseQuery* query);
    // Detaches every query from the filter (when given), releases it when
    // release is set, and deletes every entry.
    void Clear(bool release, chartkernel::IViewingGroupFilter* filter);
    size_t QueryCount() const;

    std::vector<std::unique_ptr<TMapViewQueryEntry>> entries;
};
