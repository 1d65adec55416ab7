#pragma once

// Reports of the track-control autopilot and of a second autopilot, and the
// other maker-specific input sentences (reference positions, navigation
// peer records, GNSS integrity status). What these touch in the main window,
// the route monitor and the curved EBL goes through the hooks below.

#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

namespace sensors {

// Route-monitor values the autopilot reports read and write.
struct RouteMonitorLink {
    int routeChangeHold = 0;
    bool inTurn = false;
    int trackModeConfirm = 0;
    int trackStopDelay = 0;
    int trackStopGuard = -1;
    double wolReference = 0.0;  // metres
    int turnCountdown = 0;
    bool trackAllowed = false;  // the route monitor is ready and the route is active
    bool trackFlag = false;
    int routeDisplayUpdate = 0;  // 2 asks the main window to refresh its route display
};

#define PELVO_AUTOPILOT_HOOKS(HOOK)                                                              \
    /* Mode panel: text and colour state (0 standard, 1 track, 2 warning). */                    \
    HOOK(showMode, void(char mode, const std::string& text, int colourState))                    \
    HOOK(setTrackButton, void(bool enabled))                                                     \
    HOOK(setHeadingButton, void(bool enabled))                                                   \
    HOOK(autopilotWindowVisible, bool())                                                         \
    HOOK(showAutopilotWindow, void(bool visible))                                                \
    /* Curved EBL of the main window, when it is active in autopilot mode; a */                  \
    /* negative course or turn keeps the present one. */                                         \
    HOOK(curvedEblFollowsAutopilot, bool())                                                      \
    HOOK(setCurvedEbl, void(double course, double turn))                                         \
    HOOK(wheelOverControl, int())                                                                \
    /* Navigation peer and reference positions. */                                               \
    HOOK(peerTarget, unsigned(int number, float a, float b, float c, float d, const char* name)) \
    /* A line record may create a user object: the input slot goes along so */                   \
    /* that the receiver takes it only from the input named for object transfer. */              \
    HOOK(peerLineRecord, void(const char* line, bool named, int slot))                           \
    HOOK(referencePoint, void(int block, int point, double lonDeg, double latDeg))               \
    HOOK(integrityStatus, void(const char letters[4]))

struct AutopilotHooks {
    PELVO_HOOK_MEMBERS(PELVO_AUTOPILOT_HOOKS)
};

AutopilotHooks& ApHooks();
extern RouteMonitorLink routeMonitorLink;

// Mode texts of the type 0/2 family ("C" "Heading ctrl" ...); empty when none.
const char* AutopilotModeText(char mode);

// The navigation peer's own heading and contour table.
struct PeerContourPoint {
    float bearing = 0.0f;   // degrees
    float distance = 0.0f;  // NM
};
constexpr int kPeerContourPoints = 9 * 13;
extern PeerContourPoint peerContour[kPeerContourPoints];
extern double peerHeading;
extern double peerLatitude;
extern double peerLongitude;

void InstallAutopilotHandlers();

}  // namespace sensors
