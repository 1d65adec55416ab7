#include <cstdio>
#include <system_error>

#include "platform/win/file_replace.h"
#include "platform/win/ini_file.h"
#include "userobjects/info_text.h"
#include "userobjects/lst_format.h"
#include "userobjects/object_store.h"
#include "userobjects/route_files.h"
#include "userobjects/store_geo.h"

namespace userobjects {

namespace {

const char* WarnLetter(int mode) { return mode == 1 ? "T" : (mode == 2 ? "D" : "N"); }

std::string RouteLstText(TDbObj& store, const shell::R_typ& route) {
    std::string out;
    char line[256];
    auto put = [&](const std::string& s) { out += s + "\r\n"; };

    std::string name(route.name, strnlen(route.name, sizeof route.name));
    const std::string second(route.comment, strnlen(route.comment, sizeof route.comment));
    if (!second.empty()) name += "-" + second;
    if (name.size() > 29) name.resize(29);
    put("$PODNR,0,0," + name);

    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < count; ++i) {
        const shell::WP_typ& wp = route.wp[i];
        const std::string pos = LstPosition(wp.lon, wp.lat);
        if (i == 0) {
            std::snprintf(line, sizeof line, "$PODNP,8,%s,%d,%d,%d", pos.c_str(), route.defaultLane,
                          route.defaultTurnRadius, route.defaultSpeed);
            put(line);
        }
        if (wp.legMode == 2) {
            std::snprintf(line, sizeof line, "$PODNP,13,%s,%d,%d,%d", pos.c_str(), wp.lane, wp.turnRadius, wp.speed);
        } else {
            std::snprintf(line, sizeof line, "$PODNP,9,%s,%d,%d,%d,%d,%s,%s,%d", pos.c_str(), wp.lane, wp.turnRadius,
                          wp.speed, wp.delay, wp.legMode == 1 ? "G" : "L", WarnLetter(wp.warnMode), wp.warnValue);
        }
        put(line);
        const RouteInfoTags tags = ReadRouteTags(store.ReadInfo(route.routeId, i + 1));
        const std::pair<const char*, const std::string*> written[] = {{kTagFrom, &tags.from},
                                                                      {kTagTo, &tags.to},
                                                                      {kTagOwner, &tags.owner},
                                                                      {kTagTags, &tags.tags},
                                                                      {kTagImage, &tags.image}};
        for (const auto& [tag, value] : written) {
            if (!value->empty()) put(std::string("$PODNI,") + tag + *value);
        }
        // The note, a line per piece of at most 73 characters.
        std::size_t start = 0;
        const std::string& note = wp.name;
        while (start < note.size()) {
            std::size_t end = note.find('\n', start);
            if (end == std::string::npos) end = note.size();
            std::size_t stop = end;
            if (stop > start && note[stop - 1] == '\r') --stop;
            for (std::size_t p = start; p < stop; p += 73)
                put("$PODNI," + note.substr(p, std::min<std::size_t>(73, stop - p)));
            start = end + 1;
        }
    }

    const bool forward = route.wp[0].forward != 0;
    const int critical = std::clamp<int>(route.criticalPointCount, 0, shell::kRouteSlots - shell::kFirstCriticalPointSlot);
    for (int k = 0; k < critical; ++k) {
        const shell::WP_typ& cp = route.wp[shell::kFirstCriticalPointSlot + k];
        int a = cp.lane, b = cp.index;
        if (!forward) {
            b = count - cp.speed;
            const float leg = b >= 1 && b <= count ? route.wp[b - 1].legDistance : 0.0f;
            a = static_cast<int>(100 * leg) - cp.lane;
        }
        std::snprintf(line, sizeof line, "$PODNP,10,600,N,0100,E,%d,0,%d,0,L,%1s,%d", a, b, WarnLetter(cp.warnMode),
                      cp.warnValue);
        put(line);
    }

    store.ForEachObject(kRouteLinked, [&](const ObjectRecord& r) {
        if (r.time != route.routeId || route.routeId == 0) return true;
        const int style = r.style + (forward ? 0 : 1);
        for (int which = 11; which <= 12; ++which) {
            const shell::ChartPoint p = which == 11 ? StoreToChart(r.lat1, r.lon1) : StoreToChart(r.lat2, r.lon2);
            std::snprintf(line, sizeof line, "$PODNP,%d,%s,%d,0,%d", which, LstPosition(p.lon, p.lat).c_str(), r.valueB,
                          style);
            put(line);
        }
        return true;
    });
    return out;
}

}  // namespace

bool WriteRouteLst(TDbObj& store, const shell::R_typ& route, const std::filesystem::path& path) {
    return win::ReplaceFileContents(path, RouteLstText(store, route));
}

bool SaveRouteSnapshot(TDbObj& store, const shell::R_typ& route, const std::string& operation) {
    if (route.routeId == 0 || route.count < 2) return false;
    const auto folder = store.settings().programFolder / "Data";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string name(route.name, strnlen(route.name, sizeof route.name));
    if (name.find("id: ") != std::string::npos) name.clear();
    win::IniFile ini((folder / "RouteSnapshot.id").string());
    ini.WriteInteger("RouteSnapshot", "route_num", route.routeId);
    ini.WriteString("RouteSnapshot", "route_name", name);
    ini.WriteString("RouteSnapshot", "route_operation", operation);
    ini.WriteBool("RouteSnapshot", "route_restored", false);
    if (!ini.UpdateFile() || !WriteRouteLst(store, route, folder / "RouteSnapshot.lst")) return false;
    return true;
}

bool RouteSnapshotUndoable(const std::filesystem::path& programFolder) {
    const auto folder = programFolder / "Data";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / "RouteSnapshot.id", ec) ||
        !std::filesystem::is_regular_file(folder / "RouteSnapshot.lst", ec))
        return false;
    win::IniFile ini((folder / "RouteSnapshot.id").string());
    return !ini.ReadBool("RouteSnapshot", "route_restored", false);
}

}  // namespace userobjects
