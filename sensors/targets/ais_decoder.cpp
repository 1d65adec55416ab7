#include "sensors/targets/ais_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "sensors/targets/target_store.h"
#include "shell/text/ship_time.h"

namespace targets {

namespace {

constexpr int32_t kLonNotAvailable = 108600000;    // 181 degrees in 1/10000'
constexpr int32_t kLatNotAvailable = 56600000;     // 91 degrees
constexpr int32_t kMetLonNotAvailable = 10860000;  // in 1/1000'
constexpr int32_t kMetLatNotAvailable = 5660000;
constexpr double kRangeFloorNm = 50.0;
constexpr int kAisMaxTextChars = 168;  // 1008 bits

// Bits each message needs before its last field that is used.
constexpr std::size_t kPositionReportBits = 143;
constexpr std::size_t kStaticVoyageBits = 422;
constexpr std::size_t kSarAircraftBits = 143;
constexpr std::size_t kClassBBits = 139;
constexpr std::size_t kExtendedClassBBits = 307;
constexpr std::size_t kAidToNavigationBits = 270;
constexpr std::size_t kStaticPartABits = 160;
constexpr std::size_t kStaticPartBBits = 162;
constexpr std::size_t kMet11Bits = 346;
constexpr std::size_t kMet31Bits = 350;

// A target report needs a real MMSI that is not our own; a reject is counted.
bool BadMmsi(TargetInput& in, uint32_t mmsi) {
    if (mmsi != 0 && mmsi != in.settings.ownMmsi) return false;
    ++in.counters.aisBadField;
    return true;
}

void PrepareTargetReport(TargetInput& in, uint32_t key) {
    in.radarReport = RadarTargetReport{};
    in.radarReport.num = static_cast<int32_t>(key);
    in.radarReport.status = 'T';
}

uint16_t Heading(uint32_t raw) { return raw == 511 ? 4094 : static_cast<uint16_t>(raw * 10); }

bool TooShort(TargetInput& in, const AisBits& bits, std::size_t needed) {
    if (bits.Has(needed)) return false;
    ++in.counters.aisTruncated;
    return true;
}

// The opening every message shares: long enough for its type, then a fresh
// report with the repeat indicator and the sender's MMSI. Null when short.
shell::AisTargetData* OpenReport(TargetInput& in, const AisBits& b, std::size_t needed, bool keepStatic = false) {
    if (TooShort(in, b, needed)) return nullptr;
    shell::AisTargetData& r = in.aisReport;
    const shell::AisStaticData stat = r.stat;
    r = shell::AisTargetData{};
    if (keepStatic) r.stat = stat;
    r.repeat = static_cast<uint8_t>(b.Field(6, 2));
    r.mmsi = b.Field(8, 30);
    return &r;
}

// ...and for a message of another station, a real MMSI.
shell::AisTargetData* OpenStationReport(TargetInput& in, const AisBits& b, std::size_t needed) {
    shell::AisTargetData* r = OpenReport(in, b, needed);
    return r && !BadMmsi(in, r->mmsi) ? r : nullptr;
}

int PositionReport(TargetInput& in, const AisBits& b, int source, char channel) {
    shell::AisTargetData* report = OpenReport(in, b, kPositionReportBits, true);
    if (!report) return 0;
    shell::AisTargetData& r = *report;
    r.rawLon = b.SignedField(61, 28);
    r.rawLat = b.SignedField(89, 27);
    r.navStatus = static_cast<uint8_t>(b.Field(38, 4));
    r.rot = static_cast<int8_t>(b.SignedField(42, 8));
    r.sog = static_cast<uint16_t>(b.Field(50, 10));
    r.posAccuracy = static_cast<uint8_t>(b.Field(60, 1));
    r.cog = static_cast<uint16_t>(b.Field(116, 12));
    r.heading = Heading(b.Field(128, 9));
    r.timeStamp = static_cast<uint8_t>(b.Field(137, 6));
    r.aisFlags = static_cast<uint8_t>(channel);

    double lonDeg = 0, latDeg = 0;
    if (source == kAisVdm) {
        if (BadMmsi(in, r.mmsi)) return 0;
        if (!AisCheckPosition(in, kAisVdm, false, lonDeg, latDeg)) return 0;
        PrepareTargetReport(in, r.mmsi);
        return StoreTargetReport(in, kReportAisDynamic);
    }
    if (r.mmsi != in.settings.ownMmsi) return 0;
    const bool valid = AisCheckPosition(in, kAisVdo, false, lonDeg, latDeg);
    if (in.table.size() > std::size_t(kOwnAisSlot)) {
        shell::AisTargetData& own = in.table[kOwnAisSlot].ais;
        const shell::AisStaticData stat = own.stat;
        own = r;
        own.stat = stat;
    }
    if (in.hooks.ownVdoReport) in.hooks.ownVdoReport(r, valid, lonDeg, latDeg);
    return valid ? 1 : 0;
}

int StaticVoyage(TargetInput& in, const AisBits& b, int source) {
    shell::AisTargetData* report = OpenReport(in, b, kStaticVoyageBits);
    if (!report) return 0;
    shell::AisStaticData& s = report->stat;
    // A static report (kind 5) is keyed by its MMSI too.
    s.mmsi = report->mmsi;
    s.imo = static_cast<int32_t>(b.Field(40, 30));
    b.Text(70, 7, s.callSign, sizeof s.callSign);
    b.Text(112, 20, s.shipName, sizeof s.shipName);
    s.shipType = static_cast<uint8_t>(b.Field(232, 8));
    s.toBow = static_cast<uint16_t>(b.Field(240, 9));
    s.toStern = static_cast<uint16_t>(b.Field(249, 9));
    s.toPort = static_cast<uint8_t>(b.Field(258, 6));
    s.toStarboard = static_cast<uint8_t>(b.Field(264, 6));
    s.epfd = static_cast<uint8_t>(b.Field(270, 4));
    s.etaMonth = static_cast<uint8_t>(b.Field(274, 4));
    s.etaDay = static_cast<uint8_t>(b.Field(278, 5));
    s.etaHour = static_cast<uint8_t>(b.Field(283, 5));
    s.etaMinute = static_cast<uint8_t>(b.Field(288, 6));
    s.draught = static_cast<uint8_t>(b.Field(294, 8));
    b.Text(302, 20, s.destination, sizeof s.destination);
    s.dte = static_cast<uint8_t>(b.Field(422, 1));

    if (source == kAisVdm) {
        if (BadMmsi(in, s.mmsi)) return 0;
        PrepareTargetReport(in, s.mmsi);
        CopyText(in.radarReport.name, sizeof in.radarReport.name, s.shipName);
        StoreTargetReport(in, kReportAisStatic);
        return 0;
    }
    if (s.mmsi != in.settings.ownMmsi || in.table.size() <= std::size_t(kOwnAisSlot)) return 0;
    shell::Arpa_typ& own = in.table[kOwnAisSlot];
    own.ais.stat = s;
    CopyText(own.name, sizeof own.name, s.shipName);
    if (in.hooks.dialogShows && in.hooks.dialogUpdate && in.hooks.dialogShows(kOwnAisSlot)) in.hooks.dialogUpdate();
    return 0;
}

// Decodes the met fields of function 11 (IMO SN/Circ.236) or 31
// (IMO SN.1/Circ.289) into m.
void DecodeMetFields(const AisBits& b, bool fi31, AisMetData& m) {
    const std::size_t o = fi31 ? 1 : 0;  // function 31 has the accuracy bit first
    auto u8 = [&](std::size_t at, int w) { return static_cast<uint8_t>(b.Field(at, w)); };
    auto u16 = [&](std::size_t at, int w) { return static_cast<uint16_t>(b.Field(at, w)); };
    m.day = u8(105 + o, 5);
    m.hour = u8(110 + o, 5);
    m.minute = u8(115 + o, 6);
    m.windSpeed = u8(121 + o, 7);
    m.windGust = u8(128 + o, 7);
    m.windDirection = u16(135 + o, 9);
    m.gustDirection = u16(144 + o, 9);
    m.airTemperature = u16(153 + o, 11);
    m.humidity = u8(164 + o, 7);
    m.dewPoint = u16(171 + o, 10);
    m.airPressure = u16(181 + o, 9);
    m.pressureTendency = u8(190 + o, 2);
    if (!fi31) {
        m.visibility = u8(192, 8);
        m.waterLevel = u16(200, 9);
        m.waterLevelTrend = u8(209, 2);
        m.current1Speed = u8(211, 8);
        m.current1Direction = u16(219, 9);
        m.current2Speed = u8(228, 8);
        m.current2Direction = u16(236, 9);
        m.current2Level = u8(245, 5);
        m.current3Speed = u8(250, 8);
        m.current3Direction = u16(258, 9);
        m.current3Level = u8(267, 5);
        m.waveHeight = u8(272, 8);
        m.wavePeriod = u8(280, 6);
        m.waveDirection = u16(286, 9);
        m.swellHeight = u8(295, 8);
        m.swellPeriod = u8(303, 6);
        m.swellDirection = u16(309, 9);
        m.seaState = u8(318, 4);
        m.waterTemperature = u16(322, 10);
        m.precipitation = u8(332, 3);
        m.salinity = u16(335, 9);
        m.ice = u8(344, 2);
    } else {
        // Visibility with its greater-than bit, 8 bits together.
        m.visibility = u8(193, 8);
        m.waterLevel = u16(201, 12);
        m.waterLevelTrend = u8(213, 2);
        m.current1Speed = u8(215, 8);
        m.current1Direction = u16(223, 9);
        m.current2Speed = u8(232, 8);
        m.current2Direction = u16(240, 9);
        m.current2Level = u8(249, 5);
        m.current3Speed = u8(254, 8);
        m.current3Direction = u16(262, 9);
        m.current3Level = u8(271, 5);
        m.waveHeight = u8(276, 8);
        m.wavePeriod = u8(284, 6);
        m.waveDirection = u16(290, 9);
        m.swellHeight = u8(299, 8);
        m.swellPeriod = u8(307, 6);
        m.swellDirection = u16(313, 9);
        m.seaState = u8(322, 4);
        m.waterTemperature = u16(326, 10);
        m.precipitation = u8(336, 3);
        m.salinity = u16(339, 9);
        m.ice = u8(348, 2);
    }
}

int MetHydro(TargetInput& in, const AisBits& b, char channel) {
    shell::AisTargetData* report = OpenReport(in, b, 56);
    if (!report) return 0;
    const uint32_t mmsi = report->mmsi;
    const uint32_t dac = b.Field(40, 10);
    const uint32_t fi = b.Field(50, 6);
    if (dac != 1 || (fi != 11 && fi != 31)) {
        ++in.counters.aisUnhandledType;
        return 0;
    }
    const bool fi31 = fi == 31;
    if (TooShort(in, b, fi31 ? kMet31Bits : kMet11Bits)) return 0;
    if (BadMmsi(in, mmsi)) return 0;
    const uint32_t rawLon = fi31 ? b.Field(56, 25) : b.Field(80, 25);
    const uint32_t rawLat = fi31 ? b.Field(81, 24) : b.Field(56, 24);
    uint32_t key = mmsi;
    if (mmsi < 100000000u) key = mmsi + rawLon + rawLat;  // one key per station position

    AisMetData met;
    if (in.metStore) in.metStore->Find(static_cast<int32_t>(key), met);
    met.channel = static_cast<char>(channel + (fi31 ? 20 : 0));
    DecodeMetFields(b, fi31, met);
    if (in.metStore) in.metStore->Store(static_cast<int32_t>(key), met);

    const int known = FirstTargetWithMmsi(in, key, [](const shell::Arpa_typ& t) { return t.slotInUse != -1; });
    if (known >= 0) {
        in.table[std::size_t(known)].ais.stat.epfd = 98;
        if (in.hooks.dialogShows && in.hooks.dialogUpdate && in.hooks.dialogShows(known)) in.hooks.dialogUpdate();
        return 0;
    }

    shell::AisTargetData& r = *report;
    r.mmsi = key;
    CopyText(r.stat.shipName, sizeof r.stat.shipName, "METO/HYDRO");
    r.posAccuracy = fi31 ? static_cast<uint8_t>(b.Field(105, 1)) : 0;
    r.rawLon = fi31 ? b.SignedField(56, 25) : b.SignedField(80, 25);
    r.rawLat = fi31 ? b.SignedField(81, 24) : b.SignedField(56, 24);
    double lonDeg = 0, latDeg = 0;
    if (!AisCheckPosition(in, kAisVdm, true, lonDeg, latDeg)) return 0;
    r.navStatus = 11;
    r.rot = -128;
    r.sog = 0;
    r.cog = 0;
    r.heading = 4094;
    r.aisFlags = 1;
    PrepareTargetReport(in, key);
    return StoreTargetReport(in, kReportAisOther);
}

int SarAircraft(TargetInput& in, const AisBits& b) {
    shell::AisTargetData* report = OpenStationReport(in, b, kSarAircraftBits);
    if (!report) return 0;
    shell::AisTargetData& r = *report;
    r.rawLon = b.SignedField(61, 28);
    r.rawLat = b.SignedField(89, 27);
    double lonDeg = 0, latDeg = 0;
    if (!AisCheckPosition(in, kAisVdm, false, lonDeg, latDeg)) return 0;
    r.sog = static_cast<uint16_t>(b.Field(50, 10));
    r.posAccuracy = static_cast<uint8_t>(b.Field(60, 1));
    r.cog = static_cast<uint16_t>(b.Field(116, 12));
    r.heading = static_cast<uint16_t>(b.Field(38, 12));  // altitude, m
    r.timeStamp = static_cast<uint8_t>(b.Field(128, 6));
    r.rot = static_cast<int8_t>(b.Field(134, 1));  // altitude sensor
    r.stat.dte = static_cast<uint8_t>(b.Field(142, 1));
    r.navStatus = 109;
    PrepareTargetReport(in, r.mmsi);
    return StoreTargetReport(in, kReportAisDynamic);
}

int ClassBPosition(TargetInput& in, const AisBits& b, bool extended) {
    shell::AisTargetData* report = OpenStationReport(in, b, extended ? kExtendedClassBBits : kClassBBits);
    if (!report) return 0;
    shell::AisTargetData& r = *report;
    r.rawLon = b.SignedField(57, 28);
    r.rawLat = b.SignedField(85, 27);
    double lonDeg = 0, latDeg = 0;
    if (!AisCheckPosition(in, kAisVdm, false, lonDeg, latDeg)) return 0;
    r.sog = static_cast<uint16_t>(b.Field(46, 10));
    r.posAccuracy = static_cast<uint8_t>(b.Field(56, 1));
    r.cog = static_cast<uint16_t>(b.Field(112, 12));
    r.heading = Heading(b.Field(124, 9));
    r.timeStamp = static_cast<uint8_t>(b.Field(133, 6));
    r.rot = -128;
    r.navStatus = 9;
    PrepareTargetReport(in, r.mmsi);
    const int result = StoreTargetReport(in, kReportAisDynamic);
    if (!extended || result == 0 || in.currentTargetIndex < 0) return result;

    // The extended report carries the name, type and dimensions as well.
    shell::Arpa_typ& t = in.table[std::size_t(in.currentTargetIndex)];
    shell::AisStaticData& s = t.ais.stat;
    b.Text(143, 20, s.shipName, sizeof s.shipName);
    CopyText(t.name, sizeof t.name, s.shipName);
    s.shipType = static_cast<uint8_t>(b.Field(263, 8));
    s.toBow = static_cast<uint16_t>(b.Field(271, 9));
    s.toStern = static_cast<uint16_t>(b.Field(280, 9));
    s.toPort = static_cast<uint8_t>(b.Field(289, 6));
    s.toStarboard = static_cast<uint8_t>(b.Field(295, 6));
    s.epfd = s.epfd > 97 ? s.epfd : static_cast<uint8_t>(b.Field(301, 4));
    return result;
}

int AidToNavigation(TargetInput& in, const AisBits& b) {
    shell::AisTargetData* report = OpenStationReport(in, b, kAidToNavigationBits);
    if (!report) return 0;
    shell::AisTargetData& r = *report;
    shell::AisStaticData& s = r.stat;
    s.mmsi = r.mmsi;
    s.shipType = static_cast<uint8_t>(b.Field(38, 5));
    b.Text(43, 20, s.shipName, sizeof s.shipName);
    r.posAccuracy = static_cast<uint8_t>(b.Field(163, 1));
    r.rawLon = b.SignedField(164, 28);
    r.rawLat = b.SignedField(192, 27);
    s.toBow = static_cast<uint16_t>(b.Field(219, 9));
    s.toStern = static_cast<uint16_t>(b.Field(228, 9));
    s.toPort = static_cast<uint8_t>(b.Field(237, 6));
    s.toStarboard = static_cast<uint8_t>(b.Field(243, 6));
    uint8_t flags = b.Field(259, 1) ? 2 : 0;
    const uint32_t regional = b.Field(260, 8);
    if ((regional & 0xE6u) == 0xE6u) flags += 4;
    if ((regional & 0xF8u) == 0xF8u) flags += 8;
    if (b.Field(269, 1)) flags += 1;
    r.aisFlags = flags;
    double lonDeg = 0, latDeg = 0;
    if (!AisCheckPosition(in, kAisVdm, false, lonDeg, latDeg)) return 0;
    r.navStatus = 10;
    r.rot = -128;
    r.sog = 0;
    r.cog = 0;
    r.heading = 4094;
    r.timeStamp = static_cast<uint8_t>(b.Field(253, 6));
    PrepareTargetReport(in, r.mmsi);
    return StoreTargetReport(in, kReportAisOther);
}

int StaticClassB(TargetInput& in, const AisBits& b) {
    shell::AisTargetData* report = OpenStationReport(in, b, 40);
    if (!report) return 0;
    shell::AisStaticData& s = report->stat;
    s.draught = 255;
    s.mmsi = report->mmsi;
    PrepareTargetReport(in, report->mmsi);
    if (b.Field(38, 2) == 0) {
        if (TooShort(in, b, kStaticPartABits)) return 0;
        b.Text(40, 20, s.shipName, sizeof s.shipName);
        CopyText(in.radarReport.name, sizeof in.radarReport.name, s.shipName);
        s.imo = 1;
    } else {
        if (TooShort(in, b, kStaticPartBBits)) return 0;
        s.shipType = static_cast<uint8_t>(b.Field(40, 8));
        char vendor[8];
        b.Text(48, 7, vendor, sizeof vendor);
        std::snprintf(s.destination, sizeof s.destination, "%s AiS class B", vendor);
        b.Text(90, 7, s.callSign, sizeof s.callSign);
        s.toBow = static_cast<uint16_t>(b.Field(132, 9));
        s.toStern = static_cast<uint16_t>(b.Field(141, 9));
        s.toPort = static_cast<uint8_t>(b.Field(150, 6));
        s.toStarboard = static_cast<uint8_t>(b.Field(156, 6));
        s.imo = 2;
    }
    StoreTargetReport(in, kReportAisStatic);
    return 0;
}

bool IsAisVessel(const shell::Arpa_typ& t) { return t.kind == kReportAisDynamic; }

int SafetyText(TargetInput& in, const AisBits& b, int type) {
    const std::size_t textStart = type == 12 ? 72 : 40;
    const shell::AisTargetData* report = OpenStationReport(in, b, textStart);
    if (!report) return 0;
    const uint32_t mmsi = report->mmsi;
    const uint32_t destination = type == 12 ? b.Field(40, 30) : 0;
    const int chars = static_cast<int>((b.BitCount() - textStart) / 6);
    char text[kAisMaxTextChars + 1];
    b.Text(textStart, std::min(chars, kAisMaxTextChars), text, sizeof text);

    if (type == 14 && mmsi >= 970000000u && mmsi <= 974000000u && std::strlen(text) < 32) {
        const int slot = FirstTargetWithMmsi(in, mmsi, IsAisVessel);
        if (slot >= 0) {
            shell::Arpa_typ& t = in.table[std::size_t(slot)];
            CopyText(t.name, sizeof t.name, text);
            if (t.ais.navStatus != 14) return 0;
        }
    }
    ShowAisTextMessage(in, mmsi, destination, type, text);
    return 0;
}

// "yyyy-mm-dd  hh:mm" of a date-time, rounded to the minute; empty outside
// the years 1 to 9999.
void FormatDateTime(double dateTime, char* out, std::size_t size) {
    shell::text::DateTimeParts t;
    if (!shell::text::DecodeDateTime(std::round(dateTime * 1440.0) / 1440.0, t)) {
        CopyText(out, size, "");
        return;
    }
    std::snprintf(out, size, "%04d-%02d-%02d  %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

}  // namespace

void ShowAisTextMessage(TargetInput& in, uint32_t sender, uint32_t destination, int type, const char* text) {
    if (type == 12 && destination != in.settings.ownMmsi) return;
    char when[32] = "";
    if (in.hooks.now) FormatDateTime(in.hooks.now(), when, sizeof when);
    char header[80];
    std::snprintf(header, sizeof header, "%s  %09u  %s", when, sender, type == 12 ? "Ad.Safe" : "Bd.Safe");

    // The dialog shows the sender's target, or the spare slot as a message
    // display when the sender is not in the table.
    int slot = FirstTargetWithMmsi(in, sender, IsAisVessel);
    if (slot < 0 && in.table.size() > std::size_t(kOwnAisSlot)) {
        slot = kOwnAisSlot;
        in.table[kOwnAisSlot].kind = 6;
    }
    if (in.hooks.storeTextMessage) {
        char record[80 + kAisMaxTextChars + 2];
        std::snprintf(record, sizeof record, "%s\n%s", header, text);
        in.hooks.storeTextMessage(record);
    }
    if (in.hooks.showTextMessage) in.hooks.showTextMessage(slot, header, text);
}

bool AisCheckPosition(TargetInput& in, int source, bool metFormat, double& lonDeg, double& latDeg) {
    shell::AisTargetData& r = in.aisReport;
    if (metFormat) {
        if (r.rawLon == kMetLonNotAvailable || r.rawLat == kMetLatNotAvailable) return false;
        lonDeg = r.rawLon / 60000.0;
        latDeg = r.rawLat / 60000.0;
    } else {
        if (r.rawLon == kLonNotAvailable || r.rawLat == kLatNotAvailable) return false;
        lonDeg = r.rawLon / 600000.0;
        latDeg = r.rawLat / 600000.0;
    }
    if (std::fabs(lonDeg) > 180.0 || std::fabs(latDeg) > 90.0) {
        ++in.counters.aisBadField;
        return false;
    }
    const int32_t lon = deg2nrm(lonDeg);
    const int32_t lat = deg2nrm(latDeg);
    if (source == kAisVdm && in.own.positionValid) {
        float range = 0, bearing = 0;
        RangeBearingFromOwn(in, lon, lat, range, bearing);
        const double limit =
            std::max({static_cast<double>(in.settings.aisRangeNm), in.settings.aisRangeReal, kRangeFloorNm});
        if (range > limit) return false;
    }
    r.aisLon = lon;
    r.aisLat = lat;
    return true;
}

int DecodeAisMessage(TargetInput& in, std::string_view payload, int fillBits, int source, char channel) {
    if (payload.empty() || fillBits < 0 || fillBits > 5) {
        ++in.counters.aisBadFraming;
        return 0;
    }
    const AisBits bits(payload, fillBits);
    const int type = AisSixBit(payload[0]);
    const bool vdm = source == kAisVdm;
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3: return PositionReport(in, bits, source, channel);
        case 5: return StaticVoyage(in, bits, source);
        case 8: return vdm ? MetHydro(in, bits, channel) : 0;
        case 9: return vdm ? SarAircraft(in, bits) : 0;
        case 12:
        case 14: return vdm ? SafetyText(in, bits, type) : 0;
        case 18: return vdm ? ClassBPosition(in, bits, false) : 0;
        case 19: return vdm ? ClassBPosition(in, bits, true) : 0;
        case 21: return vdm ? AidToNavigation(in, bits) : 0;
        case 24: return vdm ? StaticClassB(in, bits) : 0;
        default: ++in.counters.aisUnhandledType; return 0;
    }
}

}  // namespace targets
