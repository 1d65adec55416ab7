#pragma once

// The calibrated colours of a colour scheme as (palette slot, RGB) entries:
// from a table calibrated beforehand (.PAL) when the colour folder has one,
// else computed from the monitor description and the S-52 colour
// definitions (the first computation of a table is reported in its .CAL
// file). 66 S-52 colour tokens map onto the 64 palette slots.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display/colour_calibrator.h"

namespace display::ColorCalibrator {

struct tagCALCOLOR {
    int32_t index = -1;   // palette slot 0..63, -1 for a token without one
    uint32_t colour = 0;  // red in the low byte
};

constexpr int32_t kCalibratedSlots = 64;

// The slot of a colour token (whole, case-sensitive), -1 when it has none.
int32_t TokenSlot(const std::string& token);
// One entry per row, in row order; drive levels outside 0..255 are clamped.
void TokenIndex(const ColourTable* table, std::vector<tagCALCOLOR>* list);

// The files of a scheme: schemes 0..4 (day bright, day blackback, day
// whiteback, dusk, night) take the DAY, DUSK, NIGHT, DUSK and NIGHT files;
// the INT 1 tables have no "Auto_" file. False for a scheme without files.
struct CalibrationFiles {
    std::string tableName;
    std::string autoPal;  // empty for the INT 1 tables
    std::string pal;
    std::string monitor;
    std::string colours;
    std::string report;
};
bool FilesOfScheme(uint32_t scheme, bool int1, CalibrationFiles* out);

// 0 success, 1 failure (the list is then empty). colourFolder: the "Color"
// folder of the program folder.
int32_t GetCalibratedTable(const std::filesystem::path& colourFolder, uint32_t scheme,
                           std::vector<tagCALCOLOR>* list, bool int1);

}  // namespace display::ColorCalibrator
