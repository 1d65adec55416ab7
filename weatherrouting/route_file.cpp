// The result of a routing response as a program route file: the LST
// sentences that the user-object store imports like any other route.

#include <QDate>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "weatherrouting/document_values.h"
#include "weatherrouting/request_id.h"
#include "weatherrouting/route_file.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"

namespace SWRouting {

namespace {

// Nearest whole number, halves to the even neighbour.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

std::string Format(const char* format, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string RouteName(const EvaluatedRoute& route) {
    std::string name = LstFieldText(route.RouteId ? route.RouteId : "");
    if (name.empty())
        name =
            "Seaware response " + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    if (name.size() > 30) {
        EraseAllNoCase(&name, "(evaluated)");
        EraseAllNoCase(&name, "(optimized)");
        if (name.size() > 30) name.resize(30);
    }
    return name;
}

std::string TagLine(const Response& response, const Request* request) {
    if (response.requestType == kEvaluateRoute || response.requestType == kEvaluateRouteWithDynamics)
        return "$PODNI,{TG}SeaWare,Evaluated";
    std::string line = "$PODNI,{TG}SeaWare,Optimized";
    const int priority = request && request->optSettings ? request->optSettings->Priority : 0;
    static const char* const kPriorities[] = {"", ",ArrivalTime", ",SailingTime", ",LowestFuel", ",TotalCost"};
    if (priority >= 1 && priority <= 4) line += kPriorities[priority];
    return line;
}

// Writes the lines beside the file and renames them over it, so that a
// failed write never leaves half a route behind.
bool SaveLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const std::string& line : lines) out << line << "\r\n";
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

std::string FormatRoutingPosition(double latitude, double longitude) {
    const double lat = std::fabs(latitude), lon = std::fabs(longitude);
    const int latDegrees = static_cast<int>(std::floor(lat));
    const int lonDegrees = static_cast<int>(std::floor(lon));
    return Format("%02d%06.3f,%1s,%03d%06.3f,%1s", latDegrees, (lat - latDegrees) * 60.0, latitude > 0 ? "N" : "S",
                  lonDegrees, (lon - lonDegrees) * 60.0, longitude > 0 ? "E" : "W");
}

std::vector<std::string> RouteLinesFromResponse(const Response& response, const Request* request, int defaultCrossTrack,
                                                int defaultSpeed, int defaultTurnRadius, std::string* error) {
    const EvaluatedRoute* route = response.evaluatedRoute;
    if (!route || route->GetWaypointCount() == 0) {
        *error = "The response does not contain any waypoints.";
        return {};
    }
    const std::string requestId = response.requestID ? response.requestID : "";
    // The id names the kept response file later on: only a plain one may.
    if (!requestId.empty() && !IsPlainRequestId(requestId)) {
        *error = "The response's request id is not a plain identifier.";
        return {};
    }
    const int count = route->GetWaypointCount();
    std::vector<std::string> lines;
    lines.push_back("$PODNAD");
    double total = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const PerformanceWaypoint* a = route->GetWaypoint(i);
        const PerformanceWaypoint* b = route->GetWaypoint(i + 1);
        double distance = 0, course = 0;
        RL_InvPosComputation(ChartPointOf(a->Lat, a->Lon), ChartPointOf(b->Lat, b->Lon), &distance, &course);
        total += distance;
    }
    lines.push_back(Format("$PODNR,%.01f,%d,", total, count) + RouteName(*route));

    const PerformanceWaypoint* first = route->GetWaypoint(0);
    int routeSpeed = defaultSpeed;
    if (request && request->route)
        routeSpeed = Round(request->route->RouteSpeedSetting * 10.0);
    else if (first->LegSpeedSetting != 0)
        routeSpeed = Round(first->LegSpeedSetting * 10.0);
    if (routeSpeed == 0) routeSpeed = 10;
    lines.push_back(Format("$PODNP,8,%s,%d,%d,%d,0,L,N,0", FormatRoutingPosition(first->Lat, first->Lon).c_str(),
                           defaultCrossTrack, defaultTurnRadius, routeSpeed));

