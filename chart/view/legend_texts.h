#pragma once

// Texts of the chart legend: magnetic variation, position accuracy and
// units, and the dates of a dataset header. Texts are 8-bit (code page
// 1252: 0xB0 degree sign, 0xB1 plus-minus).

#include <cstdint>
#include <string>

namespace chart::view {

// "2.50°E 2005 (7'W)": variation in degrees and annual change in minutes,
// east positive; a part is empty when its value is 100,000,000 or more, and
// the whole text when all three are.
std::string MagneticVariationText(double variation, int32_t year, double change);
// "± 3.5m" for 0 < metres < 100,000,000, else empty.
std::string PositionAccuracyText(double metres);
// Every "Meters" becomes "metres".
std::string LegendUnitsText(std::string text);
// Windows file time (100 ns since 1601) to an OLE date; false for 0 or
// values outside the dates a chart can carry.
bool OleDateFromFileTime(int64_t fileTime, double* out);

}  // namespace chart::view
