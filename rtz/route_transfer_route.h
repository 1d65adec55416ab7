#pragma once

// One route on its way to or from the other station. Records are copied by
// value between the send queue, the current route and the two lists.

#include <cstdint>
#include <ctime>
#include <string>

namespace rtz {

struct RouteTransferRoute {
    std::string name;      // routeName as stored in the route's document
    std::string version;   // sent: "yy.mm.dd hh:nn:ss" of queueing; received: as announced
    std::string fileName;  // full path in the transfer folder; empty: no route
    bool sent = false;
    bool received = false;
    bool reported = false;    // matched with the other station's report or announcement
    bool acceptable = false;  // a received route converted without error
    char fileStatus = ' ';    // ' ', 'A' received, 'E' not received
    char routeStatus = ' ';   // ' ', 'A' accepted, 'P' pending, 'V' rejected, 'N' not applicable
    bool monitored = false;   // RRT type 'M', else 'A'
    int32_t nextWaypoint = 0;
    std::string nextWaypointId;
    std::string errorText;
    std::time_t created = std::time(nullptr);
    int32_t attempts = 0;

    // Every field but created back to its first value.
    void Reset() {
        const std::time_t keep = created;
        *this = RouteTransferRoute{};
        created = keep;
    }
    // Deletes the route's file when it has one.
    void DeleteFile() const;
};

}  // namespace rtz
