#include "overlay/marks.h"

#include <QPainter>
#include <QPolygon>

#include <QFontMetrics>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/geodesy/geodesy.h"

namespace overlay {

namespace {

bool LocalHourMinute(int32_t time, int* hour, int* minute) {
    const std::time_t t = time;
    std::tm local{};
    if (!localtime_r(&t, &local)) return false;
    *hour = local.tm_hour;
    *minute = local.tm_min;
    return true;
}

void MarkTextAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
}

}  // namespace

bool TimeMarkDue(int selector, int hour, int minute) {
    switch (selector) {
        case 0: return minute % 6 == 0;
        case 1: return minute % 10 == 0;
        case 2: return minute % 15 == 0;
        case 3: return minute % 30 == 0;
        case 4: return minute == 0;
        case 5: return minute == 0 && hour % 2 == 0;
        case 6: return minute == 0 && hour % 4 == 0;
        case 7: return true;
        default: return false;
    }
}

bool TimeMarks::Draw(OverlayCanvas& c, int courseX10, int kind, int32_t time, int x, int y) {
    const DisplayMeasures& m = c.measures;
    if (m.zoomLevel > 16 || !m.mapRect.contains(x, y)) return false;
    int hour = 0, minute = 0;
    if (!LocalHourMinute(time, &hour, &minute)) hour = minute = 0;
    if (minute == lastMinute_ && hour == lastHour_) return false;
    int selector = 7;
    Token colour = Token::PSTRK;
    switch (kind) {
        case 1: selector = settings.track1Interval; break;
        case 2:
            selector = settings.track2Interval;
            colour = Token::SYTRK;
            break;
        case 3: break;
        default: colour = Token::NINFO; break;
    }
    if (!TimeMarkDue(selector, hour, minute)) return false;
    lastMinute_ = minute;
    lastHour_ = hour;
    double angle = courseX10 / 10.0;
    if (m.chartRotation != 0) angle -= m.chartRotation;
    const QColor ink = c.colours.Of(colour);
    if (kind != 4) {
        const int d = static_cast<int>(std::cos(deg2rad(angle)) * 7),
                  e = static_cast<int>(std::sin(deg2rad(angle)) * 7);
        c.p.setPen(QPen(ink, 1));
        c.p.drawLine(x - d, y - e, x + d, y + e);
    }
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", hour, minute);
    c.p.setPen(ink);
    const bool above = (courseX10 > 900 && courseX10 < 1800) || courseX10 > 2700;
    MarkTextAt(c.p, x + 4, above ? y - 22 : y + 2, QString::fromLatin1(text));
    c.dirty.Add(x - 8, y - 24, x + 50, y + 24);
    return true;
}

void DrawMarkSymbol(OverlayCanvas& c, int symbol, int colourCode, int x, int y, int32_t time, const QImage* sheet) {
    QPainter& p = c.p;
    if (colourCode >= 100) colourCode -= 100;
    const QColor colour = c.colours.User(colourCode);
    p.setPen(QPen(colour, 2));
    const bool timed =
        symbol == 50 || (symbol == 51 && colourCode != 6 && colourCode != 7) || symbol == 54 || symbol == 55;
    if (timed) {
        int hour = 0, minute = 0;
        char text[8] = "---";
        if (LocalHourMinute(time, &hour, &minute)) std::snprintf(text, sizeof text, "%04d", hour * 100 + minute);
        p.setPen(QPen(colourCode == 1 ? c.colours.Of(Token::DNGHL) : c.colours.Of(Token::NINFO), 2));
        p.setBrush(Qt::NoBrush);
        MarkTextAt(p, x - 30, y - 34, QString::fromLatin1(text));
        p.setPen(QPen(colour, 2));
    }
    switch (symbol) {
        case 50:
            p.drawRect(QRect(QPoint(x - 10, y - 10), QPoint(x + 10, y + 10)));
            p.drawLine(x + 10, y - 10, x - 10, y + 10);
            break;
        case 51:
        case 54:
        case 55:
            if (colourCode == 7) p.setPen(QPen(c.colours.Of(Token::SYTRK), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRect(QPoint(x - 10, y - 10), QPoint(x + 9, y + 9)));
            p.drawLine(x + 10, y, x - 10, y);
            p.drawLine(x, y + 10, x, y - 10);
            if (symbol != 51) MarkTextAt(p, x - 28, y + 7, symbol == 54 ? "EP" : "DR");
            break;
        case 52:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRect(QPoint(x - 11, y - 12), QPoint(x + 11, y + 10)));
            MarkTextAt(p, x - 1, y - 13, "!");
            break;
        case 53:
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(x - 9, y - 9), QPoint(x + 10, y + 10)));
            MarkTextAt(p, x - 2, y - 12, "i");
            break;
        default: {
            if (!sheet || sheet->isNull()) break;
            const int column = (symbol == 60 ? 50 : symbol) * 17, row = (colourCode == 0 ? 1 : colourCode) * 17;
            if (column + 16 > sheet->width() || row + 16 > sheet->height()) break;
            // The mask's black pixels take the colour cell's pixels; white ones keep the chart.
            const QImage mask = sheet->copy(column, 0, 16, 16), cell = sheet->copy(column, row, 16, 16);
            QImage symbolImage(16, 16, QImage::Format_ARGB32);
            for (int yy = 0; yy < 16; ++yy)
                for (int xx = 0; xx < 16; ++xx)
                    symbolImage.setPixel(xx, yy,
                                         qGray(mask.pixel(xx, yy)) < 128 ? (cell.pixel(xx, yy) | 0xFF000000u) : 0u);
            p.drawImage(x - 8, y - 8, symbolImage);
            break;
        }
    }
    c.dirty.Add(x - 32, y - 36, x + 20, y + 24);
}

