#pragma once

// The tide window's logic without its controls: the period shown and the
// selection of a station, the caption, the View buttons and the page
// showing, the time base, date and day navigation, the ticks, the marked
// and hover points and the minimum safe tide. The window (tides/windows)
// wires its controls to this class and draws from it. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tides/tt_data.h"

namespace tides {

class TTManager;

// The window's 13 colours (0x00BBGGRR as the platform's colour values).
struct TTWinColors {
    static constexpr uint32_t Rgb(int r, int g, int b) {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
    }
    uint32_t seriesColor = Rgb(0, 128, 0);
    uint32_t belowSafeColor = Rgb(200, 0, 0);
    uint32_t markColor = Rgb(0, 0, 255);
    uint32_t arrowColor = Rgb(0, 255, 255);
    uint32_t arrowOutlineColor = Rgb(0, 0, 0);
    uint32_t textColor = Rgb(0, 0, 0);
    uint32_t backgroundColor = Rgb(255, 255, 255);
    uint32_t shadingColor = Rgb(240, 240, 240);
    uint32_t twilight1Color = Rgb(200, 200, 200);
    uint32_t twilight2Color = Rgb(180, 180, 180);
    uint32_t nightColor = Rgb(160, 160, 160);
    uint32_t spareColor1 = Rgb(0, 255, 255);
    uint32_t spareColor2 = Rgb(0, 0, 0);
};

enum class TTPage { GraphTide, GraphStream, Values, HWLW, Levels, Safe };

// The View group: which buttons show, their captions and tops.
struct TTPageButtons {
    enum Button { kGraph, kValues, kHWLW, kLevels, kSafe, kCount };
    std::array<bool, kCount> visible{};
    std::array<int, kCount> top{};
    std::array<std::string, kCount> caption{"Graph", "Heights", "HW / LW", "Levels", "Safe"};
    int groupHeight = 0;
    Button checked = kGraph;
};

// A minimum safe tide typed into an edit, as tenths of a metre (1..200):
// every "m" and the outer blanks go, "." or "," is the decimal mark, the
// value is held to 0.1..20 m and decimals beyond the first are cut off,
// never rounded up. Empty while the text is no number (yet): empty, begun
// with a decimal mark or ended with ",".
std::optional<int> MinSafeTenthsFromText(std::string_view text);

// Which parts of the tide window show at an outer size: small windows
// drop the controls column, the days and min.safe controls, the time-zone
// group, the graphs and the View group, in that order of need.
struct TTWindowParts {
    bool controls = true;     // the column of View, Time Zone and date
    bool minSafeBox = true;   // the graph page's min.safe tide check box
    bool days = true;         // the days labels and edits
    bool timeZone = true;
    bool graphs = true;
    bool viewGroup = true;
    bool datePanel = true;
    bool safeRight = true;    // the safe page's right column
};
TTWindowParts TTWindowPartsAt(int width, int height);

// Where the tide window appears: at the foot of the screen, above the
// waypoint editor when that shows; beside the side tool bar and clear of
// the right-hand panel when the side tool bar is used and not hidden.
struct TTShowPlace {
    int screenHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    int waypointEditorHeight = 0;  // 0 while the editor is hidden
    bool sideToolbar = false;      // the side tool bar shows instead of the top one
    bool hideChecked = false;      // the right-hand panel's "Hide"
    int sideToolbarWidth = 0;
    int mainPanelLeft = 0;
};
struct TTPoint {
    int x = 0, y = 0;
};
TTPoint TTWindowShowPosition(const TTShowPlace& place);

class TTTideWindowModel {
public:
    using Clock = std::function<TDateTime()>;  // ShipTimeNow: the present, taken as UTC

    TTTideWindowModel(TTManager& manager, Clock shipTimeNow);

    // Selects the station and loads seven days from the period start the
    // present (or, while the window is visible, the date shown) gives.
    bool SelectStation(const std::string& number, bool visible);
    // Moves the period to the date (in the time base) and selects again.
    void ChangeDate(TDateTime dateInBase, bool visible);
    // True when the base changed (the station is then selected again).
    bool SetTimeBase(int timeBase, bool visible);
    void HourTick(bool visible);
    // Counts the date picker's follow-up down; true when the picker must
    // now show `*date` (in the time base).
    bool DateSyncTick(TDateTime pickerDate, TDateTime* date);
    void SetMinSafeTide(double metres);

    std::string Caption() const;
    TTPageButtons PageButtons() const;
    // The page a View button shows for the selected station.
    TTPage PageOf(TTPageButtons::Button button) const;
    // The page to show when the window appears.
    TTPage PageOnShow() const;

    bool IsTide() const { return data.tideStation; }
    TDateTime Now() const { return now_ ? now_() : 0; }
    bool HeightAvailable() const { return data.tideStation && data.tideDetails.heightAvailable; }

    // Graph texts: the hour of an axis label and, on a new day, its date.
    std::string AxisLabel(double x);
    // "d.m  hh:nn" (or with one blank) of a UTC time in the time base.
    std::string ReadoutTime(TDateTime utc, bool twoBlanks) const;

    TTManager& manager;
    TTData data;
    TTWinColors colors;
    TTPage page = TTPage::GraphTide;
    TDateTime periodStart = 0;
    std::string lastErrorText;
    int dateSyncCountdown = 0;
    double daysShown = 1.0;
    double minSafeTide = 0.0;
    double maxTideLimit = 0.0;
    TDateTime markTime = 0;
    double markValue = 0.0, markDirection = 0.0;
    TDateTime hoverTime = 0;
    double hoverValue = 0.0, hoverDirection = 0.0;
    TDateTime lastLabelTime = 0;
    // The ETA at the waypoint of the selected safe window, handed over by
    // the main window's waypoint tide-window panel (UTC; 0 none).
    TDateTime etaMarker = 0;

    // A click on a graph leaves the mark alone while the waypoint panel
    // shows the safe window of the station shown.
    bool MarkLocked(bool wpPanelVisible) const;

private:
    Clock now_;
};

}  // namespace tides
