#include "tides/tt_window_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"

namespace tides {

std::optional<int> MinSafeTenthsFromText(std::string_view text) {
    if (text.empty() || text.front() == '.' || text.front() == ',' || text.back() == ',') return std::nullopt;
    std::string number;
    for (char c : text)
        if (c != 'm') number += c == ',' ? '.' : c;
    const size_t first = number.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    number = number.substr(first, number.find_last_not_of(' ') - first + 1);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
    return static_cast<int>(std::floor(std::clamp(value, 0.1, 20.0) * 10.0));
}

TTTideWindowModel::TTTideWindowModel(TTManager& m, Clock shipTimeNow)
    : manager(m), data(m), now_(std::move(shipTimeNow)) {}

bool TTTideWindowModel::SelectStation(const std::string& number, bool visible) {
    if (number != data.stationNumber) {
        markTime = 0;
        markValue = markDirection = 0.0;
    }
    TDateTime t = now_ ? now_() : 0;
    if (visible) t = std::floor(periodStart) + (t - std::floor(t));
    // One hour before now, down to a whole multiple of the days shown in hours.
    double u = manager.ToDisplayTime(t, &data.station) - 1.0 / 24.0;
    u = std::floor(u / daysShown * 24.0) / 24.0 * daysShown;
    periodStart = manager.FromDisplayTime(u, &data.station);
    auto newest = [this](const char* prefix, const char* unknown) {
        lastErrorText = data.errors.empty() ? unknown : prefix + data.errors.back();
    };
    if (!data.SelectStation(number, periodStart)) {
        newest("Could not select station, reason: ", "Could not select station, unknown reason");
        return false;
    }
    if (!data.UpdateStationData(periodStart)) {
        newest("Could not update station data, reason: ", "Could not update station data, unknown reason");
        return false;
    }
    if ((data.tideStation && !data.tidePrediction.heights.empty()) ||
        (!data.tideStation && !data.streamPrediction.rates.empty()))
        periodStart = data.origin;
    TTAstro& astro = manager.astro();
    if (!astro.SetPosition(data.station.latitude, data.station.longitude) ||
        !astro.UpdateAstro(periodStart, TTData::kPeriodDays))
        astro.Clear();
    dateSyncCountdown = 1;
    // Keep a page the station offers.
    if (data.tideStation && !data.tideDetails.heightAvailable) {
        if (page == TTPage::GraphTide || page == TTPage::Values || page == TTPage::GraphStream || page == TTPage::Safe)
            page = TTPage::HWLW;
    } else if (data.tideStation) {
        if (page == TTPage::GraphStream) page = TTPage::GraphTide;
    } else if (page == TTPage::GraphTide || page == TTPage::Safe ||
               (data.station.type != kStreamHarmonic && page == TTPage::HWLW)) {
        page = TTPage::GraphStream;
    }
    return true;
}

void TTTideWindowModel::ChangeDate(TDateTime dateInBase, bool visible) {
    TDateTime t = manager.ToDisplayTime(periodStart, &data.station);
    periodStart = manager.FromDisplayTime(std::floor(dateInBase) + (t - std::floor(t)), &data.station);
    SelectStation(data.stationNumber, visible);
}

bool TTTideWindowModel::SetTimeBase(int timeBase, bool visible) {
    if (manager.timeBase().timeBase == timeBase) return false;
    manager.SetTimeBase(timeBase);
    SelectStation(data.stationNumber, visible);
    return true;
}

void TTTideWindowModel::HourTick(bool visible) {
    if (!visible) return;
    periodStart += 1.0 / 24.0;
    SelectStation(data.stationNumber, visible);
}

bool TTTideWindowModel::DateSyncTick(TDateTime pickerDate, TDateTime* date) {
    if (dateSyncCountdown < 0) return false;
    if (--dateSyncCountdown != 0) return false;
    TDateTime d = manager.ToDisplayTime(periodStart, &data.station);
    if (std::floor(d) == std::floor(pickerDate)) return false;
    *date = d;
    return true;
}

void TTTideWindowModel::SetMinSafeTide(double metres) { minSafeTide = metres; }

std::string TTTideWindowModel::Caption() const {
    std::string text = "TotalTide";
    if (data.station.name.empty())
        text += " <No port>";
    else
        text += (data.tideStation ? " tides at " : " tidal stream at ") + data.station.name;
    switch (manager.timeBase().timeBase) {
        case TTTimeBase::kUtc: text += " (UTC)"; break;
        case TTTimeBase::kLocal:
            text += " (Time zone " + data.station.GetDisplayZoneText(manager.timeBase()) + ")";
            break;
        case TTTimeBase::kShip: text += " (Ship time)"; break;
        default: break;
    }
    return text;
}

TTPageButtons TTTideWindowModel::PageButtons() const {
    TTPageButtons b;
    b.visible[TTPageButtons::kLevels] = true;
    if (data.tideStation) {
        b.caption[TTPageButtons::kHWLW] = "HW / LW";
        b.visible[TTPageButtons::kHWLW] = true;
        b.caption[TTPageButtons::kLevels] = "Levels";
        if (data.tideDetails.heightAvailable) {
            b.caption[TTPageButtons::kValues] = "Heights";
            b.visible[TTPageButtons::kGraph] = b.visible[TTPageButtons::kValues] = b.visible[TTPageButtons::kSafe] =
                true;
        }
    } else {
        if (data.station.type == kStreamHarmonic) {
            b.caption[TTPageButtons::kHWLW] = "Ebb / Flood";
            b.visible[TTPageButtons::kHWLW] = true;
        }
        b.visible[TTPageButtons::kGraph] = true;
        b.caption[TTPageButtons::kValues] = "Rates";
        b.visible[TTPageButtons::kValues] = true;
        b.caption[TTPageButtons::kLevels] = "Notes";
    }
    int y = 21;
    for (int i = 0; i < TTPageButtons::kCount; ++i) {
        if (!b.visible[static_cast<size_t>(i)]) continue;
        b.top[static_cast<size_t>(i)] = y;
        y += 19;
    }
    b.groupHeight = y + 4;
    switch (page) {
        case TTPage::GraphTide:
        case TTPage::GraphStream: b.checked = TTPageButtons::kGraph; break;
        case TTPage::Values: b.checked = TTPageButtons::kValues; break;
        case TTPage::HWLW: b.checked = TTPageButtons::kHWLW; break;
        case TTPage::Levels: b.checked = TTPageButtons::kLevels; break;
        case TTPage::Safe: b.checked = TTPageButtons::kSafe; break;
    }
    return b;
}

TTPage TTTideWindowModel::PageOf(TTPageButtons::Button button) const {
    switch (button) {
        case TTPageButtons::kGraph: return data.tideStation ? TTPage::GraphTide : TTPage::GraphStream;
        case TTPageButtons::kValues: return TTPage::Values;
        case TTPageButtons::kHWLW: return TTPage::HWLW;
        case TTPageButtons::kLevels: return TTPage::Levels;
        default: return TTPage::Safe;
    }
}

TTPage TTTideWindowModel::PageOnShow() const {
    if (!data.tideStation) return TTPage::GraphStream;
    return data.tideDetails.heightAvailable ? TTPage::GraphTide : TTPage::HWLW;
}

std::string TTTideWindowModel::AxisLabel(double x) {
    TDateTime a = std::floor(x * 24.0 + 0.5) / 24.0 + data.origin;
    TDateTime b = manager.ToDisplayTime(a, &data.station);
    int h = static_cast<int>(std::floor((b - std::floor(b)) * 24.0 + 1.0 / 48.0));
    if (h == 24) h = 0;
    bool newDay = lastLabelTime < b && std::floor(b) - std::floor(lastLabelTime) >= 1;
    char text[32];
    std::snprintf(text, sizeof text, "%02d", h);
    std::string out = text;
    if (newDay) {
        win::SystemTime st;
        if (win::DecodeDateTime(b, &st)) {
            std::snprintf(text, sizeof text, "\n%02d.%02d", st.day, st.month);
            out += text;
        }
    }
    lastLabelTime = b;
    return out;
}

std::string TTTideWindowModel::ReadoutTime(TDateTime utc, bool twoBlanks) const {
    win::SystemTime st;
    if (!win::DecodeDateTime(manager.ToDisplayTime(utc, &data.station), &st)) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d%s%02d:%02d", st.day, st.month, twoBlanks ? "  " : " ", st.hour, st.minute);
    return text;
}

bool TTTideWindowModel::MarkLocked(bool wpPanelVisible) const {
    const TTSafeInterval& sel = data.selectedInterval;
    return wpPanelVisible && sel.station && sel.station->stationNumber == data.stationNumber;
}

TTWindowParts TTWindowPartsAt(int w, int h) {
    TTWindowParts p;
    p.controls = w >= 367 && h >= 88;
    p.minSafeBox = w >= 622;
    p.days = w >= 542;
    p.timeZone = h >= 295;
    p.graphs = h >= 180;
    p.viewGroup = h >= 212;
    p.datePanel = h >= 88;
    p.safeRight = w >= 622;
    return p;
}

TTPoint TTWindowShowPosition(const TTShowPlace& place) {
    TTPoint at;
    at.y = place.screenHeight - place.windowHeight - place.waypointEditorHeight;
    if (place.sideToolbar && !place.hideChecked) {
        at.x = place.sideToolbarWidth;
        if (place.mainPanelLeft < at.x + place.windowWidth)
            at.x = std::max(0, place.mainPanelLeft - place.windowWidth);
    }
    return at;
}

}  // namespace tides
