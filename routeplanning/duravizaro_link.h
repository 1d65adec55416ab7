#pragma once

// The link to the DurAvizaro route planner, a companion program of this
// workstation. The two share a route folder: the link writes every stored
// route there as a route file ("<id>.json"); the planner edits them, writes
// the routes it changed or made, and names them in a copy-data message.
// The link then stores those routes (a route file naming a stored route
// replaces it whole; a new one gets an id and its file is written again
// with it), answers the planner with what it took and what it refused, and
// hands the labels of the routes to use as primary and secondary to the
// main window (unless one of those was refused: the routes in use then
// stay). Messages are taken only from the planner's own socket and
// this user's processes; a message or route file that cannot be read is
// refused with the reason and nothing of the store is lost. While the link
// waits for the planner to answer (after asking it to the front, or
// starting it) a reply countdown runs once a second; at its end the
// mariner is told. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "routeplanning/duravizaro_routes.h"
#include "shell/common/hook_slots.h"
#include "shell/route_types.h"

namespace routeplanning {

// The stored routes as the link reaches them.
class RouteLibrary {
public:
    struct Entry {
        int32_t id = 0;
        std::string name;
    };
    virtual ~RouteLibrary() = default;
    // Every stored route, in key order.
    virtual std::vector<Entry> Routes() = 0;
    // The stored route into `route`; false when there is none.
    virtual bool Load(int32_t id, shell::R_typ* route) = 0;
    // Stores the route as route `id` (replacing the stored one whole), or
    // as a new route when `id` is 0. The id, or 0 with the reason.
    virtual int32_t Store(const shell::R_typ& route, int32_t id, std::string* why) = 0;
};

// Where a route starts (chart units), before and after the planner's change.
struct RouteStart {
    int32_t lat = 0;
    int32_t lon = 0;
};

// What the link needs of the program:
// - present: DurAvizaro is installed;
// - running: a process of DurAvizaro runs;
// - start: starts DurAvizaro; false when it could not;
// - send: a message to the running planner; false when it is not listening;
// - applyRoutes: the routes to use (labels, empty for none), with where the
//   primary route started before and after the change;
// - report: a text for the mariner: a message or route refused, no answer.
#define PELVO_KINDER_MANAGER_HOOKS(HOOK)                                                                       \
    HOOK(present, bool())                                                                                      \
    HOOK(running, bool())                                                                                      \
    HOOK(start, bool())                                                                                        \
    HOOK(send, bool(const std::string& text))                                                                  \
    HOOK(applyRoutes, void(const std::string& primary, const std::string& secondary, const RouteStart& before, \
                           const RouteStart& after))                                                           \
    HOOK(report, void(const std::string& text))

class KinderManager : public shell::HookOwner {
public:
    static constexpr uint32_t kCopyDataTag = 0x41564144;  // "DAVA"
    static constexpr int kReplySeconds = 20;
    static constexpr size_t kMessageMaxBytes = 64 * 1024;

    struct Hooks {
        PELVO_HOOK_MEMBERS(PELVO_KINDER_MANAGER_HOOKS)
    };

    KinderManager(RouteLibrary& library, Hooks hooks);

    bool Present() const { return hooks_.present && hooks_.present(); }
    // The shared route folder.
    const std::filesystem::path& RouteFolder() const { return folder_; }
    void SetRouteFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // Where the planner sends from, and this user: only their messages count.
    void SetPlanner(std::string socketPath, uint32_t uid);

    // Every stored route written to the route folder (a file only when its
    // text changed). False with the last error.
    bool SynchroniseRouteFolder();
    // Brings the running planner to the front maximised, or starts it.
    // False with the last error.
    bool SwitchToDurAvizaro();
    // The last error's text, cleared.
    std::string LastError();
    // "%s (%d)", or "(%d)" for a route without a name; false with "Could
    // not find the specified route".
    bool RouteLabel(int32_t id, std::string* label);

    // A copy-data block from `senderPath` of user `senderUid`. False when
    // it was refused (counted; the mariner is told of a damaged one).
    bool OnCopyData(const std::string& senderPath, uint32_t senderUid, uint32_t tag, const std::vector<uint8_t>& data);
    // Once a second: the reply countdown.
    void SecondTick();
    int ReplyCountdown() const { return replyCountdown_; }
    int Refused() const { return refused_; }
    // The routes the last change stored, and those refused.
    const std::vector<ImportedRoute>& LastImported() const { return imported_; }
    const std::vector<RefusedRoute>& LastRefused() const { return refusedRoutes_; }

private:
    void Fail(std::string text);
    void Report(const std::string& text);
    void ImportRoutes(const PlannerMessage& message);
    bool ImportRoute(const std::string& file, ImportedRoute* done, RouteStart* before, RouteStart* after,
                     std::string* why);
    bool WriteRouteFile(const std::filesystem::path& path, const std::string& text, std::string* why);

    RouteLibrary& library_;
    Hooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
    std::filesystem::path folder_;
    std::string plannerPath_;
    uint32_t uid_ = 0xffffffffu;
    std::string error_;
    int replyCountdown_ = -1;
    bool startedWaiting_ = false;  // a started planner's hello is awaited
    int refused_ = 0;
    std::vector<ImportedRoute> imported_;
    std::vector<RefusedRoute> refusedRoutes_;
};

}  // namespace routeplanning
