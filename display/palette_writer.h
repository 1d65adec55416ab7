#pragma once

// The chart kernel's palette file: one section per presentation with its
// colour count and five palettes ("Day Bright" .. "Night"). With the flag
// set the S-52 and INT 1 presentations take the calibrated tables of the
// colour folder (ready .PAL files only) and the other presentations'
// palettes are brightened to the monitor's back levels of the day, dusk and
// night settings ("Auto_Monitor.cfg" or "monitor.cfg", section "Monitor").
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_object.h"

namespace win {
class Registry;
}

namespace display::ColorCalibrator {

// One presentation ("topic") of the chart manager.
struct PalettePresentation {
    chartkernel::IUnknown* object = nullptr;  // may be absent
    std::string name;                         // "S52", "Z-Ivi", "GeoImage", ...
    chartkernel::GUID topic{};
};

// S_OK; E_INVALIDARG (no path, folder or presentation); E_ABORT (a ready
// table or the monitor configuration is missing: nothing touched); E_FAIL
// (a calibrated table could not be read: what was written stays).
// registry: where the presentations' own palette files are found (null: none).
chartkernel::HRESULT WritePaletteFile(const std::filesystem::path& paletteFile,
                                      const std::filesystem::path& colourFolder,
                                      const std::vector<PalettePresentation>& presentations, bool calibrated,
                                      const win::Registry* registry);

// The brightness factor of a back level 1..255: 255 / level. Levels outside
// 1..255 (0 included) and text that is no number leave the colours as they
// are (factor 1).
double BrightnessFactor(const std::string& levelText);
// The three factors of the monitor configuration (day, dusk, night).
struct BackLevels {
    double day = 1, dusk = 1, night = 1;
};
BackLevels ReadBackLevels(const std::filesystem::path& monitorConfig);

struct Hsv {
    int16_t hue = 0;  // 0..359, 999 for none
    int16_t saturation = 0;
    int16_t value = 0;
};
Hsv RgbToHsv(int16_t red, int16_t green, int16_t blue);
void HsvToRgb(int16_t hue, int16_t saturation, int16_t value, int16_t* red, int16_t* green, int16_t* blue);
// A colour (red in the low byte) with its value channel times the factor.
uint32_t ScaleColour(uint32_t colour, double factor);

}  // namespace display::ColorCalibrator
