#pragma once

// Station and prediction records, converted from the tide server's
// documents. Each loader resets what it loads, converts what it needs into
// plain fields and says through its result whether the content is usable;
// no failure reaches the caller. Series keep the order of the document.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "tides/totaltidexml/totaltide_xml.h"
#include "tides/tt_time_base.h"

namespace tides {

// Values marking "none".
constexpr double kNoLevel = -999.0;
constexpr int32_t kNoScreen = -99999;

// Station type codes; below kStreamHarmonic a tide station.
enum TTStationType : int32_t {
    kStandardPort = 1,
    kSecondaryPortHarmonic = 2,
    kSecondaryPortNonHarmonic = 3,
    kStreamHarmonic = 4,
    kStreamNonHarmonic = 5,
};

// The type names the server reports, each padded to 29 characters; a type
// text is looked up as a part of this table.
extern const char kTTStationTypeTable[146];

// "YYYY-MM-DDThh:mm:ss" at fixed positions, taken as UTC; what follows is
// ignored. 0 for a null or shorter text or a field that cannot be read; a
// date the calendar does not allow gives 0 and sets *invalid.
TDateTime TTTextToDateTime(const char* text, bool* invalid = nullptr);
// "lat,lon" in decimal degrees; both 0 without a comma or a longitude.
void TTParsePosition(const char* text, double* latitude, double* longitude);
// The C library's atof and atol, independent of the locale.
double TTAtof(const char* text);
long TTAtol(const char* text);

class TTStation {
public:
    virtual ~TTStation() = default;
    // Loads a Station of a Stations document; true when the station is
    // usable (number, position, display scale and type).
    virtual bool Init(const TotalTideXML::TideStationType* element);
    bool IsTide() const { return type < kStreamHarmonic; }

    std::string GetDisplayZoneText(const TTTimeBase& base) const;  // empty unless Local
    std::string GetZoneText(const TTTimeBase& base) const;         // always the zone

    std::string stationNumber;
    double latitude = 0.0;
    double longitude = 0.0;
    GeoPoint chartPosition;
    int32_t type = 0;
    int32_t minimumDisplayScale = 0;
    double timeZone = 0.0;  // hours; local time = UTC - timeZone
    std::string name;
    std::string country;
    std::string note;
    double daysToSpringTide = kNoLevel;
};

class TTStationTide : public TTStation {
public:
    bool Init(const TotalTideXML::TideStationType* element) override;

    double highestAstronomicalTide = kNoLevel;
    double lowestAstronomicalTide = kNoLevel;
    double highestHighWater = kNoLevel;
    double lowestHighWater = kNoLevel;
    double highestLowWater = kNoLevel;
    double lowestLowWater = kNoLevel;
    double meanSeaLevel = kNoLevel;
    bool heightAvailable = false;
};

class TTStationStream : public TTStation {
public:
    bool Init(const TotalTideXML::TideStationType* element) override;
};

// Base of the records that hold data of one station.
class TTStationData {
public:
    TTStationData() = default;
    explicit TTStationData(const TTStation* owner) : owner(owner) {}
    virtual ~TTStationData() = default;
    // The base only says whether the element is there.
    virtual bool Init(const TotalTideXML::TidePredictionType* element, bool withSeries, bool withEvents,
                      bool clearEvents);
    virtual std::string GetText(const TTTimeBase& base) const;

    const TTStation* owner = nullptr;  // not owned
};

// One high (type 1) or low (type 2) water.
class TTTideEvent : public TTStationData {
public:
    TTTideEvent() = default;
    explicit TTTideEvent(const TTStation* owner) : TTStationData(owner) {}
    bool Load(const TotalTideXML::TideHeightEventType* element);
    std::string GetTimeText(const TTTimeBase& base) const;
    std::string GetHeightText() const;
    std::string GetText(const TTTimeBase& base) const override;  // the chart marker's line

    int32_t type = 0;
    TDateTime time = 0;
    double height = 0.0;
    int32_t timeValidity = 0;  // <= 0 not shown, 1 shown, 2 shown with a mark
    int32_t heightValidity = 0;
};

struct TTHeightData {
    bool Load(const TotalTideXML::TideHeightType* element);
    std::string GetHeightText() const;
    std::string GetTimeText(const TTTimeBase& base, const TTStation* station, bool withZone) const;

    TDateTime time = 0;
    double height = 0.0;
};

// A stream sample, also a maximum ebb or flood. Rates in knots.
struct TTRateData {
    bool LoadRate(const TotalTideXML::TideStreamRateType* element);
    bool LoadMaxEbbFlood(const TotalTideXML::TideStreamMaxEbbFloodType* element);
    std::string GetRateText() const;
    std::string GetDirectionText() const;
    std::string GetTimeText(const TTTimeBase& base, const TTStation* station, bool withZone) const;

    TDateTime time = 0;
    double rate = 0.0;
    double direction = 0.0;
};

class TTPredictionTide : public TTStationData {
public:
    bool Init(const TotalTideXML::TidePredictionType* element, bool withSeries, bool withEvents,
              bool clearEvents) override;
    // One sample per whole hour: the first within 10 minutes after it (or
    // up to 25 seconds before it).
    std::vector<TTHeightData> GetHourlyHeights() const;

    std::vector<TTHeightData> heights;
    std::vector<TTTideEvent> events;
};

class TTPredictionStream : public TTStationData {
public:
    bool Init(const TotalTideXML::TidePredictionType* element, bool withSeries, bool withEvents,
              bool clearEvents) override;
    std::vector<TTRateData> GetHourlyRates() const;

    std::vector<TTRateData> rates;
    std::vector<TTRateData> maxEbbFloods;
    std::vector<TDateTime> slackWaterTimes;
};

// The tide state of a station drawn on the chart.
class TTMapTideData : public TTStationData {
public:
    TTMapTideData() = default;
    explicit TTMapTideData(const TTStation* owner) : TTStationData(owner), nextEvent(owner) {}
    bool Init(const TotalTideXML::TidePredictionType* element, bool, bool, bool) override;
    std::string GetText(const TTTimeBase& base) const override;

    int32_t screenX = kNoScreen;
    int32_t screenY = kNoScreen;
    TTTideEvent nextEvent;
    TTHeightData current;
    bool heightPresent = false;
};

class TTMapStreamData : public TTStationData {
public:
    TTMapStreamData() = default;
    explicit TTMapStreamData(const TTStation* owner) : TTStationData(owner) {}
    bool Init(const TotalTideXML::TidePredictionType* element, bool, bool, bool) override;
    std::string GetText(const TTTimeBase& base) const override;

    int32_t screenX = kNoScreen;
    int32_t screenY = kNoScreen;
    TTRateData current;
};

// ---- Texts -------------------------------------------------------------------

// "+0100"-style zone of a station when the base is Local or forced ("+????"
// without a station); otherwise "UTC" in UTC and empty in Ship.
std::string TTGetTimeZoneText(const TTTimeBase& base, const TTStation* station, bool force);
// "hh:nn" in the chosen base, "*" when marked, the zone after a blank.
std::string TTGetTimeText(const TTTimeBase& base, TDateTime time, const TTStation* station, bool mark, bool withZone);
std::string TTGetHeightText(double height, bool mark);  // "4.3m", "3.2m*"
std::string TTGetRateText(double rate);                 // "1.4 kn"
std::string TTGetDirectionText(double direction);       // "245" and the degree sign

}  // namespace tides
