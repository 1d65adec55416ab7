#include "routeplanning/duravizaro_link.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

namespace routeplanning {

namespace fs = std::filesystem;

KinderManager::KinderManager(RouteLibrary& library, Hooks hooks) : library_(library), hooks_(std::move(hooks)) {}

void KinderManager::SetPlanner(std::string socketPath, uint32_t uid) {
    plannerPath_ = std::move(socketPath);
    uid_ = uid;
}

void KinderManager::Fail(std::string text) { error_ = std::move(text); }

void KinderManager::Report(const std::string& text) {
    if (hooks_.report) hooks_.report(text);
}

std::string KinderManager::LastError() { return std::exchange(error_, std::string()); }

bool KinderManager::RouteLabel(int32_t id, std::string* label) {
    for (const RouteLibrary::Entry& e : library_.Routes()) {
        if (e.id != id) continue;
        char text[80];
        if (e.name.empty()) std::snprintf(text, sizeof text, "(%d)", e.id);
        else std::snprintf(text, sizeof text, "%s (%d)", e.name.c_str(), e.id);
        if (label) *label = text;
        return true;
    }
    Fail("Could not find the specified route");
    return false;
}

bool KinderManager::WriteRouteFile(const fs::path& path, const std::string& text, std::string* why) {
    // Whole or not at all: the planner never reads half a file.
    const fs::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(part, ec);
            *why = "it could not be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        *why = ec.message();
        return false;
    }
    return true;
}

bool KinderManager::SynchroniseRouteFolder() {
    if (folder_.empty()) {
        Fail("No DurAvizaro route folder is set");
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_, ec)) {
        Fail("Could not make the DurAvizaro route folder " + folder_.string());
        return false;
    }
    bool whole = true;
    auto route = std::make_unique<shell::R_typ>();
    for (const RouteLibrary::Entry& e : library_.Routes()) {
        if (!library_.Load(e.id, route.get())) continue;
        const std::string text = RouteFileText(*route, e.id);
        const fs::path path = folder_ / (std::to_string(e.id) + ".json");
        // Unchanged files keep their time, so the planner sees what changed.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) continue;
        }
        in.close();
        std::string why;
        if (!WriteRouteFile(path, text, &why)) {
            Fail("Could not write the route file " + path.string() + ": " + why);
            whole = false;
        }
    }
    return whole;
}

bool KinderManager::SwitchToDurAvizaro() {
    if (!Present()) {
        Fail("DurAvizaro is not present on the system");
        return false;
    }
    if (hooks_.running && hooks_.running()) {
        if (!hooks_.send || !hooks_.send(ActivateMessageText(folder_.string()))) {
            Fail("Failed to bring running DurAvizaro instance to foreground");
            return false;
        }
        replyCountdown_ = kReplySeconds;
        return true;
    }
    if (!hooks_.start || !hooks_.start()) {
        Fail("Failed to start DurAvizaro");
        return false;
    }
    // A started planner says hello; it is then told where the routes are.
    replyCountdown_ = kReplySeconds;
    startedWaiting_ = true;
    return true;
}

void KinderManager::SecondTick() {
    if (replyCountdown_ <= 0) return;
    if (--replyCountdown_ > 0) return;
    replyCountdown_ = -1;
    startedWaiting_ = false;
    Fail("DurAvizaro did not answer within " + std::to_string(kReplySeconds) + " seconds");
    Report(error_);
}

bool KinderManager::OnCopyData(const std::string& senderPath, uint32_t senderUid, uint32_t tag,
                               const std::vector<uint8_t>& data) {
    // Only the planner's own socket, and only this user's processes.
    if (plannerPath_.empty() || senderPath != plannerPath_ || senderUid != uid_) {
        ++refused_;
        return false;
    }
    std::string why;
    PlannerMessage message;
    if (tag != kCopyDataTag) why = "it is not a DurAvizaro message";
    else if (data.size() > kMessageMaxBytes) why = "it is too large";
    else ReadPlannerMessage(std::string(data.begin(), data.end()), &message, &why);
    if (!why.empty()) {
        ++refused_;
        Report("A message from DurAvizaro could not be read: " + why);
        return false;
    }
    // Any message of the planner is its answer.
    replyCountdown_ = -1;
    if (message.kind == PlannerMessage::kHello) {
        if (std::exchange(startedWaiting_, false) && hooks_.send) hooks_.send(ActivateMessageText(folder_.string()));
        return true;
    }
    startedWaiting_ = false;
    ImportRoutes(message);
    return true;
}

bool KinderManager::ImportRoute(const std::string& file, ImportedRoute* done, RouteStart* before, RouteStart* after,
                                std::string* why) {
    const fs::path path = folder_ / file;
    std::error_code ec;
    // A plain file of the folder itself: no link leads elsewhere.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::is_regular_file(status)) {
        *why = "there is no such route file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec || size > kRouteFileMaxBytes) {
        *why = "it is larger than a route file can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        *why = "it could not be read";
        return false;
    }
    auto route = std::make_unique<shell::R_typ>();
    int32_t id = 0;
    if (!ReadRouteFileText(text, route.get(), &id, why)) return false;
    // A file naming a stored route replaces it; any other is a new route.
    auto old = std::make_unique<shell::R_typ>();
    if (id > 0 && library_.Load(id, old.get()) && old->count > 0) *before = {old->wp[0].lat, old->wp[0].lon};
    else id = 0;
    const int32_t stored = library_.Store(*route, id, why);
    if (stored <= 0) return false;
    *after = {route->wp[0].lat, route->wp[0].lon};
    done->file = file;
    done->id = stored;
    RouteLabel(stored, &done->label);
    if (stored != id) {
        // The planner's next change of this route replaces it.
        std::string unwritten;
        if (!WriteRouteFile(path, RouteFileText(*route, stored), &unwritten))
            Report("The DurAvizaro route file " + file + " could not be given its route number: " + unwritten);
    }
    return true;
}

void KinderManager::ImportRoutes(const PlannerMessage& message) {
    imported_.clear();
    refusedRoutes_.clear();
    struct Starts {
        RouteStart before, after;
    };
    std::vector<Starts> starts;
    for (const std::string& file : message.routes) {
        ImportedRoute done;
        Starts s;
        std::string why;
        if (ImportRoute(file, &done, &s.before, &s.after, &why)) {
            imported_.push_back(done);
            starts.push_back(s);
        } else {
            refusedRoutes_.push_back({file, why});
            Report("The DurAvizaro route " + file + " was not taken: " + why);
        }
    }
    if (hooks_.send) hooks_.send(RoutesImportedMessageText(imported_, refusedRoutes_));
    // A file name stands for the label its route got.
    const auto label = [this](const std::string& given) {
        if (!PlainRouteFileName(given)) return given;
        for (const ImportedRoute& r : imported_)
            if (r.file == given) return r.label;
        return std::string();
    };
    const std::string primary = label(message.primary);
    const std::string secondary = label(message.secondary);
    // A route to use that was refused: the routes in use stay as they are.
    if ((!message.primary.empty() && primary.empty()) || (!message.secondary.empty() && secondary.empty())) {
        Report("The routes in use stay: a route DurAvizaro chose for them was not taken");
        return;
    }
    RouteStart before, after;
    for (size_t i = 0; i < imported_.size(); ++i) {
        if (imported_[i].label != primary || primary.empty()) continue;
        before = starts[i].before;
        after = starts[i].after;
    }
    if (hooks_.applyRoutes) hooks_.applyRoutes(primary, secondary, before, after);
}

}  // namespace routeplanning
