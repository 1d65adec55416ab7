#include "tides/tt_records.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/win/ole_date.h"

namespace tides {

using namespace TotalTideXML;

const char kTTStationTypeTable[146] =
    "Standard port                "
    "Secondary port (harmonic)    "
    "Secondary port (non-harmonic)"
    "Stream (harmonic)            "
    "Stream (non-harmonic)        ";

namespace {

constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;

const char* SkipBlanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

std::string TextOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

double TTAtof(const char* text) {
    if (!text) return 0.0;
    const char* p = SkipBlanks(text);
    if (*p == '+' && p[1] != '-' && p[1] != '+') ++p;
    double value = 0.0;
    auto r = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return std::strtod(p, nullptr);  // overflow: +-HUGE_VAL as atof
    return r.ec == std::errc() ? value : 0.0;
}

long TTAtol(const char* text) {
    if (!text) return 0;
    const char* p = SkipBlanks(text);
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    unsigned long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<unsigned long>(*p - '0');
    return negative ? -static_cast<long>(value) : static_cast<long>(value);
}

TDateTime TTTextToDateTime(const char* text, bool* invalid) {
    if (invalid) *invalid = false;
    if (!text || std::strlen(text) < 19) return 0;
    auto field = [text](int from, int count, long notRead) {
        char part[8] = {};
        std::memcpy(part, text + from, static_cast<size_t>(count));
        const char* p = SkipBlanks(part);
        if (!(*p == '-' || *p == '+' || (*p >= '0' && *p <= '9'))) return notRead;
        return TTAtol(part);
    };
    long year = field(0, 4, 1899), month = field(5, 2, 13), day = field(8, 2, 32);
    long hour = field(11, 2, 25), minute = field(14, 2, 61), second = field(17, 2, 61);
    if (year == 1899 || month == 13 || day == 32 || hour == 25 || minute == 61 || second == 61) return 0;
    double value = 0;
    if (!win::EncodeDateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                             static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), 0, &value)) {
        if (invalid) *invalid = true;
        return 0;
    }
    return value;
}

void TTParsePosition(const char* text, double* latitude, double* longitude) {
    *latitude = 0.0;
    *longitude = 0.0;
    if (!text) return;
    const char* comma = std::strchr(text, ',');
    if (!comma || comma[1] == 0) return;
    *latitude = TTAtof(std::string(text, comma).c_str());
    *longitude = TTAtof(comma + 1);
}

// ---- Time base ------------------------------------------------------------------

TDateTime TTTimeBase::ToDisplayTime(TDateTime utc, const TTStation* station) const {
    if (station && timeBase == kLocal) return utc - station->timeZone / 24.0;
    if (timeBase == kShip) return utc - shipZone * 10.0 / 1440.0;
    return utc;
}

TDateTime TTTimeBase::FromDisplayTime(TDateTime shown, const TTStation* station) const {
    if (station && timeBase == kLocal) return shown + station->timeZone / 24.0;
    if (timeBase == kShip) return shown + shipZone * 10.0 / 1440.0;
    return shown;
}

// ---- Stations ---------------------------------------------------------------------

bool TTStation::Init(const TideStationType* e) {
    if (!e) return false;
    stationNumber.clear();
    name.clear();
    country.clear();
    note.clear();
    latitude = longitude = timeZone = 0.0;
    type = 0;
    minimumDisplayScale = 0;
    daysToSpringTide = kNoLevel;

    if (e->StationNumber) stationNumber = e->StationNumber;
    if (e->Position) {
        TTParsePosition(e->Position, &latitude, &longitude);
        chartPosition = {deg2nrm(longitude), deg2nrm(latitude)};
    }
    if (e->TimeZone) timeZone = TTAtof(e->TimeZone);
    if (e->MinimumDisplayScale) {
        long scale = TTAtol(e->MinimumDisplayScale);
        // The server's coarsest scales are shown at more detailed ones.
        if (scale == 2000000)
            scale = 500000;
        else if (scale == 5000000)
            scale = 1000000;
        else if (scale == 10000000)
            scale = 3000000;
        minimumDisplayScale = scale >= INT32_MIN && scale <= INT32_MAX ? static_cast<int32_t>(scale) : 0;
    }
    if (e->Type) {
        const char* at = std::strstr(kTTStationTypeTable, e->Type);
        if (at) type = 6 - static_cast<int32_t>((sizeof kTTStationTypeTable - 1 - (at - kTTStationTypeTable)) / 29);
    }
    if (type < kStreamHarmonic && e->Name) name = e->Name;
    return !stationNumber.empty() && (latitude != 0.0 || longitude != 0.0) && minimumDisplayScale > 0 && type != 0;
}

