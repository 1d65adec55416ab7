#pragma once

// The routing service's answers in the exchange directory: each answered
// request (".prc" and ".rsp" of one id) is moved into the program's
// "Routing" folder, turned into a route file and imported as a stored route,
// then offered as primary or secondary route.
//
// No answer is lost: the files are deleted only after their route is
// stored (a failed conversion or import keeps them in "Routing" with the
// message), a pair split by a failed move is completed at the next poll,
// and a response is taken only when it has not changed since the last poll
// (so a response still being written waits). Names that are not plain
// request ids are refused with a message and left alone.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/win/caught_failure.h"
#include "shell/common/hook_slots.h"

namespace SWRouting {

class SWRoutingManager;

struct WaypointDefaults {
    int crossTrack = 10;  // 0.01 NM ("wp_index_std")
    int speed = 120;      // 0.1 kn ("wp_spd_std")
    int turnRadius = 10;  // 0.01 NM ("wp_turn_std")
};

// What the offer of an imported route says and asks.
struct ImportOffer {
    std::string line1, line2;
    bool question = false;  // "Yes"/"No" for 300 s, else "OK" for 60 s
    int seconds = 60;
};
ImportOffer OfferFor(const std::string& routeName, bool primaryLoaded, bool secondaryLoaded);

// The route slot a "Yes" fills at the moment of the answer: 1 primary,
// 2 secondary, 0 none free.
int ActivationSlot(int32_t primaryId, int32_t secondaryId);

// What the poll needs of the program:
// - message: a message on the main window's panel (first line, second line) with "OK" for 60 s;
// - importRoute: imports the route file as a new stored route; reports the
//   route through SetImportedRoute while IsImporting. False when none was stored;
// - offer: offers the imported route (the poll stops after it).
#define PELVO_EXCHANGE_POLLER_HOOKS(HOOK)                           \
    HOOK(message, void(const std::string&, const std::string&))     \
    HOOK(importRoute, bool(const std::filesystem::path& routeFile)) \
    HOOK(offer, void(const std::string& routeName))

class ExchangePoller : public shell::HookOwner {
public:
    struct Hooks {
        PELVO_HOOK_MEMBERS(PELVO_EXCHANGE_POLLER_HOOKS)
    };

    ExchangePoller(SWRoutingManager& manager, Hooks hooks) : manager_(manager), hooks_(std::move(hooks)) {}

    // One poll. The caller checks that routing is enabled and that no panel
    // message is shown.
    void Poll(const std::filesystem::path& exchangeDir, const std::filesystem::path& routingDir,
              const WaypointDefaults& defaults);

    bool IsImporting() const { return importing_; }
    void SetImportedRoute(int32_t id, const std::string& name) {
        importedRouteId_ = id;
        importedRouteName_ = name;
    }
    int32_t ImportedRouteId() const { return importedRouteId_; }
    // Polls ended by a failure, by kind (each also logged and told on the panel).
    const win::FailureCounts& Failures() const { return failures_; }
    const std::string& ImportedRouteName() const { return importedRouteName_; }

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    // True when the answer stood unchanged since the last poll; records it otherwise.
    bool Settled(const std::string& id, const std::filesystem::path& response);
    // Handles one answer; true when the poll is to stop (a message or an offer was shown).
    bool Take(const std::string& id, bool requestCopyAlreadyMoved, const std::filesystem::path& exchangeDir,
              const std::filesystem::path& routingDir, const WaypointDefaults& defaults);

    SWRoutingManager& manager_;
    Hooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
    bool importing_ = false;
    int32_t importedRouteId_ = 0;
    std::string importedRouteName_;
    std::map<std::string, Stamp> seen_;
    std::set<std::string> refused_;
    win::FailureCounts failures_;
};

// Loads the kept answer named by a stored route's "{SW}" item into a result
// slot. An id that is not plain is refused (false, with *message).
bool LoadRouteResult(SWRoutingManager& manager, const std::filesystem::path& routingDir, const std::string& swItem,
                     int slot, std::string* message);

}  // namespace SWRouting
