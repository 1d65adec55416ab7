#pragma once

// Weather-routing results that belong to the program's two routes: a route
// that came from the routing service names its response in the "{SW}" line
// of its stored information text; the response file "Routing/<name>.rsp" of
// the program folder is loaded into result slot 1 (primary route) or 2
// (secondary route), and a slot whose route is gone is emptied.
//
// The name comes from stored text: it is taken only as a plain file name, so
// a response can never be read from outside the routing folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace routemonitor {

// The routing result manager's slots as the loading uses them.
class RoutingResultSlots {
public:
    virtual ~RoutingResultSlots() = default;
    virtual bool HasRoute(int slot) const = 0;
    // An empty path empties the slot; false on failure.
    virtual bool LoadResponse(const std::filesystem::path& file, int slot) = 0;
    virtual std::string GetLastError() const = 0;
};

// The response file for a "{SW}" value, or nothing when the value is no
// plain file name (separators, "..", control characters, a drive or root).
std::optional<std::filesystem::path> RoutingResponsePath(const std::filesystem::path& programFolder,
                                                         const std::string& name);

struct RoutingResultHost {
    std::filesystem::path programFolder;
    // The route's first information text, empty when there is none.
    std::function<std::string(int32_t routeId)> readInfoText;
    std::function<void()> hideRoutingWindow;
    // The message panel: heading, message, one "OK" button.
    std::function<void(const std::string& heading, const std::string& message)> showFailure;
};

// Keeps slots 1 and 2 in step with the two routes' ids. Returns the last
// information text read (the main window keeps it), empty when none was read.
std::string LoadRoutingResult(RoutingResultSlots* slots, int32_t primaryId, int32_t secondaryId,
                              const RoutingResultHost& host);

}  // namespace routemonitor
