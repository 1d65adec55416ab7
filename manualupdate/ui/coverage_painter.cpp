#include "manualupdate/ui/coverage_painter.h"

#include "manualupdate/ui/qt_text.h"

namespace manualupdate::ui {

void PaintCoverage(QPainter& painter, const CoverageSnapshot& coverage, const Project& project) {
    if (!coverage) return;
    painter.save();
    QPen pen(QColor(200, 0, 200), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const CatalogueCell& c : *coverage) {
        // A rectangle across 180 degrees: its east edge lies a full circle on.
        QPointF nw = project({c.rect.west, c.rect.north});
        QPointF ne = project({c.rect.east, c.rect.north});
        QPointF se = project({c.rect.east, c.rect.south});
        QPointF sw = project({c.rect.west, c.rect.south});
        QPolygonF outline{nw, ne, se, sw};
        painter.drawPolygon(outline);
        painter.drawText(outline.boundingRect().adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, FromCp(c.name));
    }
    painter.restore();
}

}  // namespace manualupdate::ui
