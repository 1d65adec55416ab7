#pragma once

// Light characteristics in chart notation, shared by the chart's light
// descriptions and the light list: "Fl(3)WR.10s12m15M" and "Fl.G.4s" on
// the chart, "Fl(3)WR 10s12m15M" and "Fl G 4s" in the list. Both build the
// same parts in the same order (category, character with its group,
// colours, period, height, range, status); they differ only in the gaps.

#include <cstdint>
#include <string>
#include <vector>

namespace chartkernel {

// A value the light does not have.
constexpr double kLightValueAbsent = 9999.0;

// Flags word of the category, colour and status parts.
namespace lightflag {
constexpr uint16_t kDirectional = 1u << 0;
constexpr uint16_t kAero = 1u << 1;
constexpr uint16_t kFogDetector = 1u << 2;
constexpr uint16_t kWhite = 1u << 3;
constexpr uint16_t kRed = 1u << 4;
constexpr uint16_t kGreen = 1u << 5;
constexpr uint16_t kBlue = 1u << 6;
constexpr uint16_t kYellow = 1u << 7;
constexpr uint16_t kAmber = 1u << 8;
constexpr uint16_t kViolet = 1u << 9;
constexpr uint16_t kOrange = 1u << 10;
constexpr uint16_t kOccasional = 1u << 11;
constexpr uint16_t kTemporary = 1u << 12;
constexpr uint16_t kPrivate = 1u << 13;
constexpr uint16_t kExtinguished = 1u << 14;
constexpr uint16_t kUnwatched = 1u << 15;
constexpr uint16_t kAnyColour = 0x07F8;
}  // namespace lightflag

enum class LightTextForm {
    Chart,  // the chart's description: compact, the period after a dot
    List,   // the light list: a gap after the character and after the colours
};

// The text of a light. The character is the S-57 LITCHR value (0 or any
// unknown value adds nothing), the signal group SIGGRP as stored ("(2)",
// "(2)(1)"), period, height and range in seconds, metres and nautical miles
// (kLightValueAbsent leaves them out). Empty when it cannot be built.
std::string FormatLightText(int32_t character, const std::string& signalGroup, double period, double height,
                            double range, uint16_t flags, LightTextForm form);

// The flags of S-57 COLOUR, CATLIT and STATUS values.
uint16_t LightColourFlags(const std::vector<int32_t>& colours);
uint16_t LightCategoryFlags(const std::vector<int32_t>& categories);
uint16_t LightStatusFlags(const std::vector<int32_t>& status);

}  // namespace chartkernel