bool TTStationTide::Init(const TideStationType* e) {
    if (!TTStation::Init(e)) return false;
    country = TextOf(e->Country);
    note = TextOf(e->Note);
    const TidePortDataType* port = e->Port;
    if (!port) return true;
    struct Level {
        const char* text;
        double* field;
    } levels[] = {
        {port->DaysToSpringTide, &daysToSpringTide},
        {port->HighestAstronomicalTide, &highestAstronomicalTide},
        {port->LowestAstronomicalTide, &lowestAstronomicalTide},
        {port->HighestHighWater, &highestHighWater},
        {port->LowestHighWater, &lowestHighWater},
        {port->HighestLowWater, &highestLowWater},
        {port->LowestLowWater, &lowestLowWater},
        {port->MeanSeaLevel, &meanSeaLevel},
    };
    for (const Level& l : levels) *l.field = l.text ? TTAtof(l.text) : kNoLevel;
    heightAvailable = port->HeightAvailable && std::strcmp(port->HeightAvailable, "true") == 0;
    return true;
}

bool TTStationStream::Init(const TideStationType* e) {
    if (!TTStation::Init(e)) return false;
    name = TextOf(e->Name);
    country = TextOf(e->Country);
    note = TextOf(e->Note);
    if (e->Stream) daysToSpringTide = e->Stream->DaysToSpringTide ? TTAtof(e->Stream->DaysToSpringTide) : kNoLevel;
    return true;
}

// ---- Data records -------------------------------------------------------------------

bool TTStationData::Init(const TidePredictionType* e, bool, bool, bool) { return e != nullptr; }

std::string TTStationData::GetText(const TTTimeBase&) const { return {}; }

bool TTTideEvent::Load(const TideHeightEventType* e) {
    if (!e) return false;
    type = 0;
    time = 0;
    height = 0.0;
    timeValidity = heightValidity = 0;
    bool invalid = false;
    type = e->Type;
    if (e->Time) time = TTTextToDateTime(e->Time, &invalid);
    if (e->Height) height = TTAtof(e->Height);
    if (e->TimeValidity) timeValidity = static_cast<int32_t>(TTAtol(e->TimeValidity));
    if (e->HeightValidity) heightValidity = static_cast<int32_t>(TTAtol(e->HeightValidity));
    if (invalid) {
        type = 0;
        time = 0;
        height = 0.0;
        timeValidity = heightValidity = 0;
    }
    return true;
}

bool TTHeightData::Load(const TideHeightType* e) {
    if (!e) return false;
    time = 0;
    height = 0.0;
    bool invalid = false;
    if (e->Time) time = TTTextToDateTime(e->Time, &invalid);
    if (e->Height) height = TTAtof(e->Height);
    if (invalid) time = height = 0.0;
    return time != 0.0 || height != 0.0;
}

namespace {

template <class Element>
bool LoadRateOf(const Element* e, TTRateData* r) {
    if (!e) return false;
    r->time = r->rate = r->direction = 0.0;
    bool invalid = false;
    if (e->Time) r->time = TTTextToDateTime(e->Time, &invalid);
    if (e->Rate) r->rate = TTAtof(e->Rate) * kKnotsPerMetrePerSecond;
    if (e->Direction) r->direction = TTAtof(e->Direction);
    if (invalid) r->time = r->rate = r->direction = 0.0;
    return r->time != 0.0 || r->rate != 0.0 || r->direction != 0.0;
}

// One sample per whole hour (see GetHourlyHeights).
template <class Sample>
std::vector<Sample> Hourly(const std::vector<Sample>& series) {
    const double d = 1.0 / 144.0;
    double lastHour = 0.0;
    std::vector<Sample> out;
    for (const Sample& s : series) {
        double h = std::floor(24.0 * s.time + d) / 24.0;
        if (std::fabs(s.time - h) > d) continue;
        if (std::fabs(h - lastHour) < d) continue;
        out.push_back(s);
        lastHour = h;
    }
    return out;
}

}  // namespace

bool TTRateData::LoadRate(const TideStreamRateType* e) { return LoadRateOf(e, this); }
bool TTRateData::LoadMaxEbbFlood(const TideStreamMaxEbbFloodType* e) { return LoadRateOf(e, this); }

