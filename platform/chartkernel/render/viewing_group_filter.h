#pragma once

// Which viewing-group filter a query was given, for the drawing of that
// query's objects.

#include <optional>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/render/viewing_group_set.h"

namespace chartkernel {

// A copy of the groups of the filter attached to the query; none when no
// filter is attached.
std::optional<ViewingGroupSet> ViewingGroupsOfQuery(IGeoDatabaseQuery* query);

}  // namespace chartkernel
