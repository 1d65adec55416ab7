#pragma once

// The chart's interaction as the other parts use it: keys, tools, marks and buttons.

#include <string_view>
#include <vector>

struct GeoPoint;
class QKeyEvent;

namespace pelvo3 {

// The waypoint list of the main window's route panel.
class WaypointList {
public:
    virtual void RefreshWaypointList() = 0;

protected:
    virtual ~WaypointList() = default;
};

// The main window's keys, for a window that does not use a key itself.
class ForwardedKeys {
public:
    virtual void ForwardedKey(const QKeyEvent& key) = 0;
    // A key of the function keyboard.
    virtual void FunctionKey(int code) = 0;

protected:
    virtual ~ForwardedKeys() = default;
};

// The chart interaction's bearing tool.
class BearingTool {
public:
    // The tool's line runs from `at` (at x, y on the chart) to the cursor.
    virtual void StartBearingLine(const GeoPoint& at, int x, int y) = 0;

protected:
    virtual ~BearingTool() = default;
};

// The event mark's bearing, as the keypads light it.
class EventMark {
public:
    // Lit while the mark's bearing runs, after the button's take-back time too.
    virtual bool EventMarkActive() const = 0;

protected:
    virtual ~EventMark() = default;
};

// The chart's buttons that hold a state (Auto among them), as the chart
// interaction keeps them.
class ChartButtons {
public:
    virtual bool ButtonDown(std::string_view name) const = 0;
    virtual void SetButtonDown(std::string_view name, bool down) = 0;

protected:
    virtual ~ChartButtons() = default;
};

// Search patterns stored as the mariner's routes and lines.
class SearchPatternStore {
public:
    // Point by point as drawing stores them; false when the store refused it.
    virtual bool StoreSarObject(const std::vector<GeoPoint>& points, bool route, int colour) = 0;

protected:
    virtual ~SearchPatternStore() = default;
};

// The chart's drawing tools that other windows arm.
class ChartDrawingTools {
public:
    // The restriction line's step (-1 off) and the delete mode (0 off).
    virtual void SetRestrictionLineStep(int step) = 0;
    virtual void SetDeleteMode(int mode) = 0;
    // The area tool armed (true) or put away.
    virtual void ArmAreaSelect(bool on) = 0;

protected:
    virtual ~ChartDrawingTools() = default;
};

}  // namespace pelvo3
