#include "reports/voyage_logs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/geodesy/geodesy.h"
#include "reports/log_texts.h"
#include "reports/replay_record.h"
#include "shell/route_types.h"
#include "shell/text/text_formats.h"

namespace reports {

namespace {

constexpr int kZoomScales[21] = {1500,    3000,    5000,    7500,     10000,    15000,    22000,
                                 30000,   50000,   75000,   100000,   150000,   200000,   300000,
                                 500000,  1000000, 3000000, 10000000, 20000000, 40000000, 100000000};
constexpr const char* kColumns = "\n\ntime    Lat.          Lon.           Crs.     Hdg.     Spd.\n";

// Reads the records of day files one after the other; a file that ends in
// the middle of a record ends there.
class RecordReader {
public:
    void Add(const std::filesystem::path& file) {
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) files_.emplace_back(f);
    }
    bool Any() const { return !files_.empty(); }
    bool Next(ReplayRecord& record) {
        uint8_t bytes[kReplayRecordBytes];
        while (current_ < files_.size()) {
            if (std::fread(bytes, 1, sizeof bytes, files_[current_].get()) == sizeof bytes) {
                record = DecodeReplayRecord(bytes);
                return true;
            }
            ++current_;
        }
        return false;
    }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::vector<std::unique_ptr<std::FILE, Closer>> files_;
    std::size_t current_ = 0;
};

std::string Header(const char* title, const VoyageLogSource& s) {
    return Format("%s%s  mmsi:%d  ", title, s.shipName.c_str(), s.mmsi) + LongDateText(s.year, s.month, s.day);
}

std::string OwnShipLine(const ReplayRecord& r) {
    return Format("%02d:%02d  ", r.minute / 60, r.minute % 60) + LogLatitude(r.b) + "   " + LogLongitude(r.a) +
           Format("   %05.1f\xB0   %05.1f\xB0   %4.1f kt\n", r.d * 0.1, r.e * 0.1, r.c * 0.1);
}

std::filesystem::path DayFile(const VoyageLogSource& s, int year, int month, int day) {
    return ReplayDayFile(s.programFolder, year, month, day);
}

std::string StripBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool Written(const std::string& text, const std::filesystem::path& output) {
    return !text.empty() && WriteLogText(output, text);
}

}  // namespace

std::string ScaleColumn(int zoomLevel) {
    const int level = std::clamp(zoomLevel, 0, 20);
    const int scale = kZoomScales[level];
    if (level <= 3) return Format("   1:%d ", scale);
    if (level <= 9) return Format("  1:%d ", scale);
    if (level <= 14) return Format(" 1:%d ", scale);
    return Format("%9s ", Format("1:%dM", scale / 1000000).c_str());
}

std::string Text20MinLog(const VoyageLogSource& s) {
    RecordReader reader;
    reader.Add(DayFile(s, s.year, s.month, s.day));
    if (!reader.Any()) return {};
    std::string text = Header("20 min. log ", s) + kColumns;
    int next = 0;
    ReplayRecord r;
    while (reader.Next(r)) {
        if (r.tag != kReplayOwnShipTag || r.minute < next) continue;
        text += OwnShipLine(r);
        next = r.minute / 20 * 20 + 20;
    }
    return text;
}

std::string TextNoonReport(const VoyageLogSource& s) {
    // The day before the log date, through the civil calendar.
    std::tm before{};
    before.tm_year = s.year - 1900;
    before.tm_mon = s.month - 1;
    before.tm_mday = s.day - 1;
    before.tm_hour = 12;
    std::mktime(&before);

    RecordReader reader;
    reader.Add(DayFile(s, before.tm_year + 1900, before.tm_mon + 1, before.tm_mday));
    reader.Add(DayFile(s, s.year, s.month, s.day));
    if (!reader.Any()) return {};

    std::string text = Format("Noon report %s  mmsi:%d  ", s.shipName.c_str(), s.mmsi) +
                       LongDateText(s.year, s.month, s.day) + Format("  (%dh)", TimeZoneHoursWest()) + kColumns;
    int next = 720;
    bool wrapped = false;
    double watch = 0, total = 0;
    GeoPoint previous{};
    ReplayRecord r;
    while (reader.Next(r)) {
        if (r.tag != kReplayOwnShipTag) continue;
        if (r.minute < next || (next == 0 && r.minute > 720)) continue;
        const GeoPoint here{r.a, r.b};
        if (previous.lat != 0) {
            double distance = 0;
            InvPosComputation(previous, here, &distance, nullptr, 0);
            watch += distance;
            total += distance;
        }
        previous = here;
        next = r.minute / 60 * 60 + 60;
        if (next >= 1440) {
            wrapped = true;
            next = 0;
        }
        if (wrapped && next > 720) break;
        text += OwnShipLine(r);
        const int hour = r.minute / 60;
        if (hour == 0 || hour == 4 || hour == 8 || hour == 16 || hour == 20) {
            text += Format("Distance watch: %.1f NM\n\n", watch);
            watch = 0;
        }
    }
    text += Format("Distance watch: %.1f NM\n\n", watch);
    text += Format("\nDistance total: %.1f NM\n", total);
    return text;
}

