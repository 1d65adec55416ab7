#pragma once

// Lights as the main window lists and animates them: the attribute record of
// one S-57 LIGHTS object, the display record handed to the window, and the
// characteristic text in chart notation ("Fl(3)WR 10s12m15M"). Plain
// functions; the view only reads the attributes from the kernel.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/render/light_text.h"

namespace chart::view {

// A field of a light record that the light does not have.
constexpr int32_t kLightAbsent = 9999;
constexpr double kLightAbsentValue = 9999.0;

// Character codes the rules name.
constexpr int32_t kLightFlood = 301;  // stands in for LITCHR when CATLIT starts with 8

// Signal group codes for Morse and unusable groups.
constexpr int32_t kSignalGroupA = 165;
constexpr int32_t kSignalGroupU = 185;
constexpr int32_t kSignalGroupOther = 195;

// Flags word of FormatLightDescription.
namespace lightflag = chartkernel::lightflag;

// The attributes of one LIGHTS object as read from the chart (absent ones
// stay empty or kLightAbsentValue).
struct LightAttributes {
    std::vector<int32_t> colours;  // COLOUR
    bool hasCharacter = false;     // LITCHR
    int32_t character = 0;
    std::vector<int32_t> categories;     // CATLIT
    double sector1 = kLightAbsentValue;  // SECTR1
    double sector2 = kLightAbsentValue;  // SECTR2
    bool hasSignalGroup = false;         // SIGGRP
    std::string signalGroup;
    double period = kLightAbsentValue;  // SIGPER
    double range = kLightAbsentValue;   // VALNMR
    double height = kLightAbsentValue;  // HEIGHT
    std::vector<int32_t> status;        // STATUS
};

// One LIGHTS object found in a call (kept inside the call).
struct TMapLightSector {
    double sector1 = kLightAbsentValue;
    double sector2 = kLightAbsentValue;
    double period = kLightAbsentValue;
    int32_t colour = kLightAbsent;
    int32_t character = kLightAbsent;
    int32_t signalGroup = kLightAbsent;
    int32_t screenX = kLightAbsent;
    int32_t screenY = kLightAbsent;
    int32_t lon = 0;
    int32_t lat = 0;
    double range = kLightAbsentValue;
    double height = kLightAbsentValue;
    uint8_t visible = 0;
    char description[64] = {};
};

// One light as the main window draws its sectors and animates it.
struct TMapLightRecord {
    uint8_t receiverA = 0;
    uint8_t receiverB = 0;
    uint8_t rhythmClass = 9;  // 9: not animated
    uint8_t colourIndex = 5;  // 1 red, 3 green, 4 white/yellow/orange, 5 other
    uint8_t pattern = 0;      // column of the receiver's rhythm table
    int16_t range = 90;       // tenths of a nautical mile
    uint8_t period = 255;     // whole seconds
    uint8_t character = 255;
    uint8_t signalGroup = 255;
    int16_t height = 30;     // tenths of a metre
    int32_t sector1 = 1800;  // tenths of a degree from the light
    int32_t sector2 = 1800;
    int32_t screenX = kLightAbsent;
    int32_t screenY = kLightAbsent;
    int32_t lon = 0;
    int32_t lat = 0;
    char description[64] = {};
};

// At most this many display records, names and stored records per call.
constexpr int32_t kMaxLightRecords = 750;

// The characteristic text, e.g. "Fl(3)WR 10s12m15M"; values of 9999 are
// left out. Empty when it cannot be built.
std::string FormatLightDescription(int32_t character, const std::string& signalGroup, double period, double height,
                                   double range, uint16_t flags);

// Signal group code of a SIGGRP text: the number between the brackets,
// 165 for (A), 185 for (U), 195 for anything else; kLightAbsent for a text
// shorter than three characters.
int32_t SignalGroupCode(const std::string& text);

// Display colour index of a colour code (kLightAbsent allowed).
uint8_t LightColourIndex(int32_t colourCode);

// A sector limit (degrees from seaward) as tenths of a degree seen from the
// light; 1800 when absent.
int32_t SectorLimitTenths(double limit);

// Rhythm class (0..9) and pattern bit of a light.
void LightRhythm(int32_t character, int32_t signalGroup, double period, uint8_t* rhythmClass, uint8_t* pattern);

// Fills everything of the attribute record but position, screen point and
// visibility; returns the flags word given to FormatLightDescription.
uint16_t FillLightSector(const LightAttributes& attributes, TMapLightSector* out);

// The display record of an attribute record.
TMapLightRecord MakeLightRecord(const TMapLightSector& sector);

}  // namespace chart::view
