#include "bridge/dr_log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bridge/sprintf.h"
#include <fstream>

#include "platform/win/ole_date.h"
#include "shell/common/crc32.h"
#include "bridge/position_text.h"

namespace bridge {
namespace {

const char* const kEventText[] = {"", "Manual positioned EP symbol", "EP symbol selected DR start",
                                  "Auto DR start from LOP's", "DR cancelled"};

win::SystemTime Fields(double t) {
    win::SystemTime st;
    win::DecodeDateTime(t, &st);
    return st;
}

}  // namespace

uint32_t DrLogChecksum(const std::string& text, uint32_t start) {
    return shell::common::Crc32Update(start, text.data(), text.size());
}

std::string DrLatText(const GeoPoint& p) { return LatText(p.lat); }
std::string DrLonText(const GeoPoint& p) { return LonText(p.lon); }
std::string DrGeneral(float v) { return Sprintf("%.15g", static_cast<double>(v)); }

std::string DrLogFileName(double t) {
    const win::SystemTime st = Fields(t);
    return DrLogFileName(st.year, st.month, st.day);
}

std::string DrLogFileName(int year, int month, int day) {
    return Sprintf("DR%02d%02d%02d.txt", year % 100, month % 100, day % 100);
}

bool DrLog::Append(double now, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::ofstream out(FileFor(now), std::ios::binary | std::ios::app);
    if (!out) return false;  // cannot be opened or created: skipped silently
    errno = 0;
    out << text;
    out.flush();
    if (!out) {
        // The stream keeps no reason of its own; the failed write left it in errno.
        const int error = errno;
        if (putMessage)
            putMessage("file 001: write failed on " + FileFor(now).string() +
                       (error ? std::string(": ") + std::strerror(error) : std::string()));
        return false;
    }
    return true;
}

bool DrLog::WriteEvent(int event, const GeoPoint& position, double now, float cog, float sog,
                       const std::vector<DrLogLop>& lops, const std::optional<GeoPoint>& gps) {
    if (event < kDrManualEp || event > kDrCancelled) return false;
    const win::SystemTime st = Fields(now);
    const std::string header = Sprintf("%s %02d.%02d.%02d  %02d:%02d\n", kEventText[event], st.day, st.month,
                                      st.year % 100, st.hour, st.minute);
    std::string entry = header, sum = header;
    const std::string lat = DrLatText(position), lon = DrLonText(position);
    entry += Sprintf(event == kDrCancelled ? "DR      %s   %s   COG:%05.1f\xB0   SOG:%.1fkn\n"
                                          : "EP      %s   %s   COG:%05.1f\xB0   SOG:%.1fkn\n",
                    lat.c_str(), lon.c_str(), static_cast<double>(cog), static_cast<double>(sog));
    sum += lat + lon + DrGeneral(cog) + DrGeneral(sog);
    if (event == kDrManualEp || event == kDrAutoFromLops) {
        for (const DrLogLop& l : lops) {
            const std::string la = DrLatText(l.point), lo = DrLonText(l.point);
            entry += Sprintf("%s   %s   %s   %s   age: %s min.\n", l.name.c_str(), la.c_str(), lo.c_str(),
                            l.value.c_str(), l.age.c_str());
            sum += la + lo;
        }
    }
    if (event == kDrCancelled) {
        if (gps) {
            const std::string la = DrLatText(*gps), lo = DrLonText(*gps);
            entry += "GPS     " + la + "   " + lo + "\n";
            sum += la + lo;
        } else {
            entry += "GPS     no valid position\n";
        }
    }
    entry += Sprintf("%X\n\n", DrLogChecksum(sum));
    return Append(now, entry);
}

bool DrLog::WriteEp(double t, const GeoPoint& ep, double now, float cog, float sog,
                    const std::vector<EpBearing>& used) {
    const win::SystemTime st = Fields(t);
    const std::string header = Sprintf("Estimated position (EP) added %02d.%02d.%02d %02d:%02d\n", st.day, st.month,
                                      st.year % 100, st.hour, st.minute);
    std::string entry = header, sum = header;
    const std::string lat = DrLatText(ep), lon = DrLonText(ep);
    entry += "EP      " + lat + "   " + lon + "\n";
    sum += lat + lon + DrGeneral(cog) + DrGeneral(sog);
    const std::size_t n = std::min<std::size_t>(used.size(), 3);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string la = DrLatText(used[i].farEnd), lo = DrLonText(used[i].farEnd);
        const std::string brg = Sprintf("%05.1f\xB0", used[i].bearing);
        entry += Sprintf("EBL %d   %s   %s   %s\n", static_cast<int>(i + 1), la.c_str(), lo.c_str(), brg.c_str());
        sum += la + lo;
    }
    if (n == 1) {
        const std::string la = DrLatText(used[0].farEnd), lo = DrLonText(used[0].farEnd);
        const std::string rng = Sprintf("%.02f NM", used[0].distance);
        entry += Sprintf("VRM 1   %s   %s   %s\n", la.c_str(), lo.c_str(), rng.c_str());
        sum += la + lo;
    }
    entry += Sprintf("%X\n\n", DrLogChecksum(sum));
    return Append(now, entry);
}

}  // namespace bridge
