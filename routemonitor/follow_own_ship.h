#pragma once

// Following the own ship on the main chart: whether the chart must be
// re-centred and where, so that a ship under way has more chart ahead and a
// stopped ship is re-centred only when it leaves a central zone. Also keeps
// floating dialogs inside the chart area. Screen pixels throughout.

namespace routemonitor {

struct FollowInput {
    int zoomLevel = 0;  // 0..20
    bool recentrePending = false;
    bool autoDown = false;     // the Auto tool button
    int shipX = 0, shipY = 0;  // the own ship on the main view
    int centreX = 0, centreY = 0;
    int width = 0, height = 0;  // the map
    int boatSens = 5;           // "How frequent to change chart display"
    int boatOff = 5;            // "To show further ahead"
    float cog = 0, sog = 0;
    float chartRotation = 0;
    bool dispModeFirstItem = false;  // the display-mode list shows its first item
};

struct FollowDecision {
    bool recentre = false;
    int x = 0, y = 0;  // the new centre
};

// The look-ahead margin last computed (pixels), read by the look-ahead test.
struct FollowState {
    int lookAheadMargin = 1;
};

FollowDecision AutoFollowOwnShip(bool force, const FollowInput& in, FollowState& state);

// The own ship lies beyond the look-ahead line for its course.
bool IsOwnShipPastLookAhead(float rotation, const FollowInput& in, int margin);

// The rotation the view takes at the next re-centring: the steering course
// in a course-following display; with orientation by mode 0 for north up
// ('N') and the reported course for course up ('C').
float NextViewRotation(float stored, bool dispModeThirdItem, bool orientationByMode, char orientationMode,
                       float steeringCourse, float reportedCourse);

struct FormRect {
    int left = 0, top = 0, width = 0, height = 0;
};
// A visible dialog kept inside the chart area and left of the main panel.
FormRect ClampFormToMapPanel(FormRect form, const FormRect& mapPanel, bool mainPanelVisible, int mainPanelLeft);

}  // namespace routemonitor
