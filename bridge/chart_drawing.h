#pragma once

// The bridge tools on the chart overlay: the lines of position as they are
// advanced, the bearing list's lines, and the anchor watch's anchor and
// circle. Each draws with the painter it is given through a chart-to-screen
// conversion; the program puts them on the main window's overlay.

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QString>

#include <array>
#include <functional>

#include "bridge/anchor_watch.h"
#include "bridge/bearing_list.h"
#include "bridge/lop_page.h"

namespace bridge {

using ToScreenFn = std::function<QPoint(const GeoPoint&)>;

struct ChartColours {
    QColor lop{255, 128, 0};
    QColor bearing{255, 0, 255};
    QColor anchor{0, 255, 255};
    QColor alert{255, 0, 0};
};

// The ticked lines of position, advanced when they have moved; bearing lines
// with an arrow or (placed by the operator) a circle at the anchor, range
// lines as circles; each with its observation time and value beside it.
// With `extend` ("Extend LOPs") bearing lines run across the whole canvas.
void DrawLops(QPainter& p, const LopTable& table, const std::array<LopSlotView, kLopSlots>& views,
              const ToScreenFn& toScreen, const ChartColours& colours, bool extend = false);
// The picked line of position as it would lie moved to the cursor: dotted,
// with a small circle at the cursor.
void DrawLopDrag(QPainter& p, const LopTable& table, int picked, QPoint cursor, const ToScreenFn& toScreen,
                 const ChartColours& colours, bool extend);
// The picked bearing as it would lie with its far end at the cursor.
void DrawMovingBearing(QPainter& p, const BearingList& list, QPoint cursor, const GeoPoint& cursorGeo,
                       const ToScreenFn& toScreen, const ChartColours& colours);
// Label texts laid out once and kept between passes: the layout is what
// costs in drawing a label. Main thread only.
class LabelCache {
public:
    static constexpr qsizetype kMaxLabels = 1000;
    const QStaticText& Get(const QString& text);

private:
    QHash<QString, QStaticText> texts_;
};

// Every bearing line on the canvas: wider when selected, a circle at the
// far end of a line of position, else an arrow head; the time label beside
// it, laid out through `labels` when given.
void DrawBearings(QPainter& p, const BearingList& list, const ToScreenFn& toScreen, const ChartColours& colours,
                  LabelCache* labels = nullptr);
// The watch circle while the watch is on (red while its alert is raised);
// true when drawn, the anchor symbol then goes at its centre.
bool DrawAnchorWatch(QPainter& p, const AnchorWatch& watch, const ToScreenFn& toScreen, const ChartColours& colours);

}  // namespace bridge
