#pragma once

// Colour calibration: turns the S-52 colour definitions (CIE x, y and
// luminance per colour token) into drive levels of the monitor in use from
// its description (phosphor chromaticities and measured gun luminances), and
// reads colour tables calibrated beforehand. Four small text formats: the
// monitor description (.MON), the colour definitions (.COL), the
// calibration report (.CAL) and the calibrated palette (.PAL). Diagnostics
// go to the debug output, each beginning with "<ColorCalibrator ".
// Degenerate input (a chromaticity y of 0, a singular phosphor matrix, two
// steps at one level, no reference white) gives no result or a defined
// value, never a division by zero. Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace display::ColorCalibrator {

// One colour of a table.
struct tagCOLOURTABLE {
    std::string token;  // at most 31 characters
    std::string name;   // at most 31 characters
    double x = 0, y = 0, L = 0;
    int32_t R = 0, G = 0, B = 0;
    double dE = 0;
};

// A table read from a file: its rows (no terminator row) and the largest
// luminance among them, the reference white of the colour differences.
struct ColourTable {
    std::vector<tagCOLOURTABLE> rows;
    double referenceWhite = 0;
};

// Red, green, blue phosphors.
struct PhosphorChromaticities {
    double x[3] = {};
    double y[3] = {};
};

struct LuminanceStep {
    int32_t level = 0;
    double lum[3] = {};  // red, green, blue gun alone at that level, cd/m2
};
using LuminanceTable = std::vector<LuminanceStep>;

using Matrix = std::array<double, 9>;  // row by row

// Copies up to `limit` characters until the separator; *next is where the
// next field starts (after the separator, at the end, or after the last
// character copied when the field was cut).
std::string SplitField(const std::string& text, size_t at, size_t limit, char separator, size_t* next);

// A value of a monitor description: the first "key=value" line of the
// first section of the name; none when absent or the file is unreadable.
std::optional<std::string> ReadConfigValue(const std::string& section, const std::string& key,
                                           const std::filesystem::path& file, size_t limit = 49);

std::optional<PhosphorChromaticities> ReadPhosphors(const std::filesystem::path& monitorFile);
void UvToXy(double* u, double* v);
// At most `steps` steps (count + 1 of [general]); none when a level of the
// red gun is missing for green or blue, or no step is found.
std::optional<LuminanceTable> ReadLuminance(int32_t steps, const std::filesystem::path& monitorFile);
std::optional<ColourTable> read_color_table(const std::filesystem::path& colFile, const std::string& tableName);
std::optional<ColourTable> ReadPalFile(const std::filesystem::path& palFile, const std::string& tableName);

// None when a phosphor has y = 0.
std::optional<Matrix> PhosphorMatrix(const PhosphorChromaticities& phosphors);
// None for a singular (or non-finite) matrix.
std::optional<Matrix> InvertMatrix(const Matrix& m);

int32_t LuminanceToLevel(const double wanted[3], const LuminanceTable& table, int gun);
double LevelToLuminance(int32_t level, const LuminanceTable& table, int gun);
// CIE 1976 u*v* difference; colours given as x, y, Y when flagged, else X, Y, Z.
double ColourDifference(const double c1[3], bool c1IsXyY, const double c2[3], bool c2IsXyY, double referenceWhite);
// Sets R, G, B and dE of the row; false (row unchanged) for a colour with y = 0
// or a computation that gives no finite value.
bool CalibrateColour(const Matrix& m, const Matrix& inverse, tagCOLOURTABLE& row, const LuminanceTable& table,
                     double referenceWhite);

// The calibration report: 0 written or already there (never rewritten); -1
// when it cannot be created. The line format of the monitor description is
// checked against the report's arguments (text, text, five numbers, text in
// their order) and replaced by the plain "token;name;x;y;L;R;G;B;dE;marker"
// layout when it asks for anything else.
int32_t WriteCalibratedTable(const std::filesystem::path& calFile, const ColourTable& table,
                             const std::string& tableName, const std::filesystem::path& monitorFile);

// The report line format used when the monitor description gives none or a bad one.
constexpr const char* kDefaultReportFormat = "%s;%s;%.4f;%.4f;%.2f;%d;%d;%d;%.2f;%s";
// One report line through a checked format; false when the format does not
// fit the arguments (nothing is formatted then).
bool FormatReportLine(const std::string& format, const tagCOLOURTABLE& row, const std::string& marker,
                      std::string* out);

}  // namespace display::ColorCalibrator
