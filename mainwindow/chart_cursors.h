#pragma once

// The program's own cursors by their screen numbers: the chart cross
// ("ECDIS" 9, "ECS" 17), the eight move arrows along the chart's edges
// (18 "MOVEN" .. 25 "MOVENW") and the tools' cursors (5 "DELETE", 6 "CUT",
// 7 "HOOK", 8 "DELAREA"), all made at start; and per colour scheme the
// chart cross in the chart's cursor colour (11 day, 12 dusk, 13 night, and
// the "ECS" cross as 14..16), made once when the scheme is first used.
// Colours are 0x00BBGGRR values, as the chart's colour tables give them.

#include <QCursor>
#include <QImage>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace mainwindow {

// Every pixel that equals from[k] becomes to[k], k in order, the pixel read
// again for each k (so a later row may change what an earlier one wrote).
// Lists of different lengths, or empty ones, change nothing.
void RecolorImage(QImage& image, std::span<const uint32_t> from, std::span<const uint32_t> to);

// A cursor from a picture: pixels of the transparent colour are left out,
// every other pixel keeps its colour. Nothing for a null picture.
std::optional<QCursor> CursorFromImage(const QImage& image, uint32_t transparent, int hotX, int hotY);

// The chart cross's colour in a scheme: the chart's cursor colour (CURSR),
// plus 0x000810 at dusk or 0x102040 at night, added as a whole number.
uint32_t SchemeCursorColour(uint32_t cursr, int scheme);

class ChartCursors {
public:
    // The pictures' transparent colour and the colour the scheme's cursor colour replaces.
    static constexpr uint32_t kTransparent = 0xFF0000;
    static constexpr uint32_t kCursorColourMark = 0x0000FF;

    ChartCursors();

    // The chart crosses of a scheme (0 day, 1 dusk, 2 night) in its cursor
    // colour; once per scheme and run. True when they were made now.
    bool BuildScheme(int scheme, uint32_t cursr);
    bool SchemeBuilt(int scheme) const;
    // Null for a number that has no cursor.
    const QCursor* Get(int number) const;

    // The two chart crosses' pictures, the cursor colour marked 0x0000FF.
    static QImage EcdisPicture();
    static QImage EcsPicture();

private:
    std::map<int, QCursor> cursors_;
    std::array<bool, 3> schemeBuilt_{};
};

}  // namespace mainwindow
