#include "userobjects/overlay_painters.h"

#include <QPolygon>

#include <cmath>
#include <ctime>

namespace userobjects {

QColor ColourOfCode(int code) {
    switch (code) {
        case 1: return QColor(220, 0, 0);
        case 2: return QColor(0, 60, 220);
        case 3: return QColor(0, 160, 0);
        case 4: return QColor(230, 200, 0);
        case 5: return QColor(200, 0, 200);
        case 6: return QColor(0, 0, 0);
        default: return QColor(128, 128, 128);
    }
}

void OverlayPainters::DrawMarkSymbol(QPainter& p, int symbol, int colourCode, int x, int y, int style) {
    p.save();
    const QColor c = ColourOfCode(colourCode);
    p.setPen(QPen(c, style == 3 ? 1 : 2));
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
        case 10: p.drawRect(x - 3, y - 3, 6, 6); break;  // vertex
        case 25: {                                       // critical point
            QPolygon tri;
            tri << QPoint(x, y - 7) << QPoint(x + 6, y + 5) << QPoint(x - 6, y + 5);
            p.drawPolygon(tri);
            break;
        }
        default:
            p.setBrush(style == 3 ? c : QColor(Qt::transparent));
            p.drawEllipse(QPoint(x, y), 5, 5);
            p.drawLine(x - 8, y, x + 8, y);
            p.drawLine(x, y - 8, x, y + 8);
            break;
    }
    p.restore();
}

void OverlayPainters::DrawUserObject(QPainter& p, const ObjectRecord& o, int x1, int y1, int x2, int y2) {
    p.save();
    const int colour = o.style >= 100 ? o.style - 100 : o.style;
    p.setPen(QPen(ColourOfCode(colour % 10 ? colour % 10 : colour), 2));
    const bool filled = colour < 20;
    switch (o.type) {
        case kZone: {
            const int r = static_cast<int>(std::hypot(x2 - x1, y2 - y1));
            if (filled) p.setBrush(QBrush(ColourOfCode(colour % 10), Qt::BDiagPattern));
            p.drawEllipse(QPoint(x1, y1), r, r);
            break;
        }
        case kField:
            if (filled) p.setBrush(QBrush(ColourOfCode(colour % 10), Qt::BDiagPattern));
            p.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
            break;
        default: p.drawLine(x1, y1, x2, y2); break;
    }
    p.restore();
}

void OverlayPainters::DrawTimeMark(QPainter& p, int x, int y, int32_t time, float course, int colour) {
    const std::time_t t = time;
    std::tm local{};
    if (!localtime_r(&t, &local)) return;
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", local.tm_hour, local.tm_min);
    p.save();
    p.setPen(ColourOfCode(colour));
    const double a = (course + 90.0) * M_PI / 180.0;
    p.drawLine(x, y, x + static_cast<int>(8 * std::sin(a)), y - static_cast<int>(8 * std::cos(a)));
    p.drawText(x + 6, y - 4, QString::fromLatin1(text));
    p.restore();
}

void AppendChevron(QVector<QLine>* lines, int x, int y, double radians) {
    const double back1 = radians + M_PI - 0.5, back2 = radians + M_PI + 0.5;
    lines->push_back(QLine(x, y, x + static_cast<int>(8 * std::cos(back1)), y + static_cast<int>(8 * std::sin(back1))));
    lines->push_back(QLine(x, y, x + static_cast<int>(8 * std::cos(back2)), y + static_cast<int>(8 * std::sin(back2))));
}

void OverlayPainters::DrawDirectionArrows(QPainter& p, int x, int y, double radians) {
    QVector<QLine> lines;
    AppendChevron(&lines, x, y, radians);
    p.drawLines(lines);
}

void OverlayPainters::DrawDirectionArrowBatch(QPainter& p, const QVector<QLine>& chevronLines) {
    p.drawLines(chevronLines);
}

void OverlayPainters::DrawTextBox(QPainter& p, int x, int y, const QString& text, const QColor& colour) {
    p.save();
    p.setPen(colour);
    const QRect r = p.fontMetrics().boundingRect(text).adjusted(-3, -2, 3, 2).translated(x + 2, y);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 3, 3);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

bool OverlayPainters::DrawGreatCircleLeg(QPainter&, const shell::R_typ&, int) { return false; }

void OverlayPainters::DrawRouteLegs(QPainter& p, const shell::R_typ& route, int i, const QColor& colour) {
    if (i + 1 >= route.count) return;
    p.save();
    p.setPen(QPen(colour, 2));
    p.drawLine(route.wp[i].screenX, route.wp[i].screenY, route.wp[i + 1].screenX, route.wp[i + 1].screenY);
    p.restore();
}

}  // namespace userobjects
