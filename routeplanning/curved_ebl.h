#pragma once

// The curved EBL: where the own ship goes when it turns to a new course.
// From the own position the line runs straight on the course over ground
// for the lead distance (the run left before the rudder goes over), then
// turns on a circle of the turn radius until it heads the new course, and
// runs on that course for the distance. In autopilot mode the autopilot
// gives course and turn radius; in manual mode the mariner sets them, on
// the panel or by dragging the curve's handles: the end handle sets the
// distance, the turn handle the course. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "shell/common/hook_slots.h"

namespace settingsfile {
struct CeblFileValues;
}
namespace shell {
struct R_typ;
}

namespace routeplanning {

struct ScreenPt {
    int x = 0, y = 0;
    friend bool operator==(const ScreenPt&, const ScreenPt&) = default;
};

// A chart position on the screen; false when it cannot be placed.
using ToScreen = std::function<bool(const GeoPoint&, ScreenPt*)>;

class CEBLManager : public shell::HookOwner {
public:
    enum Mode : int32_t { kOff = 0, kAutopilot = 1, kManual = 2 };
    static constexpr int kHandleTolerance = 10;  // pixels, each axis
    static constexpr double kMaxDistance = 10.0;  // NM, the panel's limit
    static constexpr double kMaxTurnRadius = 10.0;

    // The [CEBL] keys of the main settings file.
    void LoadSettings(const settingsfile::CeblFileValues& values);
    void SaveSettings(settingsfile::CeblFileValues* values) const;

    // A new mode (0 to 2; others are ignored); the panel follows.
    void SetMode(int32_t mode);
    // Course (degrees), turn radius and distance (NM); the curve is computed
    // again from the last own position. Values out of range are brought in.
    void SetCourseTurnDistance(double course, double turnRadius, double distance, bool fromSensor);
    // The curved EBL can no longer be used: mode off, and a wanted panel goes.
    void SwitchOff();

    // The curve from the own position, its course over ground and the lead
    // (NM run straight before the turn). Mode off leaves no curve.
    void UpdateFromOwnShip(const GeoPoint& own, double courseOverGround, double lead, int = 0);

    // The screen points of the curve and its handles for this pass.
    void Project(const ToScreen& toScreen);
    const std::vector<ScreenPt>& ScreenPoints() const { return screen_; }
    ScreenPt EndScreen() const { return endScreen_; }
    ScreenPt TurnHandleScreen() const { return turnScreen_; }

    // Handles within 10 pixels of a screen point (of the last projection).
    bool HitTestEnd(ScreenPt at) const;
    bool HitTestTurnHandle(ScreenPt at) const;
    bool HitTestOrigin(ScreenPt) const { return false; }
    // A left click: a held handle is let go, else a handle under the click
    // is taken (end first, then in manual mode the turn handle). True when
    // something was taken or let go.
    bool Click(ScreenPt at);

    // The distance (NM) that puts the end of the curve abreast of `at`.
    double TurnFromPoint(const GeoPoint& at) const;
    // The course (degrees) whose line after the turn passes through `at`;
    // negative when there is none (inside the turn circle, or no curve).
    double CourseFromPoint(const GeoPoint& at) const;

    // What the panel shows changed; true: a mode change (the panel stays).
    PELVO_HOOK_SLOT(updatePanel, void(bool hold));

    bool available = true;  // the curved EBL may be used
    bool on = false;        // the panel is wanted and the curve shown
    int32_t mode = kOff;
    double straightTolerance = 0;  // degrees of course change drawn without a turn
    double course = 0;             // degrees
    double turnRadius = 0;         // NM
    double distance = 0;           // NM
    bool dragEnd = false, dragTurn = false, dragOrigin = false;

    bool Defined() const { return !points_.empty(); }
    const std::vector<GeoPoint>& Points() const { return points_; }
    // Bounds of the last curve (west/south to east/north).
    const GeoRect& Bounds() const { return bounds_; }
    GeoPoint EndPoint() const { return end_; }
    GeoPoint TurnHandlePoint() const { return turnHandle_; }

private:
    struct Local {
        double x = 0, y = 0;  // NM east and north of the own position
    };
    void Recompute();
    GeoPoint ToGeo(Local l) const;
    Local ToLocal(const GeoPoint& g) const;

    bool haveOwn_ = false;
    GeoPoint own_;
    double cog_ = 0, lead_ = 0;
    // The turn in the local frame: where it starts, its centre and side
    // (+1 starboard, -1 port, 0 none), where it ends.
    Local turnStart_, centre_, turnEnd_;
    int side_ = 0;
    std::vector<GeoPoint> points_;
    GeoRect bounds_;
    GeoPoint end_, turnHandle_;
    std::vector<ScreenPt> screen_;
    ScreenPt endScreen_, turnScreen_;
    bool projected_ = false;
};

// The lead handed to UpdateFromOwnShip on a cyclic pass: the run along the
// present leg before the turn at the waypoint ahead, while route monitoring
// is in the turn at the waypoint before the steered one; else the default
// turn radius. 0 while the ship turns faster than 5 degrees a minute.
struct CurvedEblLeadInputs {
    GeoPoint own;
    const shell::R_typ* route = nullptr;  // the monitored route
    int32_t steeredWaypoint = -1;         // route monitoring's waypoint steered to
    bool inTurn = false, turnStartPassed = false, offTrack = false;
    int32_t defaultTurnRadius = 0;  // hundredths of a NM; negative: none
    double rateOfTurn = 0;          // degrees a minute
};
double CurvedEblLead(const CurvedEblLeadInputs& in);

// The signed difference a - b brought into -180..180 degrees.
double AngleDifference(double a, double b);

}  // namespace routeplanning
