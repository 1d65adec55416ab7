#include "weatherrouting/sw_routing_manager.h"

#include <algorithm>
#include <cstdio>

#include "weatherrouting/document_values.h"
#include "weatherrouting/routing_time.h"

namespace SWRouting {

namespace {

std::string Formatted(const char* format, const std::string& value) {
    std::string text(format);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

void RoutingResultSlot::Clear() {
    response.reset();
    request.reset();
    layers.clear();
    routePoints.clear();
}

GeoPoint ChartPointOf(double latitude, double longitude) { return GeoPoint{deg2nrm(longitude), deg2nrm(latitude)}; }

std::unique_ptr<Response> ParseResponseText(const std::string& text, std::string* error) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<Response> response(g_swRoutingAcceptor.AcceptResponse(&ctx));
    if (!response && error) *error = ctx.ErrorMessage();
    return response;
}

std::unique_ptr<Request> ParseRequestText(const std::string& text, std::string* error) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<Request> request(g_swRoutingAcceptor.AcceptRequest(&ctx));
    if (!request && error) *error = ctx.ErrorMessage();
    return request;
}

RoutingResultSlot* SWRoutingManager::SlotFor(int slot) { return slot == 1 ? &slot1_ : slot == 2 ? &slot2_ : nullptr; }
const RoutingResultSlot* SWRoutingManager::SlotFor(int slot) const {
    return slot == 1 ? &slot1_ : slot == 2 ? &slot2_ : nullptr;
}
const RoutingResultSlot* SWRoutingManager::SlotOrSelected(int slot) const {
    return slot == 0 ? selected_ : SlotFor(slot);
}

const std::vector<TWParam>* SWRoutingManager::GetSelectedLayers() const {
    return selected_ && !selected_->layers.empty() ? &selected_->layers : nullptr;
}

bool SWRoutingManager::HasRoute(int slot) const {
    const RoutingResultSlot* s = SlotOrSelected(slot == 1 || slot == 2 ? slot : 0);
    return s && s->HasRoute();
}

bool SWRoutingManager::SelectRoute(int slot) {
    RoutingResultSlot* s = SlotFor(slot);
    if (!s) return false;
    selectedNumber_ = slot;
    selected_ = s;
    return true;
}

bool SWRoutingManager::SwapRoutes() {
    std::swap(slot1_, slot2_);
    return SelectRoute(selectedNumber_);
}

const EvaluatedRoute* SWRoutingManager::SelectedRoute() const {
    return selected_ && selected_->response ? selected_->response->evaluatedRoute : nullptr;
}

std::string SWRoutingManager::GetRouteName() const {
    const EvaluatedRoute* route = SelectedRoute();
    if (!route) return "";
    return route->RouteId ? route->RouteId : "Unnamed";
}

void SWRoutingManager::SetWindLimit(double knots) {
    windLimit_ = knots == 0 ? 0 : knots - 0.01;
    ColourRoute(1);
    ColourRoute(2);
}

void SWRoutingManager::SetWaveLimit(double metres) {
    waveLimit_ = metres == 0 ? 0 : metres - 0.01;
    ColourRoute(1);
    ColourRoute(2);
}

void SWRoutingManager::SetRelativeDirectionMode(int mode) { relativeDirectionMode_ = std::clamp(mode, 0, 2); }

bool SWRoutingManager::LoadResponse(const std::filesystem::path& responseFile, int slot) {
    return LoadInto(slot == 1 ? slot1_ : slot2_, responseFile);
}

bool SWRoutingManager::LoadInto(RoutingResultSlot& slot, const std::filesystem::path& path) {
    slot.Clear();
    if (path.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        lastError_ = Formatted("Could not find file %s", path.string());
        return false;
    }
    std::string text;
    if (!ReadTextFileAnyEncoding(path, &text)) {
        lastError_ = Formatted("Error while loading file %s", path.string());
        return false;
    }
    std::string parseError;
    slot.response = ParseResponseText(text, &parseError);
    if (!slot.response) {
        lastError_ = Formatted("XML parser failed to accept response file. %s", parseError);
        return false;
    }
    std::filesystem::path copyPath = path;
    copyPath.replace_extension(".prc");
    if (!std::filesystem::exists(copyPath, ec)) {
        lastError_ = Formatted("Could not find request file %s", copyPath.string());
        return false;
    }
    if (!ReadTextFileAnyEncoding(copyPath, &text)) {
        lastError_ = Formatted("Error while loading request file %s", copyPath.string());
        return false;
    }
    slot.request = ParseRequestText(text, &parseError);
    if (!slot.request) {
        lastError_ = Formatted("XML parser failed to accept request file. %s", parseError);
        return false;
    }
    if (slot.response->status != kCompletedWithSuccess) {
        lastError_ = slot.response->errorMessage ? slot.response->errorMessage
                                                 : "The routing service did not complete the calculation.";
        return false;
    }
    const int number = &slot == &slot1_ ? 1 : 2;
    if (!SetRouteColouring(number)) {
        lastError_ = Formatted("No weather data found in response file %s", path.string());
        return false;
    }
    if (!ColourRoute(number)) {
        lastError_ = "Could not set route coloring from response file.";
        return false;
    }
    return true;
}

const std::vector<TWRoutePoint>* SWRoutingManager::GetRoutePoints(int slot) const {
    const RoutingResultSlot* s = slot == 0 ? selected_ : SlotFor(slot);
    return s ? &s->routePoints : nullptr;
}

double SWRoutingManager::GetWaypointTime(int index) const {
    const EvaluatedRoute* route = SelectedRoute();
    if (!route || index < 0 || index >= route->GetWaypointCount()) return -1;
    const PerformanceWaypoint* w = route->GetWaypoint(index);
    return TryParseRoutingTime(w->Time ? w->Time : "").value_or(-1);
}

bool SWRoutingManager::GetDepartureTime(double* time) const {
    if (!HasRoute(0) || !time) return false;
    const EvaluatedRoute* route = SelectedRoute();
    if (!route || route->GetWaypointCount() == 0) return false;
    const PerformanceWaypoint* first = route->GetWaypoint(0);
    // A departure time that does not exist reads as none.
    *time = DateTimeToVariantTime(TryParseRoutingTime(first->Time ? first->Time : "").value_or(0));
    return *time != 0;
}

bool SWRoutingManager::GetPositionAtTime(int slot, GeoPoint* position, double t) const {
    const RoutingResultSlot* s = SlotFor(slot);
    if (!s || !s->response || !position) return false;
    const EvaluatedRoute* route = s->response->evaluatedRoute;
    if (!route) return false;
    const int count = route->GetWaypointCount();
    if (count == 0) return false;
    // Every waypoint's time first: a time that does not exist gives no position.
    std::vector<double> times(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PerformanceWaypoint* w = route->GetWaypoint(i);
        const std::optional<double> t = TryParseRoutingTime(w->Time ? w->Time : "");
        if (!t) return false;
        times[static_cast<size_t>(i)] = *t;
    }
    auto pointOf = [&](int i) {
        const PerformanceWaypoint* w = route->GetWaypoint(i);
        return ChartPointOf(w->Lat, w->Lon);
    };
    if (t <= times[0]) {
        *position = pointOf(0);
        return true;
    }
    if (t > times[count - 1]) {
        *position = pointOf(count - 1);
        return true;
    }
    int i = 1;
    double ti = times[1];
    while (t > ti) ti = times[++i];
    const PerformanceWaypoint* from = route->GetWaypoint(i - 1);
    const double te = times[i - 1];
    double td = te;
    if (from->StoppageDuration > 0) {
        if (t <= te + from->StoppageDuration / 24.0) {
            *position = pointOf(i - 1);
            return true;
        }
        td = te + from->StoppageDuration / 24.0;
    }
    const GeoPoint a = pointOf(i - 1);
    const GeoPoint b = pointOf(i);
    double distance = 0, course = 0;
    RL_InvPosComputation(a, b, &distance, &course);
    const double share = ti > td ? (t - td) / (ti - td) : 1.0;
    RL_DirPosComputation(a, position, course, distance * share);
    return true;
}

}  // namespace SWRouting
