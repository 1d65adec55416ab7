#include "platform/chartkernel/tide_calculators.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/sun_position.h"
#include "platform/win/civil_date.h"
#include "platform/geodesy/geodesy.h"
#include "platform/tide/harmonics.h"

namespace chartkernel {

bool IsTideOrStreamClass(int32_t code) {
    return code == kTideStationClass || code == 53360 || code == 53361 || code == 53363;
}

namespace {

// A chart station is matched to a harmonics station by name, else by the
// nearest one within this distance.
constexpr double kStationSearchNm = 10.0;

void PutI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, sizeof v); }
void PutF64(uint8_t* p, double v) { std::memcpy(p, &v, sizeof v); }
void PutU16(uint8_t* p, int v) {
    uint16_t u = static_cast<uint16_t>(v);
    std::memcpy(p, &u, sizeof u);
}

// A date and time of day the calculators take.
bool ValidMoment(int32_t year, int32_t month, int32_t day, double hours) {
    return year >= 1700 && year <= 2300 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hours >= 0.0 &&
           hours < 24.0;
}

// A moment in minutes from 00:00 UTC of a date, into the record's date and hours.
void PutInstant(uint8_t* r, size_t year, size_t month, size_t day, size_t hours, int y, int m, int d, double minutes) {
    double days = std::floor(minutes / 1440.0);
    int yy, mm, dd;
    win::CivilFromDays(win::DaysFromCivil(y, m, d) + static_cast<int64_t>(days), &yy, &mm, &dd);
    PutU16(r + year, yy);
    PutU16(r + month, mm);
    PutU16(r + day, dd);
    PutF64(r + hours, (minutes - days * 1440.0) / 60.0);
}

