#pragma once

// What the mariner is told about the charts on screen after each drawing
// of the main view: the hints of the usage-band buttons, whether a more
// detailed ENC exists than the band shown, whether the display rests on a
// date other than today, the chart status code with its two alerts, and
// the monitor brightness against its calibrated level. Plain values in,
// the notice states and the code out.

#include <array>
#include <cstdint>
#include <string>

#include "display/notice_manager.h"

namespace display {

constexpr int kStatusBands = 8;
constexpr uint32_t kNoEncScale = 20000000;

struct BandChart {
    bool present = false;
    bool enc = false;
    uint32_t scale = 0;  // compilation scale of the band's best chart
};

// The hint of band k's buttons: "---", "ENC 1:<scale>" or "Non-ENC 1:<scale>",
// with " supressed by ENC!" for a coastal or finer paper chart at least half
// the scale of the ENC one band less detailed.
std::array<std::string, kStatusBands> BandHints(const std::array<BandChart, kStatusBands>& bands);

struct ChartStatusInput {
    std::array<BandChart, kStatusBands> bands;
    int32_t displayedBand = 0;
    bool nonEncDisplayed = false;
    bool encDisplayed = false;
    bool presentationMode = false;  // pres_mode
    bool auxValue = false;          // the view's auxiliary value is 1: charts overlap
    bool followOwnShip = false;
    bool noEncAtOwnShip = false;
    bool replay = false;
    bool ecs = false;
    // The date-dependent display: one of the two range modes selected, and the range.
    bool dateRangeMode = false;
    double firstDate = 0, lastDate = 0;  // days since 30 December 1899
    double now = 0;
    // The chart-status check: S-63 cells not up to date (their names, comma
    // separated) and cells whose chart information is not up to date.
    int32_t outdatedCount = 0;
    std::string outdatedCells;
    int32_t chartInfoCount = 0;
};

struct ChartStatus {
    std::array<std::string, kStatusBands> bandHints;
    bool chartsPresent = false;
    bool betterEncAvailable = false;
    uint32_t bestEncScale = kNoEncScale;
    bool dateOutsideRange = false;
    // 0 charts present, 1 non-ENC displayed, 2 presentation mode, 3 better
    // ENC available, 5 no chart in any band, 7 auxiliary value.
    int32_t code = 5;
};

ChartStatus EvaluateChartStatus(const ChartStatusInput& in);

// Writes what the evaluation found into the notice states; true when they changed.
bool ApplyChartStatus(const ChartStatusInput& in, const ChartStatus& status, OrdNoticeStates& states);

// The alerts the status code stands for: 2026/1026 while a non-ENC chart is
// shown, 2027/1027 in the presentation mode.
struct StatusAlert {
    int32_t key, code;
    bool raised;
};
std::array<StatusAlert, 2> StatusAlerts(int32_t statusCode);

// The monitor brightness against the calibrated level of the scheme; both
// false for a scheme outside day, dusk and night. True when they changed.
bool ApplyBrightness(int level, const std::array<int, 3>& calibrated, int scheme, OrdNoticeStates& states);

}  // namespace display
