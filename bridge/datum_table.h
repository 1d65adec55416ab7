#pragma once

// The geodetic datums the navigation calculator converts between, numbered
// 1 .. 131 as the datum lists show them: 1 is WGS 72 (corrected by the
// WGS 72 to WGS 84 formula), 2 is WGS 84 (no shift, the lists' default).
// Every other datum carries its published three-parameter shift to WGS 84
// and its reference ellipsoid; corrections come from the standard
// Molodensky formulas at height 0.
//
// Corrections are the arc-seconds to add to a position in the datum to get
// its WGS 84 position. Pure and thread-safe.

#include <string>

namespace bridge {

constexpr int kDatumCount = 131;
constexpr int kDatumWgs72 = 1;
constexpr int kDatumWgs84 = 2;

struct Ellipsoid {
    double a = 6378137.0;                 // semi-major axis, metres
    double inverseFlattening = 298.257223563;
    double Flattening() const { return 1.0 / inverseFlattening; }
};

struct DatumShift {
    const char* name;
    Ellipsoid ellipsoid;
    double dx, dy, dz;  // metres, datum to WGS 84
};

// The datum of number 1 .. kDatumCount; null for any other number.
const DatumShift* FindDatum(int number);

// The name of datum number n; empty for an unknown number.
std::string GetGeodeticDatumTypeName(int number);

// Latitude and longitude corrections (arc-seconds) of datum n at the given
// position (radians, in the datum). An unknown number gives 0 and 0.
void CalcCorrections(int number, double latitude, double longitude, double* dLat, double* dLon, int = 0);

// The WGS 72 to WGS 84 correction (arc-seconds) at the given position.
void CalcCorrections_WGS72_WGS84(double latitude, double longitude, double* dLat, double* dLon, int = 0);

}  // namespace bridge