// One object answers the three calculators; it keeps the moment, the time
// bases and the station, resolved to a harmonics station when the station
// is set, and the observer and date of the sun's rise and set.
class TideCalculator final
    : public ObjectBase<TideCalculator, ICMCLTidalHLW, ICMCLStreamCalculator, ICMCLAstroCalculator> {
public:
    HRESULT SetAstroDate(int32_t year, int32_t month, int32_t day, double hours, int32_t, int32_t) override {
        if (!ValidMoment(year, month, day, hours)) return Fail(E_INVALIDARG, "invalid date or time");
        std::lock_guard<std::mutex> lock(mu_);
        astroYear_ = year;
        astroMonth_ = month;
        astroDay_ = day;
        return S_OK;
    }
    HRESULT SetObserver(double latitude, double longitude) override {
        if (!(std::abs(latitude) <= 90.0) || !(std::abs(longitude) <= 360.0))
            return Fail(E_INVALIDARG, "invalid observer position");
        std::lock_guard<std::mutex> lock(mu_);
        observerLat_ = latitude;
        observerLon_ = longitude;
        return S_OK;
    }
    HRESULT SetAstroInputZone(int32_t setting) override {
        return setting == 1 ? S_OK : Fail(E_INVALIDARG, "only UTC dates are supported");
    }
    HRESULT SetAstroOutputZone(int32_t setting) override {
        return setting == 1 ? S_OK : Fail(E_INVALIDARG, "only UTC dates are supported");
    }
    HRESULT GetRiseSet(int32_t, int32_t limitCode, uint8_t* record) override {
        if (!record) return E_POINTER;
        double altitude = limitCode == astro::kUpperLimb          ? kSunUpperLimbAltitude
                          : limitCode == astro::kCivilTwilight    ? kCivilTwilightAltitude
                          : limitCode == astro::kNauticalTwilight ? kNauticalTwilightAltitude
                                                                  : 0.0;
        if (altitude == 0.0) return Fail(E_INVALIDARG, "unknown light limit");
        int y, m, d;
        double lat, lon;
        {
            std::lock_guard<std::mutex> lock(mu_);
            if (astroYear_ == 0) {
                lastError_ = "no date set";
                return E_UNEXPECTED;
            }
            y = astroYear_;
            m = astroMonth_;
            d = astroDay_;
            lat = observerLat_;
            lon = observerLon_;
        }
        SunRiseSet sun = ComputeSunRiseSet(y, m, d, lat, lon, altitude);
        std::memset(record, 0, astro::kRecordSize);
        int32_t status = sun.status;
        std::memcpy(record + astro::kStatus, &status, sizeof status);
        if (sun.status == 0) {
            PutInstant(record, astro::kRiseYear, astro::kRiseMonth, astro::kRiseDay, astro::kRiseHours, y, m, d,
                       sun.riseMinutes);
            PutInstant(record, astro::kSetYear, astro::kSetMonth, astro::kSetDay, astro::kSetHours, y, m, d,
                       sun.setMinutes);
        }
        return S_OK;
    }

    HRESULT SetDateTime(int32_t year, int32_t month, int32_t day, double hours) override {
        if (!ValidMoment(year, month, day, hours)) return Fail(E_INVALIDARG, "invalid date or time");
        std::lock_guard<std::mutex> lock(mu_);
        year_ = year;
        month_ = month;
        day_ = day;
        hours_ = hours;
        return S_OK;
    }
    HRESULT SetHeightMode(int32_t gmt) override {
        std::lock_guard<std::mutex> lock(mu_);
        inputGmt_ = gmt != 0;
        return S_OK;
    }
    HRESULT SetHighLowMode(int32_t gmt) override {
        std::lock_guard<std::mutex> lock(mu_);
        outputGmt_ = gmt != 0;
        return S_OK;
    }
    HRESULT SetStation(IGeoObject* station) override {
        if (!station) return Fail(E_POINTER, "no station object");
        int32_t cls = 0;
        if (FAILED(station->GetClass(&cls)) || !IsTideOrStreamClass(cls))
            return Fail(E_INVALIDARG, "the object is not a tide or tidal stream station");
        const Feature* f = station->GetFeature();
        if (!f) return Fail(E_INVALIDARG, "the station object has no data");

        std::string name;
        if (const AttributeValue* v = f->Find(attr::OBJNAM)) name = v->text;
        double zone = 0.0;
        f->Number(static_cast<uint16_t>(kTimeZoneAttribute), &zone);
        if (!std::isfinite(zone) || std::abs(zone) > 14.0) zone = 0.0;
        tide::StationKind kind = cls == kTideStationClass ? tide::StationKind::Height : tide::StationKind::Stream;

        std::string error;
        std::shared_ptr<const tide::StationPredictor> predictor;
        if (auto file = tide::SharedHarmonicsFile(&error)) {
            int32_t record = file->FindByName(name, kind);
            if (record < 0 && kind == tide::StationKind::Stream && !name.empty())
                record = file->FindByName(name + " Current", kind);
            if (record < 0 && f->kind == GeometryKind::Point && !f->points.empty())
                record =
                    file->FindNearest(nrm2deg(f->points[0].lat), nrm2deg(f->points[0].lon), kind, kStationSearchNm);
            if (record < 0)
                error = "no tide prediction data for \"" + (name.empty() ? std::string("station") : name) + "\"";
            else
                predictor = file->Load(record, &error);
        }
        std::lock_guard<std::mutex> lock(mu_);
        station_ = ComPtr<IGeoObject>(station);
        stationClass_ = cls;
        zoneHours_ = zone;
        predictor_ = predictor;
        stationError_ = error;
        // A station without data is kept: the queries answer with the reason.
        return S_OK;
    }

    HRESULT GetResult(double* height) override {
        if (!height) return E_POINTER;
        std::shared_ptr<const tide::StationPredictor> p;
        tide::UtcSeconds t = 0;
        HRESULT hr = Ready(tide::StationKind::Height, &p, &t);
        if (FAILED(hr)) return hr;
        if (!p->ValueAt(t, height)) return Fail(E_FAIL, "the date lies outside the years of the tide data");
        return S_OK;
    }

    HRESULT GetHighLowWaters(uint8_t* records, int32_t* count1, int32_t* count2) override {
        if (!records || !count1 || !count2) return E_POINTER;
        *count1 = *count2 = 0;
        std::shared_ptr<const tide::StationPredictor> p;
        tide::UtcSeconds t = 0;
        HRESULT hr = Ready(tide::StationKind::Height, &p, &t);
        if (FAILED(hr)) return hr;
        double outShift = 0.0;
        {
            std::lock_guard<std::mutex> lock(mu_);
            t -= hours_ * 3600.0;  // the whole day of the set date
            outShift = outputGmt_ ? 0.0 : -zoneHours_ * 3600.0;
        }
        std::vector<tide::HighLow> found;
        if (!p->Extremes(t, t + 86400.0, &found))
            return Fail(E_FAIL, "the date lies outside the years of the tide data");
        size_t n = std::min(found.size(), hlw::kMaxRecords);
        std::memset(records, 0, n * hlw::kRecordSize);
        for (size_t i = 0; i < n; ++i) {
            uint8_t* r = records + i * hlw::kRecordSize;
            int y, m, d;
            double h;
            tide::DateFromUtc(found[i].time + outShift, &y, &m, &d, &h);
            PutI32(r + hlw::kYear, y);
            PutI32(r + hlw::kMonth, m);
            PutI32(r + hlw::kDay, d);
            PutF64(r + hlw::kHours, h);
            PutF64(r + hlw::kHeight, found[i].value);
            r[hlw::kHighFlag] = found[i].high ? 1 : 0;
            ++*(found[i].high ? count1 : count2);
        }
        return S_OK;
    }

    HRESULT GetStream(double* speed, double* direction, uint8_t* type) override {
        if (!speed || !direction || !type) return E_POINTER;
        std::shared_ptr<const tide::StationPredictor> p;
        tide::UtcSeconds t = 0;
        HRESULT hr = Ready(tide::StationKind::Stream, &p, &t);
        if (FAILED(hr)) return hr;
        double rate = 0.0;
        if (!p->ValueAt(t, &rate)) return Fail(E_FAIL, "the date lies outside the years of the tide data");
        double dir = rate >= 0 ? p->floodDirection() : p->ebbDirection();
        // A rate without its direction would be read as a set of 000.
        if (dir < 0) return Fail(E_FAIL, "the stream station has no flood and ebb directions");
        *speed = std::abs(rate);
        *direction = dir;
        *type = rate >= 0 ? kStreamFlood : kStreamEbb;
        return S_OK;
    }

    std::string LastError() override {
        std::lock_guard<std::mutex> lock(mu_);
        return lastError_;
    }

private:
    HRESULT Fail(HRESULT hr, std::string text) {
        std::lock_guard<std::mutex> lock(mu_);
        lastError_ = std::move(text);
        return hr;
    }

    // The station's predictor and the set moment in UTC.
    HRESULT Ready(tide::StationKind kind, std::shared_ptr<const tide::StationPredictor>* p, tide::UtcSeconds* t) {
        std::unique_lock<std::mutex> lock(mu_);
        if (!station_ || year_ == 0) {
            lastError_ = !station_ ? "no station set" : "no date set";
            return E_UNEXPECTED;
        }
        if ((kind == tide::StationKind::Height) != (stationClass_ == kTideStationClass)) {
            lastError_ = kind == tide::StationKind::Height ? "the station is a tidal stream station"
                                                           : "the station is a tide station";
            return E_UNEXPECTED;
        }
        if (!predictor_) {
            lastError_ = stationError_;
            return KERNEL_E_NOTFOUND;
        }
        *p = predictor_;
        // Station local time = UTC - zone.
        *t = tide::UtcFromDate(year_, month_, day_, hours_) + (inputGmt_ ? 0.0 : zoneHours_ * 3600.0);
        return S_OK;
    }

    std::mutex mu_;
    int32_t year_ = 0, month_ = 0, day_ = 0;
    double hours_ = 0.0;
    bool inputGmt_ = true, outputGmt_ = true;
    ComPtr<IGeoObject> station_;
    int32_t stationClass_ = 0;
    double zoneHours_ = 0.0;
    std::shared_ptr<const tide::StationPredictor> predictor_;
    std::string stationError_;
    std::string lastError_ = "no station set";
    int32_t astroYear_ = 0, astroMonth_ = 0, astroDay_ = 0;
    double observerLat_ = 0.0, observerLon_ = 0.0;
};

}  // namespace

HRESULT CreateTideCalculator(IUnknown** out) {
    auto o = TideCalculator::Create();
    return o->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

}  // namespace chartkernel
