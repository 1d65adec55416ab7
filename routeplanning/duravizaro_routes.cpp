#include "routeplanning/duravizaro_routes.h"

#include <json/json.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "platform/geodesy/geodesy.h"
#include "platform/win/code_page.h"

namespace routeplanning {

namespace {

constexpr size_t kWaypointNameMax = 4000;
constexpr size_t kMessageRoutesMax = 200;

std::string Text(const Json::Value& value) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "  ";
    w["emitUTF8"] = true;
    return Json::writeString(w, value);
}

bool Parse(const std::string& text, Json::Value* root, std::string* why) {
    Json::CharReaderBuilder b;
    Json::CharReaderBuilder::strictMode(&b.settings_);
    b["stackLimit"] = 64;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), root, &errors)) {
        // The first line of the parser's account is enough.
        *why = "not JSON (" + errors.substr(0, errors.find('\n')) + ")";
        return false;
    }
    if (!root->isObject()) {
        *why = "not a JSON object";
        return false;
    }
    return true;
}

// A number member within [lo, hi]; a missing member gives `fallback`.
bool Number(const Json::Value& object, const char* key, double lo, double hi, double fallback, double* out,
            std::string* why) {
    const Json::Value& v = object[key];
    if (v.isNull()) {
        *out = fallback;
        return true;
    }
    if (!v.isNumeric() || !std::isfinite(v.asDouble()) || v.asDouble() < lo || v.asDouble() > hi) {
        *why = std::string("\"") + key + "\" is not a number from " + Json::Value(lo).asString() + " to " +
               Json::Value(hi).asString();
        return false;
    }
    *out = v.asDouble();
    return true;
}

// A text member: UTF-8 in the file, the program's code page once read.
bool String(const Json::Value& object, const char* key, size_t max, std::string* out, std::string* why) {
    const Json::Value& v = object[key];
    if (v.isNull()) {
        out->clear();
        return true;
    }
    const std::string text = v.isString() ? win::Utf8ToCp1252(v.asString(), false) : std::string();
    if (!v.isString() || !win::IsValidUtf8(v.asString()) || text.size() > max) {
        *why = std::string("\"") + key + "\" is not a text of at most " + std::to_string(max) + " characters";
        return false;
    }
    *out = text;
    return true;
}

// Units of 0.1 kn or 0.01 NM as the route keeps them.
uint16_t Scaled(double value, double unit) { return static_cast<uint16_t>(std::lround(value / unit)); }

}  // namespace

std::string RouteFileText(const shell::R_typ& route, int32_t id) {
    Json::Value root(Json::objectValue);
    root["id"] = id;
    root["name"] = win::Cp1252ToUtf8(std::string_view(route.name, strnlen(route.name, sizeof route.name)));
    Json::Value defaults(Json::objectValue);
    defaults["speed"] = route.defaultSpeed * 0.1;
    defaults["lane"] = route.defaultLane * 0.01;
    defaults["turnRadius"] = route.defaultTurnRadius * 0.01;
    root["defaults"] = defaults;
    Json::Value points(Json::arrayValue);
    for (int i = 0; i < route.count && i < shell::kRouteMaxWaypoints; ++i) {
        const shell::WP_typ& wp = route.wp[i];
        if (wp.legMode == 2) continue;  // interpolation points are made again when loaded
        Json::Value p(Json::objectValue);
        p["lat"] = nrm2deg(wp.lat);
        p["lon"] = nrm2deg(wp.lon);
        if (!wp.name.empty()) p["name"] = win::Cp1252ToUtf8(wp.name);
        if (wp.speed) p["speed"] = wp.speed * 0.1;
        if (wp.lane) p["lane"] = wp.lane * 0.01;
        if (wp.turnRadius) p["turnRadius"] = wp.turnRadius * 0.01;
        if (wp.delay) p["delay"] = wp.delay;
        points.append(p);
    }
    root["waypoints"] = points;
    return Text(root) + "\n";
}

