#pragma once

// Marks of the mariner's objects: the hour-and-minute labels along a track,
// the built-in event marks and the symbols of the symbol sheet, and the
// size limit of an area dragged on the chart.

#include <QImage>
#include <QPoint>

#include <cstdint>

#include "overlay/overlay_canvas.h"

namespace overlay {

// Label intervals of the two tracks: 0 every 6 minutes, 1 every 10, 2 every
// 15, 3 every 30, 4 hourly, 5 every second hour, 6 every fourth hour, 7 always.
struct TimeMarkSettings {
    int track1Interval = 1;
    int track2Interval = 1;
};

class TimeMarks {
public:
    // A time label at a track point: course in tenths of a degree, kind 1
    // track 1, 2 track 2, 3 event mark, 4 the object query; time in seconds
    // since 1970 (local time shown). True when a label was drawn.
    bool Draw(OverlayCanvas& c, int courseX10, int kind, int32_t time, int x, int y);
    // Before the stored tracks are drawn again.
    void Forget() { lastMinute_ = lastHour_ = -1; }
    TimeMarkSettings settings;

private:
    int lastMinute_ = 0, lastHour_ = 0;
};

// Whether a label is due at this minute and hour for the interval selector.
bool TimeMarkDue(int selector, int hour, int minute);

// One point symbol centred on (x, y): 50 to 55 the built-in event marks
// (time labels from `time`), others from the symbol sheet (16 x 16 cells on
// a 17-pixel pitch: column the code, row 0 the mask, row n colour n); 60
// takes column 50. Without a sheet nothing is drawn for sheet symbols.
void DrawMarkSymbol(OverlayCanvas& c, int symbol, int colourCode, int x, int y, int32_t time,
                    const QImage* sheet = nullptr);

// The symbol sheet used when the program folder has none ("symbols4.bmp"):
// 64 columns of simple distinct shapes (circle, square, triangle, diamond,
// cross, star and filled forms, in turn), row 0 their masks, rows 1 to 7 the
// shapes in the user colours 1 to 6 and grey, so that every symbol a mariner
// places shows on the chart.
QImage DefaultSymbolSheet(const OverlayColours& colours);

// The corner of the largest rectangle anchored at `anchor` with the aspect
// of anchor-corner whose area is at most `maximum` square degrees.
GeoPoint LimitAreaSize(const GeoPoint& anchor, const GeoPoint& corner, double maximum);

}  // namespace overlay