std::string TextDetailLog(const VoyageLogSource& s) {
    RecordReader reader;
    reader.Add(DayFile(s, s.year, s.month, s.day));
    if (!reader.Any()) return {};
    std::string text = Header("Ecdis log ", s) + kColumns;
    text += "center  Lat.          Lon.         Scale   Auto ENC S52 Pri GPS\n\n";
    const int from = std::clamp(s.hour, 0, 23) * 60;
    ReplayRecord r;
    while (reader.Next(r)) {
        if (r.minute < from) continue;
        if (r.minute >= from + 60) break;
        switch (r.tag) {
            case kReplayOwnShipTag: text += OwnShipLine(r); break;
            case kReplayChartViewTag:
                text += "chart  " + LogLatitude(r.b) + "   " + LogLongitude(r.a) + ScaleColumn(r.c);
                text += (r.d & kReplayAutoFollow) ? " X " : " - ";
                text += (r.d & kReplayEncAtCentre) ? "  X " : "  - ";
                text += (r.d & kReplayS52Symbols) ? "  X " : "  - ";
                text += (r.d & kReplayPrimarySource) ? "  X " : "  - ";
                text += (r.d & kReplaySensorPosition) ? "  X\n" : "  -\n";
                break;
            case kReplayOffsetTag: text += "offset " + LogLatitude(r.b) + "   " + LogLongitude(r.a) + "\n"; break;
            default: break;
        }
    }
    return text;
}

bool Format20MinLog(const VoyageLogSource& s, const std::filesystem::path& output) {
    return Written(Text20MinLog(s), output);
}
bool FormatNoonReport(const VoyageLogSource& s, const std::filesystem::path& output) {
    return Written(TextNoonReport(s), output);
}
bool FormatDetailLog(const VoyageLogSource& s, const std::filesystem::path& output) {
    return Written(TextDetailLog(s), output);
}

std::string RemarkLines(const std::string& remark) {
    std::string text = remark;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    text.erase(text.begin(), first);

    std::string out;
    for (int lines = 0; !text.empty() && lines < 11; ++lines) {
        std::size_t length = std::min<std::size_t>(text.size(), 86);
        const std::size_t lf = text.find('\n');
        const std::size_t p = lf == std::string::npos ? 0 : lf + 1;
        if (p >= 1 && p + 1 <= length) length = p;
        std::string line;
        if (p >= 1 && p <= 86) {
            line = text.substr(0, std::max<std::size_t>(length - 1, 1));
            text.erase(0, length);
        } else if (text.size() > 86) {
            line = text.substr(0, 85);
            text.erase(0, 85);
        } else {
            line.swap(text);
        }
        line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
        if (!line.empty()) out += line + "\n";
    }
    return out;
}

std::string TextRouteListReport(const shell::R_typ& route, const std::string& now) {
    if (route.routeId == 0 || route.mode != 1) return {};
    std::string text = now;
    if (route.name[0] || route.comment[0]) {
        text += "\n\n" + std::string(route.name, strnlen(route.name, sizeof route.name));
        if (route.comment[0]) text += " /--/ " + std::string(route.comment, strnlen(route.comment, sizeof route.comment));
    }
    text += "\n\nWP    Lat.          Lon.          Dist.   Brg.    Spd.   Lane   Turn  Delay  Leg time\n";
    // The printout's own defaults; the route keeps what it holds.
    const int defaultSpeed = route.defaultSpeed != 0 ? route.defaultSpeed : 80;
    const int defaultLane = route.defaultLane != 0 ? route.defaultLane : 10;
    const int defaultTurn = route.defaultTurnRadius != 0 ? route.defaultTurnRadius : 10;

    const int count = std::clamp(route.count, 0, shell::kRouteSlots);
    double totalDistance = 0, totalHours = 0;
    for (int i = 0; i < count; ++i) {
        const shell::WP_typ& wp = route.wp[i];
        text += RemarkLines(wp.name);
        text += Format("%03d: ", i + 1) + LogLatitude(wp.lat) + "  " + LogLongitude(wp.lon);
        if (i == count - 1) break;
        const double distance = static_cast<double>(wp.legLength) + wp.turnArc;
        const double speed = (wp.speed != 0 ? wp.speed : defaultSpeed) * 0.1;
        const double lane = (wp.lane != 0 ? wp.lane : defaultLane) * 0.01;
        const double turn = (wp.turnRadius != 0 ? wp.turnRadius : defaultTurn) * 0.01;
        text += Format("%8.1f   %05.1f\xB0", distance, static_cast<double>(wp.legCourse));
        text += Format("%6.1f %6.2f %6.2f%6d", speed, lane, turn, static_cast<int>(wp.delay));
        const double hours = speed > 0 ? distance / speed : 0;
        text += "   " + StripBlanks(shell::text::FormatTimeToGo(static_cast<float>(distance), static_cast<float>(speed), false)) + "\n";
        totalDistance += distance;
        totalHours += hours + wp.delay / 60.0;
    }
    text += Format("\n\nTotal:%33.1f Nm%35s", totalDistance, "") +
            StripBlanks(shell::text::FormatTimeToGo(static_cast<float>(totalHours), 1.0f, false)) + "\n";
    return text;
}

bool FormatRouteListReport(const shell::R_typ& route, const std::string& now, const std::filesystem::path& output) {
    return Written(TextRouteListReport(route, now), output);
}

}  // namespace reports