bool TTPredictionTide::Init(const TidePredictionType* e, bool withSeries, bool withEvents, bool clearEvents) {
    if (withSeries) heights.clear();
    if (withEvents && clearEvents) events.clear();
    if (!e) return false;
    if (withSeries && e->GetHeightsCount() > 0 && e->GetHeights(0)) {
        const TideHeightsType* list = e->GetHeights(0);
        for (int i = 0; i < list->GetTideHeightCount(); ++i) {
            TTHeightData sample;
            if (list->GetTideHeight(i) && sample.Load(list->GetTideHeight(i))) heights.push_back(sample);
        }
    }
    if (withEvents && e->GetEventsCount() > 0 && e->GetEvents(0)) {
        const TideHeightEventsType* list = e->GetEvents(0);
        for (int i = 0; i < list->GetEventCount(); ++i) {
            if (!list->GetEvent(i)) continue;
            TTTideEvent event(owner);
            event.Load(list->GetEvent(i));
            events.push_back(event);
        }
    }
    return true;
}

std::vector<TTHeightData> TTPredictionTide::GetHourlyHeights() const { return Hourly(heights); }

bool TTPredictionStream::Init(const TidePredictionType* e, bool withSeries, bool withEvents, bool clearEvents) {
    if (withSeries) rates.clear();
    if (withEvents && clearEvents) {
        maxEbbFloods.clear();
        slackWaterTimes.clear();
    }
    if (!e) return false;
    if (withSeries && e->GetRatesCount() > 0 && e->GetRates(0)) {
        const TideStreamRatesType* list = e->GetRates(0);
        for (int i = 0; i < list->GetRateCount(); ++i) {
            TTRateData r;
            if (list->GetRate(i) && r.LoadRate(list->GetRate(i))) rates.push_back(r);
        }
    }
    if (withEvents) {
        if (e->GetMaxEbbFloodsCount() > 0 && e->GetMaxEbbFloods(0)) {
            const TideStreamMaxEbbFloodsType* list = e->GetMaxEbbFloods(0);
            for (int i = 0; i < list->GetEventCount(); ++i) {
                TTRateData r;
                if (list->GetEvent(i) && r.LoadMaxEbbFlood(list->GetEvent(i))) maxEbbFloods.push_back(r);
            }
        }
        if (e->GetSlackWaterTimesCount() > 0 && e->GetSlackWaterTimes(0)) {
            const TideStreamSlackWaterTimesType* list = e->GetSlackWaterTimes(0);
            for (int i = 0; i < list->GetEventCount(); ++i) {
                if (!list->GetEvent(i)) continue;
                bool invalid = false;
                TDateTime t = TTTextToDateTime(list->GetEvent(i)->Time, &invalid);
                if (invalid) return false;
                if (t != 0) slackWaterTimes.push_back(t);
            }
        }
    }
    return true;
}

std::vector<TTRateData> TTPredictionStream::GetHourlyRates() const { return Hourly(rates); }

bool TTMapTideData::Init(const TidePredictionType* e, bool, bool, bool) {
    if (!e) return false;
    if (e->GetHeightsCount() > 0 && e->GetHeights(0) && e->GetHeights(0)->GetTideHeightCount() > 0 &&
        e->GetHeights(0)->GetTideHeight(0)) {
        const TideHeightType* first = e->GetHeights(0)->GetTideHeight(0);
        current = TTHeightData{};
        bool invalid = false;
        current.time = TTTextToDateTime(first->Time, &invalid);
        if (first->Height) {
            current.height = TTAtof(first->Height);
            heightPresent = true;
        }
        if (invalid) current = TTHeightData{};
    }
    if (e->GetEventsCount() > 0 && e->GetEvents(0) && e->GetEvents(0)->GetEventCount() > 0 &&
        e->GetEvents(0)->GetEvent(0))
        nextEvent.Load(e->GetEvents(0)->GetEvent(0));
    return true;
}

bool TTMapStreamData::Init(const TidePredictionType* e, bool, bool, bool) {
    if (!e) return false;
    if (e->GetRatesCount() > 0 && e->GetRates(0) && e->GetRates(0)->GetRateCount() > 0 && e->GetRates(0)->GetRate(0))
        current.LoadRate(e->GetRates(0)->GetRate(0));
    return true;
}

}  // namespace tides
