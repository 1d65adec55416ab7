#pragma once

// The list of stored routes the route list window shows: one entry per
// route, collected while the stored routes are drawn, sorted by name,
// distance from the chart centre or age, or searched in a text field.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace userobjects {

struct Rselect_typ {
    std::string name, from, to, owner, tags, sw;
    double date = 0;         // date-time of the route
    double distFirst = 0;    // NM from the chart centre to the first point
    double distLast = 0;     // ... to the last point
    double distNearest = 0;  // ... to the nearest point
    double length = 0;       // NM
    uint16_t count = 0;
    int32_t id = 0;
    int32_t listIndex = -1;  // place in the drop-down list, -1 while not listed
};

// Position of needle in haystack compared in capitals, -1 when absent; an
// empty needle is found at 0.
int FindTextNoCase(std::string_view haystack, std::string_view needle);

enum class SortMode { kName = 0, kFrom = 1, kTo = 2, kPassing = 3, kAge = 4 };
enum class SearchField { kName = 0, kFrom = 1, kTo = 2, kOwner = 3, kTag = 4 };

class RouteListModel {
public:
    // Collecting: the window wants entries and a refill is pending.
    bool entriesWanted = false;
    bool refillPending = false;
    std::vector<Rselect_typ> entries;

    bool searching = false;
    SortMode sortMode = SortMode::kName;
    SearchField searchField = SearchField::kName;
    std::string searchText;

    // Sorts the entries and answers the lines of the list; listIndex is set
    // for every listed entry. Clears refillPending.
    std::vector<std::string> FillRouteList();
    // The entry shown in line `index` of the list; null when none.
    const Rselect_typ* EntryAt(int index) const;
};

// "%-30s%7.1fNM %3dwp %s": one listed route.
std::string RouteListLine(const Rselect_typ& e);

}  // namespace userobjects
