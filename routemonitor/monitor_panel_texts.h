#pragma once

// The texts of the route-monitoring panel and its copies (compact panels,
// conning display), built from one cycle's state and results. The window
// only writes them to its controls; the painting of the deviation arrow and
// the cross-track bar takes the two numbers below.

#include <string>

#include "routemonitor/monitor_types.h"

namespace routemonitor {

struct MonitorPanelTexts {
    std::string wpEta;          // btnWpEta: the final-waypoint text or "wp %d"
    std::string etaLabel;       // conning: "FINAL WP ETA", "WP %d ETA" (STG in speed-to-go display)
    std::string distanceToGo;   // txDTGend
    std::string ctsCaption;     // boxCTS: "To WOL %d " or "To WOP %d "
    std::string toCaption;      // lblWpInfoY: "To %d"
    std::string cts;            // txCTS: "%05.1f°"
    std::string ctsShort;       // conning: "%03.0f"
    std::string nextCourse;     // txCTS2: "%05.1f °" or "---"
    std::string nextCourseLarge;  // txCTS2X: "%03.0f°" or "---"
    std::string nextCourseShort;  // txCTS2Y: "%03.0f" or "---"
    std::string rateOfTurn;     // txROT
    std::string distanceToWol;  // txDTGwp
    std::string distanceBeyondWol;  // txDTG2Y
    std::string timeToGo;       // txTTG
    std::string timeToGoClock;  // conning pnRouteTTG
    std::string eta;            // txETA: "%02d.  %02d:%02d", the speed to go, or "---"
    bool etaIsSpeedToGo = false;
    std::string crossTrack;      // txXTE
    std::string crossTrackUnit;  // "m" or "NM"
    std::string deviation;       // txDev
    // The waypoint information (notes of the target or the next stop).
    bool waypointInfoChanged = false;
    std::string waypointInfo;
    // Monitoring has no valid own position: every figure is "---" and the
    // panels say the position is missing.
    bool noPosition = false;
    // Painting: the deviation in degrees and the bar's share of half the bar (-1..1).
    float deviationDegrees = 0;
    float crossTrackBar = 0;
};

struct PanelOptions {
    bool trackControlAvailable = false;
    bool trackCourseAsCts = true;
    bool etaActualSpeed = false;
    bool speedToGoDisplay = false;  // the conning display shows STG (a click on its ETA switches)
    int etaTimeMode = 0;
    std::string finalWaypointText = "Final WP";  // the language file's text for the last waypoint
    std::string temporaryRouteText = "Temporary route";
    std::string slotText = "Route 1";  // the monitored slot, before the route's name in the title
};

// Number form used for the distances: above 100 no decimals, above 10 one, else two.
std::string FormatPanelDistance(double nm);
// The cross-track distance as shown, without sign: metres below 0.5 NM.
void FormatCrossTrack(double nm, std::string& text, std::string& unit);

MonitorPanelTexts BuildPanelTexts(const shell::R_typ& route, MonitorState& state, const MonitorResults& results,
                                  const OwnShipInput& own, const MonitorSettings& settings,
                                  const PanelOptions& options);

// The texts while monitoring has no valid own position: the captions of the
// target and the next stop stay, every figure is "---".
MonitorPanelTexts NoPositionPanelTexts(const shell::R_typ& route, const MonitorState& state,
                                       const PanelOptions& options);

// What the panels show in place of the figures while the position is missing.
inline constexpr const char* kNoPositionText = "NO POSITION";

}  // namespace routemonitor
