#pragma once

// What the sensor input calls in subsystems that are built elsewhere (the
// alert manager, the main window, the network receiver window). Each hook may
// be empty; the input then does what the Parts say for a missing component.

#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

namespace sensors {

#define PELVO_SENSOR_INPUT_HOOKS(HOOK)                                             \
    /* Alert manager (empty: no alert manager yet). */                             \
    HOOK(setSensorStatus, void(int id, int present))                               \
    HOOK(getSensorStatus, int(int id))                                             \
    HOOK(raiseAlert, void(int key, int code, const std::string& text))             \
    HOOK(clearAlert, bool(int key, int code))                                      \
    HOOK(silenceAll, void())                                                       \
    /* Main window. */                                                             \
    HOOK(acknowledgeAlarms, void())                                                \
    HOOK(hideDeadReckoningPanel, void())                                           \
    HOOK(forwardHeading, void(float heading))                                      \
    HOOK(sendHeadingModeCommand, void())                                           \
    /* Chart overlay: repaint now. */                                              \
    HOOK(repaintOverlay, void())                                                   \
    /* GNSS integrity monitor: a fix taken as its emergency position. */           \
    HOOK(emergencyPosition, void(double lonDeg, double latDeg))                    \
    /* Monitor replies, handled by the output side. */                             \
    HOOK(monitorReply, void(int port, const char* data, int count, int forwarded))

struct InputHooks {
    PELVO_HOOK_MEMBERS(PELVO_SENSOR_INPUT_HOOKS)
};

InputHooks& Hooks();

}  // namespace sensors