bool ReadRouteFileText(const std::string& text, shell::R_typ* route, int32_t* id, std::string* why) {
    std::string reason;
    if (!why) why = &reason;
    if (text.size() > kRouteFileMaxBytes) {
        *why = "larger than a route file can be";
        return false;
    }
    Json::Value root;
    if (!Parse(text, &root, why)) return false;
    double number = 0;
    if (!Number(root, "id", 0, 2147483647.0, 0, &number, why)) return false;
    const int32_t routeId = static_cast<int32_t>(number);
    std::string name;
    if (!String(root, "name", sizeof route->name - 1, &name, why)) return false;
    const Json::Value& defaults = root["defaults"];
    if (!defaults.isNull() && !defaults.isObject()) {
        *why = "\"defaults\" is not an object";
        return false;
    }
    double speed = 0, lane = 0, turn = 0;
    const Json::Value none(Json::objectValue);
    const Json::Value& d = defaults.isObject() ? defaults : none;
    if (!Number(d, "speed", 0, 3276.7, 0, &speed, why) || !Number(d, "lane", 0, 327.67, 0, &lane, why) ||
        !Number(d, "turnRadius", 0, 327.67, 0, &turn, why))
        return false;
    const Json::Value& points = root["waypoints"];
    if (!points.isArray() || points.size() < 2 || points.size() > static_cast<unsigned>(shell::kRouteMaxWaypoints)) {
        *why = "\"waypoints\" is not a list of 2 to " + std::to_string(shell::kRouteMaxWaypoints) + " waypoints";
        return false;
    }
    // Read whole before anything of the route is touched.
    auto read = std::make_unique<shell::R_typ>();
    shell::R_typ& r = *read;
    for (Json::ArrayIndex i = 0; i < points.size(); ++i) {
        const Json::Value& p = points[i];
        const std::string where = "waypoint " + std::to_string(i + 1) + ": ";
        double lat = 0, lon = 0, wpSpeed = 0, wpLane = 0, wpTurn = 0, delay = 0;
        std::string notes;
        if (!p.isObject()) {
            *why = where + "not an object";
            return false;
        }
        if (!p["lat"].isNumeric() || !p["lon"].isNumeric()) {
            *why = where + "no \"lat\" and \"lon\"";
            return false;
        }
        if (!Number(p, "lat", -85.0, 85.0, 0, &lat, why) || !Number(p, "lon", -180.0, 180.0, 0, &lon, why) ||
            !Number(p, "speed", 0, 6553.5, 0, &wpSpeed, why) || !Number(p, "lane", 0, 655.35, 0, &wpLane, why) ||
            !Number(p, "turnRadius", 0, 655.35, 0, &wpTurn, why) || !Number(p, "delay", 0, 32767, 0, &delay, why) ||
            !String(p, "name", kWaypointNameMax, &notes, why)) {
            *why = where + *why;
            return false;
        }
        shell::WP_typ& wp = r.wp[i];
        wp.lat = deg2nrm(lat);
        wp.lon = deg2nrm(lon);
        wp.speed = Scaled(wpSpeed, 0.1);
        wp.lane = Scaled(wpLane, 0.01);
        wp.turnRadius = Scaled(wpTurn, 0.01);
        wp.delay = static_cast<int16_t>(std::lround(delay));
        wp.name = std::move(notes);
    }
    r.count = static_cast<int32_t>(points.size());
    std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
    r.defaultSpeed = static_cast<int16_t>(std::lround(speed * 10));
    r.defaultLane = static_cast<int16_t>(std::lround(lane * 100));
    r.defaultTurnRadius = static_cast<int16_t>(std::lround(turn * 100));
    shell::ResetRoute(*route);
    for (int i = 0; i < r.count; ++i) route->wp[i] = std::move(r.wp[i]);
    route->count = r.count;
    std::memcpy(route->name, r.name, sizeof route->name);
    route->defaultSpeed = r.defaultSpeed;
    route->defaultLane = r.defaultLane;
    route->defaultTurnRadius = r.defaultTurnRadius;
    if (id) *id = routeId;
    return true;
}

bool PlainRouteFileName(const std::string& name) {
    constexpr const char* kEnd = ".json";
    if (name.size() <= 5 || name.size() > 100 || name[0] == '.' || name.compare(name.size() - 5, 5, kEnd) != 0)
        return false;
    for (const unsigned char c : name)
        if (!(std::isalnum(c) || c == ' ' || c == '_' || c == '-' || c == '.' || c == '(' || c == ')')) return false;
    return name.find("..") == std::string::npos;
}

bool ReadPlannerMessage(const std::string& text, PlannerMessage* message, std::string* why) {
    std::string reason;
    if (!why) why = &reason;
    Json::Value root;
    if (!Parse(text, &root, why)) return false;
    const Json::Value& kind = root["message"];
    if (!kind.isString()) {
        *why = "no \"message\"";
        return false;
    }
    PlannerMessage m;
    if (kind.asString() == "hello") {
        m.kind = PlannerMessage::kHello;
    } else if (kind.asString() == "routesChanged") {
        m.kind = PlannerMessage::kRoutesChanged;
        const Json::Value& routes = root["routes"];
        if (!routes.isArray() || routes.size() > kMessageRoutesMax) {
            *why = "\"routes\" is not a list of at most " + std::to_string(kMessageRoutesMax) + " route files";
            return false;
        }
        for (const Json::Value& r : routes) {
            if (!r.isString() || !PlainRouteFileName(r.asString())) {
                *why = "\"routes\" names something that is not a route file of the route folder";
                return false;
            }
            m.routes.push_back(r.asString());
        }
        if (!String(root, "primary", 100, &m.primary, why) || !String(root, "secondary", 100, &m.secondary, why))
            return false;
    } else {
        *why = "unknown message \"" + kind.asString().substr(0, 40) + "\"";
        return false;
    }
    *message = std::move(m);
    return true;
}

std::string ActivateMessageText(const std::string& routeFolder) {
    Json::Value root(Json::objectValue);
    root["message"] = "activate";
    root["maximised"] = true;
    root["routeFolder"] = routeFolder;
    return Text(root);
}

std::string RoutesImportedMessageText(const std::vector<ImportedRoute>& imported,
                                      const std::vector<RefusedRoute>& refused) {
    Json::Value root(Json::objectValue);
    root["message"] = "routesImported";
    Json::Value done(Json::arrayValue);
    for (const ImportedRoute& r : imported) {
        Json::Value v(Json::objectValue);
        v["file"] = r.file;
        v["id"] = r.id;
        v["label"] = win::Cp1252ToUtf8(r.label);
        done.append(v);
    }
    Json::Value failed(Json::arrayValue);
    for (const RefusedRoute& r : refused) {
        Json::Value v(Json::objectValue);
        v["file"] = r.file;
        v["reason"] = r.reason;
        failed.append(v);
    }
    root["imported"] = done;
    root["refused"] = failed;
    return Text(root);
}

}  // namespace routeplanning
