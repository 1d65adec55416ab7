#include "platform/weatherservice/cyclone_data.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/weatherservice/grib_reader.h"
#include "platform/weatherservice/weather_classes.h"

namespace weatherservice {

namespace {

constexpr double kOleEpochMs = -2209161600000.0;  // 1899-12-30T00:00Z in ms since 1970

bool ReadNumber(const QXmlStreamAttributes& a, const char* name, bool required, double* out) {
    if (!a.hasAttribute(name)) return !required;
    bool ok = false;
    const double v = a.value(name).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ReadTime(const QXmlStreamAttributes& a, double* out) {
    QDateTime t = QDateTime::fromString(a.value("time").toString().trimmed(), Qt::ISODate);
    if (!t.isValid()) return false;
    if (t.timeSpec() == Qt::LocalTime) t.setTimeSpec(Qt::UTC);
    *out = (static_cast<double>(t.toMSecsSinceEpoch()) - kOleEpochMs) / 86400000.0;
    return true;
}

// Distance in degrees of latitude, longitudes shrunk with the latitude.
double DegreesApart(double lat1, double lon1, double lat2, double lon2) {
    double dlon = std::fmod(std::fabs(lon1 - lon2), 360.0);
    if (dlon > 180.0) dlon = 360.0 - dlon;
    dlon *= std::cos((lat1 + lat2) / 2.0 * 3.14159265358979323846 / 180.0);
    return std::hypot(lat1 - lat2, dlon);
}

}  // namespace

bool CycloneTrackPointAt(const Cyclone& c, double time, CyclonePoint* out) {
    const auto& pts = c.points;
    if (pts.empty() || time < pts.front().time - 1e-6 || time > pts.back().time + 1e-6) return false;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (std::fabs(pts[i].time - time) <= 1e-6) {
            *out = pts[i];
            return true;
        }
        if (i + 1 < pts.size() && pts[i].time < time && time < pts[i + 1].time) {
            const CyclonePoint& a = pts[i];
            const CyclonePoint& b = pts[i + 1];
            const double f = (time - a.time) / (b.time - a.time);
            *out = a;
            out->time = time;
            out->kind = 4;
            out->lat = a.lat + (b.lat - a.lat) * f;
            double dlon = std::fmod(b.lon - a.lon + 540.0, 360.0) - 180.0;
            out->lon = a.lon + dlon * f;
            return true;
        }
    }
    return false;
}

WeatherValue CycloneData::ValueAt(int32_t metric, double time, double lat, double lon, double tolerance) const {
    const Cyclone* best = nullptr;
    CyclonePoint point;
    double bestDistance = tolerance;
    for (const Cyclone& c : cyclones) {
        CyclonePoint p;
        if (!CycloneTrackPointAt(c, time, &p)) continue;
        const double d = DegreesApart(lat, lon, p.lat, p.lon);
        if (d <= bestDistance) {
            bestDistance = d;
            best = &c;
            point = p;
        }
    }
    if (!best) return {};
    switch (metric) {
        case kMetricPointKind: return WeatherValue::Int16(point.kind);
        case kMetricCategory: return WeatherValue::Int16(best->category);
        case kMetricName: return WeatherValue::Text(best->name);
        case kMetricTime: return WeatherValue::Date(point.time);
        case kMetricWmoHeader: return WeatherValue::Text(best->wmoHeader);
        case kMetricDirection: return point.course == 9999.0 ? WeatherValue{} : WeatherValue::Real(point.course);
        case kMetricSpeed: return point.speed == 9999.0 ? WeatherValue{} : WeatherValue::Real(point.speed);
        case kMetricMaxWind: return point.maxWind == 9999.0 ? WeatherValue{} : WeatherValue::Real(point.maxWind);
        case kMetricMaxGust: return point.maxGust == 9999.0 ? WeatherValue{} : WeatherValue::Real(point.maxGust);
        default: return {};
    }
}

HRESULT ParseCyclones(const std::string& text, std::shared_ptr<const CycloneData>* out) {
    if (!out) return E_INVALIDARG;
    out->reset();
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    auto data = std::make_shared<CycloneData>();
    bool root = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (!root) {
            if (name != QLatin1String("Cyclones")) return kLoadWrongCyclones;
            root = true;
        } else if (name == QLatin1String("Cyclone")) {
            Cyclone c;
            c.name = a.value("name").toString().toStdString();
            c.category = a.value("category").toInt();
            c.wmoHeader = a.value("wmoHeader").toString().toStdString();
            data->cyclones.push_back(std::move(c));
        } else if (name == QLatin1String("Point")) {
            if (data->cyclones.empty()) return kLoadWrongCyclones;
            CyclonePoint p;
            double kind = 3;
            if (!ReadTime(a, &p.time) || !ReadNumber(a, "lat", true, &p.lat) || !ReadNumber(a, "lon", true, &p.lon) ||
                !ReadNumber(a, "kind", false, &kind) || !ReadNumber(a, "course", false, &p.course) ||
                !ReadNumber(a, "speed", false, &p.speed) || !ReadNumber(a, "maxWind", false, &p.maxWind) ||
                !ReadNumber(a, "maxGust", false, &p.maxGust) || std::fabs(p.lat) > 90.0 || std::fabs(p.lon) > 360.0)
                return kLoadBadCyclonePoints;
            p.kind = static_cast<int>(kind);
            data->cyclones.back().points.push_back(p);
        } else {
            return kLoadWrongCyclones;
        }
    }
    if (xml.hasError() || !root) return kLoadWrongCyclones;
    data->firstTime = 1e300;
    data->lastTime = -1e300;
    data->cyclones.erase(std::remove_if(data->cyclones.begin(), data->cyclones.end(),
                                        [](const Cyclone& c) { return c.points.empty(); }),
                         data->cyclones.end());
    for (Cyclone& c : data->cyclones) {
        std::stable_sort(c.points.begin(), c.points.end(),
                         [](const CyclonePoint& x, const CyclonePoint& y) { return x.time < y.time; });
        data->firstTime = std::min(data->firstTime, c.points.front().time);
        data->lastTime = std::max(data->lastTime, c.points.back().time);
    }
    if (data->cyclones.empty()) return S_FALSE;
    *out = std::move(data);
    return S_OK;
}

HRESULT ReadCycloneFile(const std::string& path, std::shared_ptr<const CycloneData>* out) {
    if (!out) return E_INVALIDARG;
    out->reset();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return kLoadFileNotFound;
    std::ifstream file(path, std::ios::binary);
    if (!file) return kLoadCannotAccess;
    std::ostringstream text;
    text << file.rdbuf();
    if (!file && !file.eof()) return kLoadCannotAccess;
    return ParseCyclones(text.str(), out);
}

}  // namespace weatherservice
