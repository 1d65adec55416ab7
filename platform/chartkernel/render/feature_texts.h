#pragma once

// The texts a chart object can carry, by S-52 text group: names of aids to
// navigation and geographic names, berth numbers, clearances, the nature of
// the seabed, magnetic variation, heights, current velocities and light
// descriptions. Made once per cell; which of them show is the view's text
// mask at drawing time.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/render/display_items.h"

namespace chartkernel {

struct FeatureText {
    uint8_t group = textgroup::kNone;  // S-52 text group
    TextAlign align = TextAlign::Start;
    QString text;
};

// The texts of a feature, light descriptions apart.
void TextsOf(const Feature& feature, std::vector<FeatureText>* out);

// The view's text-mask bit of a text group (0 for none).
uint32_t TextGroupBit(uint8_t group);

// The chart's light description of the lights at one position: their
// colours together, the rest from the first light that has it.
QString LightDescriptionOf(const std::vector<const Feature*>& lights);
// One light's description ("Fl(2)WRG.10s").
QString LightDescription(const Feature& light);

// Sounding figures: whole metres and, below 31 m, the tenths apart (made
// once per value and shared).
void SoundingFigures(double depth, QString* whole, QString* tenths);

// S-57 attribute codes the texts and rules read.
namespace textattr {
constexpr uint16_t CATLIT = 37;
constexpr uint16_t CURVEL = 84;
constexpr uint16_t ELEVAT = 90;
constexpr uint16_t NATQUA = 114;
constexpr uint16_t NATSUR = 113;
constexpr uint16_t VALMAG = 176;
constexpr uint16_t RYRMGV = 130;
}  // namespace textattr

}  // namespace chartkernel
