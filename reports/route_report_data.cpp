#include "reports/route_report_data.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "platform/win/file_replace.h"
#include "reports/log_texts.h"
#include "shell/route_types.h"
#include "shell/text/text_formats.h"

namespace reports {

namespace {

std::string FixedText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

std::string TrimmedRemark(const std::string& remark) {
    std::string text = remark;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    return text;
}

std::string Escaped(const std::string& remark) {
    std::string out;
    for (char c : remark) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    std::string result;
    for (char c : out) {
        if (c == '|')
            result += "\\sep";
        else
            result += c;
    }
    return result;
}

std::string Unescaped(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field.compare(i, 4, "\\sep") == 0) {
            out += '|';
            i += 3;
        } else if (field.compare(i, 2, "\\n") == 0) {
            out += '\n';
            ++i;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

std::string ReportDuration(double hours) {
    std::string text = shell::text::FormatTimeToGo(static_cast<float>(hours), 1.0f, false);
    if (text.size() >= 2 && std::tolower(static_cast<unsigned char>(text[text.size() - 2])) == 'm' &&
        std::tolower(static_cast<unsigned char>(text.back())) == 'i')
        text += 'n';
    return text;
}

std::string ReportNowText() {
    const QDateTime now = QDateTime::currentDateTime();
    return LongDateText(now.date().year(), now.date().month(), now.date().day()) + "  " +
           ShortTimeText(now.time().hour(), now.time().minute());
}

void FillRouteReportData(TReportRouteData& data, const shell::R_typ& route, const std::string& created) {
    data = TReportRouteData{};
    if (route.routeId == 0 || route.mode != 1) return;
    data.created = created;
    const std::string name = FixedText(route.name, sizeof route.name);
    const std::string second = FixedText(route.comment, sizeof route.comment);
    if (!name.empty() || !second.empty()) {
        data.title = name;
        if (!second.empty()) data.title += " /--/ " + second;
    }
    const int defaultSpeed = route.defaultSpeed != 0 ? route.defaultSpeed : 80;
    const int defaultLane = route.defaultLane != 0 ? route.defaultLane : 10;
    const int defaultTurn = route.defaultTurnRadius != 0 ? route.defaultTurnRadius : 10;

    const int count = std::clamp(route.count, 0, shell::kRouteSlots);
    double totalDistance = 0, totalHours = 0;
    for (int i = 0; i < count; ++i) {
        const shell::WP_typ& wp = route.wp[i];
        TReportRouteWP entry;
        entry.remark = TrimmedRemark(wp.name);
        entry.number = std::to_string(i + 1);
        entry.latitude = shell::text::FormatLatLon(SixHundredThousandths(wp.lat), false);
        entry.longitude = shell::text::FormatLatLon(SixHundredThousandths(wp.lon), true);
        if (i < count - 1) {
            const double distance = static_cast<double>(wp.legLength) + wp.turnArc;
            const double speed = (wp.speed != 0 ? wp.speed : defaultSpeed) * 0.1;
            entry.distance = Format("%.1f", distance);
            entry.course = Format("%05.1f\xB0", static_cast<double>(wp.legCourse));
            entry.speed = Format("%.1f", speed);
            entry.lane = Format("%.2f", (wp.lane != 0 ? wp.lane : defaultLane) * 0.01);
            entry.turnRadius = Format("%.2f", (wp.turnRadius != 0 ? wp.turnRadius : defaultTurn) * 0.01);
            if (wp.delay > 0) entry.delay = std::to_string(wp.delay);
            const double hours = speed > 0 ? distance / speed : 0;
            entry.legTime = ReportDuration(hours);
            totalDistance += distance;
            totalHours += hours + wp.delay / 60.0;
        }
        data.waypoints.push_back(std::move(entry));
    }
    data.totalTime = ReportDuration(totalHours);
    data.totalDistance = Format("%.1f", totalDistance);
}

std::string RouteReportDataText(const TReportRouteData& data) {
    std::string text = data.title + "\n" + data.created + "\n" + data.totalDistance + "\n" + data.totalTime + "\n";
    for (const TReportRouteWP& w : data.waypoints) {
        for (const std::string* field : {&w.number, &w.latitude, &w.longitude, &w.distance, &w.course, &w.speed,
                                         &w.lane, &w.turnRadius, &w.delay, &w.legTime})
            text += *field + "|";
        text += Escaped(w.remark) + "|\n";
    }
    return text;
}

bool WriteRouteReportData(const TReportRouteData& data, const std::filesystem::path& file) {
    return WriteLogText(file, RouteReportDataText(data));
}

bool ReadRouteReportData(const std::filesystem::path& file, TReportRouteData& data) {
    std::string bytes;
    if (!win::ReadFileBytes(file, &bytes)) return false;
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    data = TReportRouteData{};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    if (lines.size() < 4) return false;
    data.title = lines[0];
    data.created = lines[1];
    data.totalDistance = lines[2];
    data.totalTime = lines[3];
    for (std::size_t i = 4; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t bar; (bar = lines[i].find('|', from)) != std::string::npos; from = bar + 1)
            fields.push_back(lines[i].substr(from, bar - from));
        if (fields.size() < 11) continue;  // a damaged line is left out
        TReportRouteWP w{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                         fields[6], fields[7], fields[8], fields[9], Unescaped(fields[10])};
        data.waypoints.push_back(std::move(w));
    }
    return true;
}

}  // namespace reports
