#include "targets/target_info.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "shell/text/text_formats.h"
#include "targets/target_dialog_state.h"

namespace targets {

namespace {

constexpr const char* kInfoNotAvailable = "---";
constexpr float kInfoCpaNotAvailable = 1023;
constexpr int32_t kSecondRadarInfoKeys = 3000;

std::string Printf(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Fixed(const char* text, std::size_t size) {
    std::string s(text, strnlen(text, size));
    while (!s.empty() && (s.back() == ' ' || s.back() == '@')) s.pop_back();
    return s;
}

bool IsAis(const shell::Arpa_typ& t) { return t.kind >= 4 && t.kind <= 7; }

// Chart units to 1/600,000 degree, the unit of the position texts.
int32_t PositionUnits(int32_t chartUnits) {
    return static_cast<int32_t>(std::lround(nrm2deg(chartUnits) * 600000.0));
}

}  // namespace

std::string NavStatusText(int status) {
    static const char* const kTexts[16] = {"Under way using engine",
                                           "At anchor",
                                           "Not under command",
                                           "Restricted manoeuvrability",
                                           "Constrained by her draught",
                                           "Moored",
                                           "Aground",
                                           "Engaged in fishing",
                                           "Under way sailing",
                                           "Reserved (HSC)",
                                           "Reserved (WIG)",
                                           "Power-driven vessel towing astern",
                                           "Power-driven vessel pushing ahead",
                                           "Reserved",
                                           "AIS-SART active",
                                           "Not defined"};
    return status >= 0 && status < 16 ? kTexts[status] : std::string();
}

std::string TargetCaption(const shell::Arpa_typ& t, int slot) {
    if (slot == kOwnShipSelection) return "Own ship";
    switch (t.kind) {
        case 3: return "Simulated target";
        case 4:
        case 5: return "AIS target";
        case 6: return "Own ship";
        case 7: return "AIS aid to navigation";
        case 8: return "Reported target";
        default: break;
    }
    const bool second = t.slotInUse >= kSecondRadarInfoKeys;
    const int32_t number = t.slotInUse - kRadarKeyBase[second ? 1 : 0];
    return std::string(second ? "Radar 2" : "Radar 1") + " target " + std::to_string(number);
}

std::vector<TargetInfoRow> TargetInfoRows(const shell::Arpa_typ& t, int slot) {
    std::vector<TargetInfoRow> rows;
    const auto add = [&rows](const char* label, std::string value) {
        rows.push_back({label, value.empty() ? kInfoNotAvailable : std::move(value)});
    };
    const bool ais = IsAis(t) || slot == kOwnShipSelection;
    std::string name = Fixed(t.name, sizeof t.name);
    if (name.empty()) name = Fixed(t.ais.stat.shipName, sizeof t.ais.stat.shipName);
    add("Name", name);
    if (ais) {
        add("MMSI", t.ais.mmsi ? std::to_string(t.ais.mmsi) : std::string());
        add("Call sign", Fixed(t.ais.stat.callSign, sizeof t.ais.stat.callSign));
        add("Status", NavStatusText(t.ais.navStatus));
    }
    add("Latitude", t.lat != 0 || t.lon != 0 ? shell::text::FormatLatLon(PositionUnits(t.lat), false) : std::string());
    add("Longitude", t.lat != 0 || t.lon != 0 ? shell::text::FormatLatLon(PositionUnits(t.lon), true) : std::string());
    add("COG", Printf("%.1f\xB0", t.course));
    add("SOG", Printf("%.1f kn", t.speed));
    if (ais) add("Heading", t.ais.heading < 3600 ? Printf("%.0f\xB0", t.ais.heading / 10.0) : std::string());
    if (slot != kOwnShipSelection) {
        add("Range", Printf("%.2f NM", t.range));
        add("Bearing", Printf("%.1f\xB0", t.bearing));
        add("CPA", t.cpa < kInfoCpaNotAvailable ? Printf("%.2f NM", t.cpa) : std::string());
        add("TCPA", t.tcpa < kInfoCpaNotAvailable ? Printf("%.1f min", t.tcpa) : std::string());
    }
    if (ais) add("Destination", Fixed(t.ais.stat.destination, sizeof t.ais.stat.destination));
    if (t.status == 'X' || t.status == 'L') add("Track", t.status == 'X' ? "Lost" : "Lost soon");
    return rows;
}

}  // namespace targets