QImage DefaultSymbolSheet(const OverlayColours& colours) {
    constexpr int kColumns = 64, kRows = 8, kPitch = 17;
    QImage sheet(kColumns * kPitch, kRows * kPitch, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    for (int row = 0; row < kRows; ++row) {
        // The mask is black where the symbol is drawn on white.
        if (row == 0) p.fillRect(QRect(0, 0, kColumns * kPitch, kPitch), Qt::white);
        const QColor ink = row == 0 ? QColor(Qt::black) : (row <= 6 ? colours.User(row) : QColor(Qt::gray));
        for (int column = 0; column < kColumns; ++column) {
            const QRect cell(column * kPitch + 2, row * kPitch + 2, 12, 12);
            const bool filled = (column / 6) % 2 == 1;
            p.setPen(QPen(ink, 2));
            p.setBrush(filled ? QBrush(ink) : QBrush(Qt::NoBrush));
            const QPoint c = cell.center();
            switch (column % 6) {
                case 0: p.drawEllipse(cell.adjusted(1, 1, -1, -1)); break;
                case 1: p.drawRect(cell.adjusted(1, 1, -1, -1)); break;
                case 2: p.drawPolygon(QPolygon({QPoint(c.x(), cell.top()), cell.bottomRight(), cell.bottomLeft()})); break;
                case 3:
                    p.drawPolygon(QPolygon({QPoint(c.x(), cell.top()), QPoint(cell.right(), c.y()),
                                            QPoint(c.x(), cell.bottom()), QPoint(cell.left(), c.y())}));
                    break;
                case 4:
                    p.drawLine(cell.topLeft(), cell.bottomRight());
                    p.drawLine(cell.topRight(), cell.bottomLeft());
                    break;
                default:
                    p.drawLine(c.x(), cell.top(), c.x(), cell.bottom());
                    p.drawLine(cell.left(), c.y(), cell.right(), c.y());
                    p.drawLine(cell.topLeft(), cell.bottomRight());
                    p.drawLine(cell.topRight(), cell.bottomLeft());
                    break;
            }
        }
    }
    return sheet;
}

GeoPoint LimitAreaSize(const GeoPoint& anchor, const GeoPoint& corner, double maximum) {
    const int32_t dLon = lonDelta(anchor.lon, corner.lon);
    const double w = std::abs(nrm2deg(dLon));
    const double h = std::abs(nrm2deg(corner.lat) - nrm2deg(anchor.lat));
    if (w == 0 || h == 0 || w * h < maximum) return corner;
    const double h2 = std::sqrt(h * maximum / w), w2 = w * h2 / h;
    GeoPoint out;
    out.lon =
        static_cast<int32_t>(static_cast<uint32_t>(anchor.lon) + static_cast<uint32_t>(deg2nrm(dLon < 0 ? -w2 : w2)));
    out.lat = anchor.lat + deg2nrm(anchor.lat > corner.lat ? -h2 : h2);
    return out;
}

}  // namespace overlay
