#include "routemonitor/monitor_panel_view.h"

#include <algorithm>
#include <cstring>

namespace routemonitor {

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The monitored route is always route 1 (the primary slot): the title says
// so with its name, as a route selected in route 2 is not the one followed.
std::string RouteTitle(const shell::R_typ& route, const PanelOptions& options) {
    const std::string name = route.routeId == 0xFFFF ? options.temporaryRouteText
                                                     : std::string(route.name, strnlen(route.name, sizeof route.name));
    return name.empty() ? options.slotText : options.slotText + ": " + name;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

RoutePanelForm NextRoutePanelForm(RoutePanelForm shown) {
    return static_cast<RoutePanelForm>((static_cast<int>(shown) + 1) % 3);
}

int EtaBoxTop(RoutePanelForm form, int current) {
    if (form == RoutePanelForm::kRows) return 28;
    if (form == RoutePanelForm::kInfo) return 174;
    return current;
}

std::string InformationLines(const std::string& info, bool* broken) {
    std::size_t at = info.find('>');
    if (at == std::string::npos) at = info.find('<');
    if (broken) *broken = at != std::string::npos;
    if (at == std::string::npos) return info;
    return info.substr(0, at) + "\n" + info.substr(at);
}

void MonitorPanelModel::Update(const shell::R_typ& route, const MonitorState& state, const MonitorPanelTexts& t,
                               const PanelOptions& options) {
    if (t.waypointInfoChanged) waypointInfo_ = state.waypointInfoShown ? t.waypointInfo : std::string();
    MonitorPanelView v;
    v.monitoring = state.monitoring;
    v.titleIsWaypointInfo = !waypointInfo_.empty();
    v.title = v.titleIsWaypointInfo ? waypointInfo_ : RouteTitle(route, options);
    const int last = std::clamp(route.count, 1, shell::kRouteMaxWaypoints) - 1;
    v.finalStop = std::min(state.toWaypoint, shell::kRouteMaxWaypoints - 1) == last;
    v.offTrack = state.offTrackAlert;
    v.large = {Trimmed(t.ctsCaption), t.cts, t.nextCourseLarge, t.rateOfTurn, t.timeToGo, t.crossTrack,
               t.crossTrackUnit};
    InformationFigures& y = v.information;
    y.to = t.toCaption;
    if (v.titleIsWaypointInfo) y.info = InformationLines(waypointInfo_, &y.infoBroken);
    y.cts = t.ctsShort;
    y.nextCourse = t.nextCourseShort;
    y.distanceToWol = t.distanceToWol;
    y.distanceBeyondWol = t.distanceBeyondWol;
    y.timeToGo = Trim(t.timeToGo);
    if (t.noPosition) {
        // The large and information forms say so in their main figure.
        v.large.cts = kNoPositionText;
        v.information.info = kNoPositionText;
        v.information.infoBroken = false;
        v.noPosition = true;
        v.offTrack = false;
        v.rows = {{"Position", kNoPositionText}};
        view_ = std::move(v);
        return;
    }
    v.crossTrackBar = t.crossTrackBar;
    v.deviationDegrees = t.deviationDegrees;
    v.rows = {
        {"XTE", t.crossTrack + " " + t.crossTrackUnit},
        {Trimmed(t.ctsCaption), t.cts},
        {"Deviation", t.deviation},
        {"Next course", t.nextCourse},
        {"DTG", t.distanceToWol + " NM"},
        {"TTG", t.timeToGo},
        // The next stop: "Final WP" or "wp N", with its ETA and distance.
        {t.wpEta, t.eta},
        {"DTG " + t.wpEta, t.distanceToGo + " NM"},
    };
    view_ = std::move(v);
}

void MonitorPanelModel::Clear() {
    view_ = MonitorPanelView{};
    waypointInfo_.clear();
}

QuestionTexts OffTrackQuestion(const std::function<std::string(int key)>& auxText) {
    QuestionTexts q{"Route monitoring", "The ship is off the route.\nContinue monitoring?"};
    if (!auxText) return q;
    // A missing key comes back empty or as the language's "!" marker.
    const auto usable = [](const std::string& s) { return !s.empty() && s != "!"; };
    if (std::string c = auxText(20); usable(c)) q.caption = std::move(c);
    if (std::string t = auxText(21); usable(t)) q.text = std::move(t);
    return q;
}

}  // namespace routemonitor
