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

private:
    Clock now_;
};

}  // namespace tides
