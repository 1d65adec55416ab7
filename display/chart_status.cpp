#include "display/chart_status.h"

#include <cmath>

namespace display {

std::array<std::string, kStatusBands> BandHints(const std::array<BandChart, kStatusBands>& bands) {
    std::array<std::string, kStatusBands> hints;
    for (int k = 0; k < kStatusBands; ++k) {
        const BandChart& b = bands[static_cast<std::size_t>(k)];
        if (!b.present) {
            hints[static_cast<std::size_t>(k)] = "---";
            continue;
        }
        std::string hint = (b.enc ? "ENC 1:" : "Non-ENC 1:") + std::to_string(b.scale);
        if (k >= 4 && !b.enc) {
            const BandChart& coarser = bands[static_cast<std::size_t>(k - 1)];
            if (coarser.present && coarser.enc && b.scale >= coarser.scale / 2) hint += " supressed by ENC!";
        }
        hints[static_cast<std::size_t>(k)] = hint;
    }
    return hints;
}

ChartStatus EvaluateChartStatus(const ChartStatusInput& in) {
    ChartStatus s;
    s.bandHints = BandHints(in.bands);
    // Going up the bands, the most detailed band with an ENC decides.
    for (int k = 0; k < kStatusBands; ++k) {
        const BandChart& b = in.bands[static_cast<std::size_t>(k)];
        if (!b.present) continue;
        s.chartsPresent = true;
        if (b.enc) {
            s.betterEncAvailable = k > in.displayedBand;
            s.bestEncScale = b.scale;
        }
    }
    if (in.dateRangeMode) {
        const double today = std::floor(in.now);
        s.dateOutsideRange = today < in.firstDate || today > in.lastDate;
    }
    if (in.nonEncDisplayed)
        s.code = 1;
    else if (in.presentationMode)
        s.code = 2;
    else if (in.auxValue)
        s.code = 7;
    else if (s.betterEncAvailable)
        s.code = 3;
    else if (s.chartsPresent)
        s.code = 0;
    else
        s.code = 5;
    return s;
}

bool ApplyChartStatus(const ChartStatusInput& in, const ChartStatus& status, OrdNoticeStates& states) {
    const OrdNoticeStates before = states;
    states.atOwnShip = in.followOwnShip;
    states.betterEncAvailable = status.betterEncAvailable;
    states.betterEncScale = status.betterEncAvailable ? status.bestEncScale : kNoEncScale;
    states.replayMode = in.replay;
    states.ecsMode = in.ecs;
    states.noEncAtOwnShip = in.noEncAtOwnShip;
    states.nonEcdisPresentation = in.encDisplayed && in.presentationMode;
    states.encNotUpToDate = in.outdatedCount > 0;
    if (in.outdatedCount > 0) {
        const bool several = in.outdatedCount > 1;
        const std::string& cells = in.outdatedCells;
        states.notUpToDateText =
            several ? "SSE 27 - ENCs " + cells + " are not up to date. MUST NOT be used for Primary NAVIGATION"
                    : "SSE 27 - ENC " + cells + " is not up to date. MUST NOT be used for Primary NAVIGATION";
        states.notUpToDateHint =
            several ? "SSE 27 - ENCs " + cells +
                          " are not up to date.\nNew Editions, Re-issues or Updates for these cells are missing and "
                          "therefore\nMUST NOT be used for Primary NAVIGATION"
                    : "SSE 27 - ENC " + cells +
                          " is not up to date.\nA New Edition, Re-issue or Update for this cell is missing and "
                          "therefore\nMUST NOT be used for Primary NAVIGATION";
    } else {
        // The long text keeps its last value; it shows only with the short one.
        states.notUpToDateText.clear();
    }
    states.chartInfoNotUpToDate = in.chartInfoCount > 0;
    states.overlap = in.auxValue;
    states.nonEncData = in.nonEncDisplayed;
    states.displayNotRealTime = status.dateOutsideRange;
    return !(states == before);
}

std::array<StatusAlert, 2> StatusAlerts(int32_t statusCode) {
    return {StatusAlert{2026, 1026, statusCode == 1}, StatusAlert{2027, 1027, statusCode == 2}};
}

bool ApplyBrightness(int level, const std::array<int, 3>& calibrated, int scheme, OrdNoticeStates& states) {
    const OrdNoticeStates before = states;
    states.brightnessAbove = states.brightnessBelow = false;
    if (scheme >= 0 && scheme <= 2) {
        const int reference = calibrated[static_cast<std::size_t>(scheme)];
        states.brightnessAbove = level > reference;
        states.brightnessBelow = level < reference;
    }
    return !(states == before);
}

}  // namespace display