    std::string letter = " ";
    double lastSailed = 0;
    bool sailed = false;
    for (int i = 0; i < count; ++i) {
        const PerformanceWaypoint* w = route->GetWaypoint(i);
        int crossTrack = w->LegIsTrackOptimizable ? 0 : defaultCrossTrack;
        int speed = w->LegIsSpeedOptimizable ? 0 : routeSpeed;
        switch (w->LegType) {
            case kLegRhumbLine: letter = "L"; break;
            case kLegGreatCircle: letter = "G"; break;
            case kLegTransit:
                letter = "L";
                crossTrack = defaultCrossTrack;
                speed = routeSpeed;
                break;
            default: break;
        }
        if (w->LegPerformance && w->LegPerformance->Speed > 0) {
            speed = Round(w->LegPerformance->Speed * 10.0);
            lastSailed = w->LegPerformance->Speed;
            sailed = true;
        }
        int stoppage = 0;
        if (w->HasStoppageDuration)
            stoppage = Round(w->StoppageDuration * 60.0);
        else if (w->HasStoppageDurationHours)
            stoppage = Round(w->StoppageDurationHours * 60.0);
        const std::string written = letter == "G" && w->LegDistance <= 300 ? "L" : letter;
        lines.push_back(Format("$PODNP,9,%s,%d,%d,%d,%d,%1s,N,0", FormatRoutingPosition(w->Lat, w->Lon).c_str(),
                               crossTrack, 0, speed, stoppage, written.c_str()));
        if (i == 0) {
            lines.push_back("$PODNI,{FR}");
            lines.push_back("$PODNI,{TO}");
            lines.push_back("$PODNI,{OW}");
            lines.push_back(TagLine(response, request));
            lines.push_back("$PODNI,{SW}" + requestId);
            continue;
        }
        if (w->LegSpeedSetting != 0 && (!sailed || w->LegSpeedSetting != lastSailed))
            lines.push_back(Format("$PODNI,Speed setting: %.2f kn", w->LegSpeedSetting));
        if (w->LegPowerSetting != 0) lines.push_back(Format("$PODNI,Power setting: %.2f", w->LegPowerSetting));
        if (w->LegRpmSetting != 0) lines.push_back(Format("$PODNI,RPM setting: %.2f", w->LegRpmSetting));
    }
    return lines;
}

bool SWRoutingManager::CreateRouteFromResponse(const std::filesystem::path& routeFile, int defaultCrossTrack,
                                               const Response* response, const Request* request, int defaultSpeed,
                                               int defaultTurnRadius) {
    if (!response) {
        if (selected_ && selected_->response) {
            response = selected_->response.get();
            if (!request) request = selected_->request.get();
        }
    } else if (!request && selected_) {
        request = selected_->request.get();
    }
    if (!response) {
        lastError_ = "No response is currently loaded.";
        return false;
    }
    std::string error;
    const std::vector<std::string> lines =
        RouteLinesFromResponse(*response, request, defaultCrossTrack, defaultSpeed, defaultTurnRadius, &error);
    if (lines.empty()) {
        lastError_ = error;
        return false;
    }
    if (!SaveLines(routeFile, lines)) {
        lastError_ = "Could not write route file " + routeFile.string();
        return false;
    }
    return true;
}

bool SWRoutingManager::CreateRouteFile(const std::filesystem::path& responseFile, int defaultCrossTrack,
                                       int defaultSpeed, int defaultTurnRadius) {
    std::error_code ec;
    if (!std::filesystem::exists(responseFile, ec)) {
        lastError_ = "Could not find file " + responseFile.string();
        return false;
    }
    std::string text;
    if (!ReadTextFileAnyEncoding(responseFile, &text)) {
        lastError_ = "Error while loading file " + responseFile.string();
        return false;
    }
    std::string parseError;
    std::unique_ptr<Response> response = ParseResponseText(text, &parseError);
    if (!response) {
        lastError_ = "XML parser failed to accept response file. " + parseError;
        return false;
    }
    if (response->status != kCompletedWithSuccess) {
        lastError_ =
            response->errorMessage ? response->errorMessage : "The routing service did not complete the calculation.";
        return false;
    }
    std::filesystem::path copyPath = responseFile;
    copyPath.replace_extension(".prc");
    if (!std::filesystem::exists(copyPath, ec)) {
        lastError_ = "Could not find request file " + copyPath.string();
        return false;
    }
    if (!ReadTextFileAnyEncoding(copyPath, &text)) {
        lastError_ = "Error while loading request file " + copyPath.string();
        return false;
    }
    std::unique_ptr<Request> request = ParseRequestText(text, &parseError);
    if (!request) {
        lastError_ = "XML parser failed to accept request file. " + parseError;
        return false;
    }
    std::filesystem::path routeFile = responseFile;
    routeFile.replace_extension(".lst");
    return CreateRouteFromResponse(routeFile, defaultCrossTrack, response.get(), request.get(), defaultSpeed,
                                   defaultTurnRadius);
}

}  // namespace SWRouting
