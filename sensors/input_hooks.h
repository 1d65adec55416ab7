#pragma once

// What the sensor input calls in subsystems that are built elsewhere (the
// alert manager, the main window, the network receiver window). Each hook may
// be empty; the input then does what the Parts say for a missing component.

#include <functional>
#include <string>

namespace sensors {

struct InputHooks {
    // Alert manager (empty: no alert manager yet).
    std::function<void(int id, int present)> setSensorStatus;
    std::function<int(int id)> getSensorStatus;
    std::function<void(int key, int code, const std::string& text)> raiseAlert;
    std::function<bool(int key, int code)> clearAlert;
    std::function<void()> silenceAll;
    // Main window.
    std::function<void()> acknowledgeAlarms;
    std::function<void()> hideDeadReckoningPanel;
    std::function<void(float heading)> forwardHeading;
    std::function<void()> sendHeadingModeCommand;
    // Chart overlay: repaint now.
    std::function<void()> repaintOverlay;
    // GNSS integrity monitor: a fix taken as its emergency position.
    std::function<void(double lonDeg, double latDeg)> emergencyPosition;
    // Monitor replies, handled by the output side.
    std::function<void(int port, const char* data, int count, int forwarded)> monitorReply;
};

InputHooks& Hooks();

}  // namespace sensors
