#pragma once

// Reports of the track-control autopilot and of a second autopilot, and the
// other maker-specific input sentences (reference positions, navigation
// peer records, GNSS integrity status). What these touch in the main window,
// the route monitor and the curved EBL goes through the hooks below.

#include <functional>
#include <string>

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

struct AutopilotHooks {
    // Mode panel: text and colour state (0 standard, 1 track, 2 warning).
    std::function<void(char mode, const std::string& text, int colourState)> showMode;
    std::function<void(bool enabled)> setTrackButton;
    std::function<void(bool enabled)> setHeadingButton;
    std::function<bool()> autopilotWindowVisible;
    std::function<void(bool visible)> showAutopilotWindow;
    // Curved EBL of the main window, when it is active in autopilot mode; a
    // negative course or turn keeps the present one.
    std::function<bool()> curvedEblFollowsAutopilot;
    std::function<void(double course, double turn)> setCurvedEbl;
    std::function<int()> wheelOverControl;
    // Navigation peer and reference positions.
    std::function<unsigned(int number, float a, float b, float c, float d, const char* name)> peerTarget;
    // A line record may create a user object: the input slot goes along so
    // that the receiver takes it only from the input named for object transfer.
    std::function<void(const char* line, bool named, int slot)> peerLineRecord;
    std::function<void(int block, int point, double lonDeg, double latDeg)> referencePoint;
    std::function<void(const char letters[4])> integrityStatus;
};

AutopilotHooks& ApHooks();
extern RouteMonitorLink routeMonitorLink;

// The eight hexadecimal characters a type 2 autopilot reports as its
// authorisation (configuration of the installation).
extern std::string autopilotAuthorisation;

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
