#include "bridge/nav_calculator.h"

#include <cmath>
#include <cstdio>

#include "bridge/sprintf.h"
#include <cstdlib>

#include "bridge/datum_table.h"
#include "bridge/position_text.h"
#include "shell/text/text_formats.h"

namespace bridge {
namespace {

constexpr char kDegree = '\xB0';

double ReadNumber(const std::string& text, std::size_t pos, std::size_t len) {
    if (pos >= text.size()) return 0;
    std::string part = text.substr(pos, len);
    for (char& c : part)
        if (c == '_') c = ' ';  // the mask's blank
    return std::atof(part.c_str());
}

char CharAt(const std::string& text, std::size_t oneBased) {
    return oneBased <= text.size() ? text[oneBased - 1] : '\0';
}

// FormatLatLon's text with the blank after the degree sign taken out (the
// mask has none there).
std::string Masked(int32_t nrm, bool longitude) {
    std::string t = longitude ? LonText(nrm) : LatText(nrm);
    const std::size_t deg = t.find(kDegree);
    if (deg != std::string::npos && deg + 1 < t.size() && t[deg + 1] == ' ') t.erase(deg + 1, 1);
    return t;
}

}  // namespace

std::string MaskedLatitude(int32_t lat) { return Masked(lat, false); }
std::string MaskedLongitude(int32_t lon) { return Masked(lon, true); }

int32_t ReadMaskedLatitude(const std::string& text) {
    const double deg = ReadNumber(text, 1, 2) + ReadNumber(text, 4, 6) / 60.0;
    const int32_t v = deg2nrm(deg);
    return CharAt(text, 13) == 'S' ? -v : v;
}

int32_t ReadMaskedLongitude(const std::string& text) {
    const double deg = ReadNumber(text, 0, 3) + ReadNumber(text, 4, 6) / 60.0;
    const int32_t v = deg2nrm(deg);
    return CharAt(text, 13) == 'W' ? -v : v;
}

GeoPoint ShiftDatum(const GeoPoint& p, int n, bool towardsWgs84) {
    const double lat = deg2rad(nrm2deg(p.lat)), lon = deg2rad(nrm2deg(p.lon));
    double dLat = 0, dLon = 0;
    if (n == kDatumWgs72)
        CalcCorrections_WGS72_WGS84(lat, lon, &dLat, &dLon);
    else
        CalcCorrections(n, lat, lon, &dLat, &dLon);
    const double sign = towardsWgs84 ? 1.0 : -1.0;
    const double outLat = lat + sign * deg2rad(dLat / 3600.0), outLon = lon + sign * deg2rad(dLon / 3600.0);
    return GeoPoint{deg2nrm(rad2deg(outLon)), deg2nrm(rad2deg(outLat))};
}

void NavCalculator::ReadPositions() {
    fromLocal = GeoPoint{ReadMaskedLongitude(fields.fromLon), ReadMaskedLatitude(fields.fromLat)};
    fromWgs84 = ShiftDatum(fromLocal, fields.fromDatumRow + 1, true);
    toLocal = GeoPoint{ReadMaskedLongitude(fields.toLon), ReadMaskedLatitude(fields.toLat)};
    toWgs84 = ShiftDatum(toLocal, fields.toDatumRow + 1, true);
}

double NavCalculator::ReadWorkingDistance(const std::string& text) const {
    double d = std::atof(text.c_str());
    if (fields.metres) {
        const bool km = !text.empty() && text.back() == '.';
        d = km ? d * 1000.0 / kMetresPerNauticalMile : d / kMetresPerNauticalMile;
    }
    return d;
}

void NavCalculator::CalcDistance() {
    ReadPositions();
    double dGc = 0, cGc = 0, dRl = 0, cRl = 0;
    InvPosComputation(fromWgs84, toWgs84, &dGc, &cGc, 0);
    RL_InvPosComputation(fromWgs84, toWgs84, &dRl, &cRl);
    cGc = rad2deg(cGc);
    cRl = rad2deg(cRl);
    if (cGc < 0) cGc += 360;
    if (cRl < 0) cRl += 360;

    if (fields.metres) {
        const double gcM = dGc * kMetresPerNauticalMile, rlM = dRl * kMetresPerNauticalMile;
        if (rlM > 100000) {
            fields.gcDst = Sprintf("%.f.", gcM * 0.001);
            fields.loxDst = Sprintf("%.f.", rlM * 0.001);
        } else {
            fields.gcDst = Sprintf("%.f", gcM);
            fields.loxDst = Sprintf("%.f", rlM);
        }
    } else {
        const char* f = dRl > 10000 ? "%0.f" : dRl > 1000 ? "%.1f" : dRl > 100 ? "%.2f" : "%.3f";
        fields.gcDst = Sprintf(f, dGc);
        fields.loxDst = Sprintf(f, dRl);
    }
    fields.gcBrg = Sprintf("%05.1f", cGc);
    fields.loxBrg = Sprintf("%05.1f", cRl);
    double ret = cRl + 180;
    if (ret >= 360) ret -= 360;
    fields.retBrg = Sprintf("%05.1f", ret);

    const std::string& dst = fields.rhumbLine ? fields.loxDst : fields.gcDst;
    const std::string& brg = fields.rhumbLine ? fields.loxBrg : fields.gcBrg;
    workingDistance = ReadWorkingDistance(dst);
    workingCourse = std::atof(brg.c_str());
    SpeedChanged();
}

void NavCalculator::SetMethod(bool rhumbLine) {
    fields.rhumbLine = rhumbLine;
    CalcDistance();
}

void NavCalculator::SetMetres(bool metres) {
    fields.metres = metres;
    CalcDistance();
}

void NavCalculator::CalcDestination() {
    ReadPositions();
    const std::string& dst = fields.rhumbLine ? fields.loxDst : fields.gcDst;
    const std::string& brg = fields.rhumbLine ? fields.loxBrg : fields.gcBrg;
    workingDistance = ReadWorkingDistance(dst);
    workingCourse = std::atof(brg.c_str());
    GeoPoint reached = fromWgs84;
    if (fields.rhumbLine)
        RL_DirPosComputation(fromWgs84, &reached, deg2rad(workingCourse), workingDistance);
    else
        DirPosComputation(fromWgs84, &reached, deg2rad(workingCourse), workingDistance, 0);
    toWgs84 = reached;
    toLocal = ShiftDatum(toWgs84, fields.toDatumRow + 1, false);
    fields.toLat = MaskedLatitude(toLocal.lat);
    fields.toLon = MaskedLongitude(toLocal.lon);
    SpeedChanged();
}

void NavCalculator::SpeedChanged() {
    fields.distTime = shell::text::FormatTimeToGo(static_cast<float>(workingDistance),
                                                  static_cast<float>(std::atof(fields.speed.c_str())), false);
    ArrivalFromDeparture();
}

double NavCalculator::DaysOnPassage() const {
    double speed = std::atof(fields.speed.c_str());
    if (!(speed > 0)) speed = 0.0001;
    return workingDistance / speed / 24.0;
}

void NavCalculator::ArrivalFromDeparture(bool fromPicker, bool pickerFocused) {
    if (fromPicker && !pickerFocused) return;
    fields.arrival = fields.departure + DaysOnPassage();
}

void NavCalculator::DepartureFromArrival(bool fromPicker, bool pickerFocused) {
    if (fromPicker && !pickerFocused) return;
    fields.departure = fields.arrival - DaysOnPassage();
}

void NavCalculator::Reset(const GeoPoint& ownShip, float sog, double now) {
    fields.loxDst.clear();
    fields.gcDst.clear();
    fields.loxBrg.clear();
    fields.gcBrg.clear();
    fields.retBrg.clear();
    fields.distTime.clear();
    fields.departure = fields.arrival = now;
    fields.fromDatumRow = fields.toDatumRow = 1;
    fields.rhumbLine = true;
    fields.fromLat = MaskedLatitude(ownShip.lat);
    fields.fromLon = MaskedLongitude(ownShip.lon);
    fields.speed = Sprintf("%.1f", sog);
    CalcDestination();
}

}  // namespace bridge
