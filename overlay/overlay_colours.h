#pragma once

// The overlay colour table: one colour per S-52 colour token of the current
// scheme, and the six user colours (1 red, 2 blue, 3 green, 4 yellow,
// 5 magenta, 6 black) that user lines and marks are coded with. The table
// changes with the day, dusk and night palettes; no layer changes it.

#include <QColor>

#include <array>

#include "platform/chartkernel/render/s52_colours.h"

namespace overlay {

using Token = chartkernel::Colour;

class OverlayColours {
public:
    // The S-52 colour style: user colours from the palette (DNGHL, UINFB,
    // ARPAT, a yellow, UINFM, SNDG2); the fixed style: plain colours.
    explicit OverlayColours(int scheme = 0, bool s52UserColours = true);

    QColor Of(Token token) const { return tokens_[static_cast<int>(token)]; }
    // User colour 1..6; other codes grey.
    QColor User(int code) const;
    // A target's own colour by its colour index: the user colours 1..6,
    // 7 UINFO; any other index ARPAT, the target colour.
    QColor Target(int index) const;
    bool Day() const { return scheme_ <= 2; }
    int Scheme() const { return scheme_; }

private:
    int scheme_ = 0;
    std::array<QColor, chartkernel::kColourTokenCount> tokens_;
    std::array<QColor, 6> user_;
};

}  // namespace overlay
