#include "weatherrouting/exchange_poll.h"

#include <syslog.h>

#include <algorithm>
#include <vector>

#include "weatherrouting/request_id.h"
#include "weatherrouting/sw_routing_manager.h"

namespace SWRouting {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool Remove(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    return !ec && !Exists(p);
}

// A rename, or a copy and delete across file systems; never leaves the
// target half written.
bool Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    fs::path temporary = to;
    temporary += ".part";
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    fs::rename(temporary, to, ec);
    if (ec) {
        Remove(temporary);
        return false;
    }
    Remove(from);
    return true;
}

std::string LowerExtension(const fs::path& p) {
    std::string e = p.extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

}  // namespace

ImportOffer OfferFor(const std::string& routeName, bool primaryLoaded, bool secondaryLoaded) {
    ImportOffer o;
    o.line1 = "Route '" + routeName + "'";
    if (!primaryLoaded) {
        o.line2 = "received from SeaWare. Select this route as primary now?";
        o.question = true;
        o.seconds = 300;
    } else if (secondaryLoaded) {
        o.line2 = "received from SeaWare.";
    } else {
        o.line2 = "received from SeaWare. Select this route as secondary now?";
        o.question = true;
        o.seconds = 300;
    }
    return o;
}

int ActivationSlot(int32_t primaryId, int32_t secondaryId) {
    if (primaryId == 0) return 1;
    if (secondaryId == 0) return 2;
    return 0;
}

bool ExchangePoller::Settled(const std::string& id, const fs::path& response) {
    std::error_code ec;
    Stamp now;
    now.size = fs::file_size(response, ec);
    if (ec) return false;
    now.time = fs::last_write_time(response, ec);
    if (ec) return false;
    auto it = seen_.find(id);
    if (it != seen_.end() && it->second == now) return true;
    seen_[id] = now;
    return false;
}

void ExchangePoller::Poll(const fs::path& exchangeDir, const fs::path& routingDir, const WaypointDefaults& defaults) {
    std::error_code ec;
    if (!fs::is_directory(exchangeDir, ec)) return;
    // Answers: ".prc" with its ".rsp"; and ".rsp" whose ".prc" a failed move
    // already took into "Routing".
    std::vector<std::pair<std::string, bool>> answers;
    std::set<std::string> copies;
    std::vector<std::string> responses;
    // Stepped with error codes: a directory that cannot be listed waits for the next poll.
    for (fs::directory_iterator it(exchangeDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = LowerExtension(it->path());
        const std::string base = it->path().stem().string();
        if (ext == ".prc") copies.insert(base);
        if (ext == ".rsp") responses.push_back(base);
    }
    if (ec) return;
    std::sort(responses.begin(), responses.end());
    for (const std::string& base : responses) {
        if (copies.count(base))
            answers.emplace_back(base, false);
        else if (IsPlainRequestId(base) && Exists(routingDir / (base + ".prc")) &&
                 !Exists(routingDir / (base + ".rsp")))
            answers.emplace_back(base, true);
    }
    importing_ = false;
    // The poll's edge: whatever ends it early is counted, logged and told;
    // the answer's files stay where they are for the next poll.
    try {
        for (const auto& [id, copyMoved] : answers) {
            if (!IsPlainRequestId(id)) {
                if (refused_.insert(id).second) {
                    hooks_.message("Answer '" + id + "' refused: its name is not a request id.",
                                   "Its files are left in the exchange directory.");
                    break;
                }
                continue;
            }
            if (!Settled(id, exchangeDir / (id + ".rsp"))) continue;  // still being written, or new
            if (Take(id, copyMoved, exchangeDir, routingDir, defaults)) break;
        }
    } catch (...) {
        importing_ = false;
        const win::CaughtFailure failure = win::CurrentFailure();
        failures_.Add(failure.kind);
        syslog(LOG_ERR, "routing answer import failed (%s): %s", win::FailureKindName(failure.kind),
               failure.what.c_str());
        if (hooks_.message)
            hooks_.message(
                "The routing answer could not be imported (" + std::string(win::FailureKindName(failure.kind)) + ").",
                "Its files are kept in " + exchangeDir.string() + " or " + routingDir.string());
    }
    importing_ = false;
}

bool ExchangePoller::Take(const std::string& id, bool copyMoved, const fs::path& exchangeDir,
                          const fs::path& routingDir, const WaypointDefaults& defaults) {
    const fs::path localPrc = routingDir / (id + ".prc");
    const fs::path localRsp = routingDir / (id + ".rsp");
    const fs::path localLst = routingDir / (id + ".lst");
    seen_.erase(id);
    if (!copyMoved) {
        if (Exists(localPrc) && !Remove(localPrc)) {
            hooks_.message("Error when removing old request file.", "");
            return true;
        }
        if (Exists(localRsp) && !Remove(localRsp)) {
            hooks_.message("Error when removing old response file.", "");
            return true;
        }
        if (!Move(exchangeDir / (id + ".prc"), localPrc)) {
            hooks_.message("Error when moving request file from navbox.", "");
            return true;
        }
    }
    if (!Move(exchangeDir / (id + ".rsp"), localRsp)) {
        // The next poll finds the response beside the moved copy and completes the pair.
        hooks_.message("Error when moving response file from navbox.", "");
        return true;
    }
    const std::string kept = "The answer is kept in " + routingDir.string();
    if (!manager_.CreateRouteFile(localRsp, defaults.crossTrack, defaults.speed, defaults.turnRadius)) {
        hooks_.message(manager_.GetLastError(), kept);
        return true;
    }
    if (!Exists(localLst)) {
        hooks_.message("Could not find the generated LST file", kept);
        return true;
    }
    importedRouteName_.clear();
    importing_ = true;
    const bool stored = hooks_.importRoute(localLst);
    importing_ = false;
    Remove(localLst);
    if (!stored) {
        hooks_.message("Failed to import the generated LST file", kept);
        return true;
    }
    if (!importedRouteName_.empty()) {
        hooks_.offer(importedRouteName_);
        return true;
    }
    return false;
}

bool LoadRouteResult(SWRoutingManager& manager, const fs::path& routingDir, const std::string& swItem, int slot,
                     std::string* message) {
    if (!IsPlainRequestId(swItem)) {
        if (message) *message = "Failed to load routing data. Reason: the route's routing id is not a request id.";
        return false;
    }
    if (manager.LoadResponse(routingDir / (swItem + ".rsp"), slot)) return true;
    if (message) *message = "Failed to load routing data. Reason: " + manager.GetLastError();
    return false;
}

}  // namespace SWRouting
