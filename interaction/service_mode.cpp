#include "interaction/service_mode.h"

#include <fstream>
#include <system_error>

namespace interaction {

namespace {

constexpr const char* kWatchdogTitles[] = {"Vodavura", "Vizarezu7"};
struct RunValue {
    const char* key;
    const char* value;
};
constexpr RunValue kRunValues[] = {
    {"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "VODAvura"},
    {"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "VIZArezu7"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "VODAvura"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "VIZArezu7"},
};

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

}  // namespace

bool ServiceMode::WatchdogRuns() const {
    if (!hooks_.windowExists) return false;
    for (const char* title : kWatchdogTitles)
        if (hooks_.windowExists(title)) return true;
    return false;
}

bool ServiceMode::CheckServiceModeAndWatchdog() {
    if (settings_.unit3) {
        routeReplicationActive = false;
    } else if (Exists(settings_.workingFolder / kRouteReplicationMarker)) {
        routeReplicationActive = true;
    }
    serviceMode = Exists(MarkerPath());
    if (hooks_.servicePanel) hooks_.servicePanel(serviceMode);
    if (serviceMode) return true;

    auto clearAlert = [&] {
        if (hooks_.watchdogAlert) hooks_.watchdogAlert(false);
    };
    if (!settings_.monitorAlarm || WatchdogRuns()) {
        clearAlert();
        watchdogEntryMissing = false;
        return false;
    }
    std::string commandLine;
    if (hooks_.registryRead) {
        for (const RunValue& v : kRunValues) {
            commandLine = hooks_.registryRead(v.key, v.value);
            if (!commandLine.empty()) break;
        }
    }
    if (commandLine.empty()) {
        // Nothing can start the watchdog: say so once, in the log and to the
        // mariner, rather than pass over it. No alert is kept up for it: an
        // alarm that cannot be put right at sea would only wear the watch down.
        watchdogStarted = false;
        if (!watchdogEntryMissing) {
            const std::string text =
                "No automatic-start entry of the start-up watchdog was found; the watchdog does not run.";
            if (hooks_.log) hooks_.log(text);
            if (hooks_.report) hooks_.report(text);
        }
        watchdogEntryMissing = true;
        clearAlert();
        return false;
    }
    watchdogEntryMissing = false;
    watchdogStarted = true;
    for (std::size_t at = commandLine.find("/s"); at != std::string::npos; at = commandLine.find("/s", at + 2))
        commandLine[at + 1] = 'x';
    if (hooks_.startProcess && !hooks_.startProcess(commandLine) && hooks_.log)
        hooks_.log("The start-up watchdog could not be started: " + commandLine);
    return false;
}

void ServiceMode::Supervise() {
    if (serviceMode || !settings_.monitorAlarm || !watchdogStarted || !hooks_.watchdogAlert) return;
    // Raised while the watchdog is gone, cleared once it is back.
    hooks_.watchdogAlert(!WatchdogRuns());
}

bool ServiceMode::EnterServiceMode() {
    std::ofstream marker(MarkerPath(), std::ios::trunc);
    marker << "service mode\n";
    marker.close();
    CheckServiceModeAndWatchdog();
    return serviceMode;
}

bool ServiceMode::LeaveServiceMode() {
    std::error_code ec;
    std::filesystem::remove(MarkerPath(), ec);
    CheckServiceModeAndWatchdog();
    return !serviceMode;
}

}  // namespace interaction
