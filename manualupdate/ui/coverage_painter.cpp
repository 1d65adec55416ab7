#include "manualupdate/ui/coverage_painter.h"

#include <QFont>
#include <QPaintDevice>
#include <QPolygon>
#include <algorithm>

#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

namespace {

// The cell's rectangle as one line of five points, the way the kernel
// draws an object's edge.
MetricsEntry Outline(const GeoRect& r) {
    MetricsEntry m(kMetricsLine);
    const GUID none{};
    m.Edges().emplace_back(0,
                           std::vector<GeoPoint>{{r.west, r.south}, {r.west, r.north}, {r.east, r.north},
                                                 {r.east, r.south}, {r.west, r.south}},
                           &none, nullptr, 0x200);
    return m;
}

}  // namespace

CoverageDrawn PaintCoverage(QPainter& painter, const CoverageSnapshot& coverage, const ScreenProject& project,
                            const QRect& view, const GeoRect& area, const CoverageStyle& style) {
    CoverageDrawn drawn;
    if (!coverage || !project || view.isEmpty()) return drawn;
    painter.save();
    painter.setPen(QPen(style.outline, 2));
    painter.setBrush(Qt::NoBrush);
    // Labels in 10 points of the device, bold narrow.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    const int h = (10 * dpi + 36) / 72;
    if (style.showNames) {
        QFont font("Arial Narrow");
        font.setPixelSize(h);
        font.setBold(true);
        painter.setFont(font);
    }
    const ScreenRect rect{view.left(), view.top(), view.right(), view.bottom()};
    for (int i = coverage->FindInRect(0, area); i >= 0; i = coverage->FindInRect(i + 1, area)) {
        const CatalogueCell& c = coverage->Cells()[static_cast<size_t>(i)];
        std::vector<ScreenFigure> figures;
        if (AssembleGeometry(Outline(c.rect), project, rect, &figures) != chartkernel::S_OK) continue;
        ++drawn.outlines;
        for (const ScreenFigure& f : figures) {
            QPolygon line;
            for (const ScreenPoint& p : f.points) line << QPoint(p.x, p.y);
            painter.setPen(QPen(style.outline, 2));
            painter.drawPolyline(line);
        }
        // A label only inside an outline the view did not split, and wide enough.
        if (!style.showNames || figures.size() != 1 || figures[0].points.size() <= 2) continue;
        int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN;
        for (const ScreenPoint& p : figures[0].points) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
        }
        left = std::max(left, view.left() + h);
        top = std::max(top, view.top() + h);
        if (right - left <= 15) continue;
        painter.setPen(style.text);
        // The text's top-left corner two pixels in from the outline's.
        painter.drawText(QPoint(left + 2, top + h + 2 + painter.fontMetrics().ascent()), FromCp(c.label));
        ++drawn.labels;
    }
    painter.restore();
    return drawn;
}

}  // namespace manualupdate::ui
