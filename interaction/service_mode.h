#pragma once

// Service mode and the start-up watchdog. Service mode is on while the
// marker file "ordan.xxx" lies in the program folder, and that file is
// written and removed only by the explicit service command: a file that
// anyone can put on a removable medium never switches it on. Outside
// service mode the watchdog program is started from its automatic-start
// entry when it does not run yet; a missing entry is reported to the log and
// the mariner rather than passed over.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

namespace interaction {

// The alert of a watchdog that does not run.
constexpr int kWatchdogAlertCode = 556;
constexpr int kWatchdogAlertInstance = 1556;
inline constexpr const char* kWatchdogAlertText = "System watchdog is offline";
inline constexpr const char* kServiceMarkerName = "ordan.xxx";
inline constexpr const char* kRouteReplicationMarker = "SetRtReplicateActive.txt";

#define PELVO_SERVICE_MODE_HOOKS(HOOK)                                                 \
    /* A top-level window of the watchdog with that title runs. */                     \
    HOOK(windowExists, bool(const std::string& title))                                 \
    /* An automatic-start value under HKEY_LOCAL_MACHINE; empty when missing. */       \
    HOOK(registryRead, std::string(const std::string& key, const std::string& value))  \
    /* Starts a command line in a new process group; false when it could not start. */ \
    HOOK(startProcess, bool(const std::string& commandLine))                           \
    /* Raises (true) or clears (false) the watchdog alert. */                          \
    HOOK(watchdogAlert, void(bool raise))                                              \
    /* The service-mode panel shown or hidden. */                                      \
    HOOK(servicePanel, void(bool shown))                                               \
    /* A line for the program's log. */                                                \
    HOOK(log, void(const std::string& text))                                           \
    /* A notice to the mariner (the status line). */                                   \
    HOOK(report, void(const std::string& text))

struct ServiceModeHooks {
    PELVO_HOOK_MEMBERS(PELVO_SERVICE_MODE_HOOKS)
};

struct ServiceModeSettings {
    std::filesystem::path programFolder;
    std::filesystem::path workingFolder;  // where the route-replication marker is looked up
    bool unit3 = false;
    bool monitorAlarm = true;
};


class ServiceMode : public shell::HookOwner {
public:
    ServiceMode(ServiceModeSettings settings, ServiceModeHooks hooks)
        : settings_(std::move(settings)), hooks_(std::move(hooks)) {
        ReportHooks("ServiceModeHooks", hooks_);
    }

    // Decides service mode and route replication, and keeps the watchdog
    // running outside service mode. Returns serviceMode.
    bool CheckServiceModeAndWatchdog();
    // The once-a-minute supervision: the alert while the started watchdog is
    // gone, cleared when it is back.
    void Supervise();
    // The service command: writes or removes the marker, then checks again.
    bool EnterServiceMode();
    bool LeaveServiceMode();

    std::filesystem::path MarkerPath() const { return settings_.programFolder / kServiceMarkerName; }

    bool serviceMode = false;
    bool routeReplicationActive = false;
    bool watchdogStarted = true;
    bool watchdogEntryMissing = false;

private:
    bool WatchdogRuns() const;

    ServiceModeSettings settings_;
    ServiceModeHooks hooks_;
};

}  // namespace interaction
