#include "overlay/speed_vector.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

#include "overlay/draw_primitives.h"
#include "platform/geodesy/geodesy.h"

namespace overlay {

namespace {

double Wrap360(double a) {
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    return a;
}

bool WritableFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied ||
           f == QImage::Format_RGB888;
}

void SetPixel(QImage& image, int x, int y, QRgb colour) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    uchar* line = image.scanLine(y);
    if (image.format() == QImage::Format_RGB888) {
        uchar* px = line + 3 * x;  // red, green, blue in memory order
        px[0] = static_cast<uchar>(qRed(colour));
        px[1] = static_cast<uchar>(qGreen(colour));
        px[2] = static_cast<uchar>(qBlue(colour));
    } else {
        reinterpret_cast<QRgb*>(line)[x] = 0xFF000000u | (colour & 0xFFFFFFu);
    }
}

}  // namespace

bool DrawDashedArc(QImage* image, int px, int py, bool portTurn, int width, QRgb colour, double angle1, double angle2,
                   int r) {
    if (!image || r <= 0 || !WritableFormat(image->format())) return false;
    const double beta = deg2rad((portTurn ? angle1 : angle2) - 90);
    const int zx = static_cast<int>(px - r * std::cos(beta)), zy = static_cast<int>(py - r * std::sin(beta));
    double lower = std::fmod(angle2 + 90, 360.0), upper = std::fmod(angle1 + 90, 360.0);
    if (lower < 0) lower += 360;
    if (upper < 0) upper += 360;
    const bool wraps = upper <= lower;
    const double delta = 789.56835208714869 / r, period = 4 * delta;
    const double origin = portTurn ? upper + delta : lower - delta;
    auto inside = [&](double phi) {
        if (wraps) return phi >= lower || phi <= upper;
        return phi >= lower && phi <= upper;
    };
    auto plot = [&](int x, int y) {
        if (x < -2 || y < -2 || x > image->width() + 1 || y > image->height() + 1) return;
        double phi = std::atan2(static_cast<double>(zy - y), static_cast<double>(zx - x)) * 180.0 / M_PI;
        if (phi < 0) phi += 360;
        if (!inside(phi)) return;
        double distance = portTurn ? origin - phi : phi - origin;
        if (distance < 0) distance += 360;
        if (distance >= 360) distance -= 360;
        if (std::fmod(distance, period) < delta) return;
        if (width >= 3) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) SetPixel(*image, x + dx, y + dy, colour);
        } else {
            SetPixel(*image, x, y, colour);
            SetPixel(*image, x + 1, y, colour);
            SetPixel(*image, x, y + 1, colour);
            SetPixel(*image, x + 1, y + 1, colour);
        }
    };
    int i = 0, j = r, d = 1 - r;
    while (j >= i) {
        plot(zx + i, zy + j);
        plot(zx - i, zy + j);
        plot(zx + i, zy - j);
        plot(zx - i, zy - j);
        plot(zx + j, zy + i);
        plot(zx - j, zy + i);
        plot(zx + j, zy - i);
        plot(zx - j, zy - i);
        if (d < 0) {
            d += 2 * i + 3;
        } else {
            d += 2 * i + 5 - 2 * j;
            --j;
        }
        ++i;
    }
    return true;
}

void SpeedVectorPainter::Draw(OverlayCanvas& c, const VectorSettings& s, int code, int navStatus, int dx, int dy,
                              double speed, double course, const GeoPoint& position) {
    QColor colour;
    if (code < 0) {
        colour = c.colours.Of(Token::SHIPS);
    } else if (code == 8) {
        colour = c.colours.Of(Token::UINFM);
    } else if (code > 19) {
        colour = c.colours.Of(Token::DNGHL);
    } else {
        colour = c.colours.Of(Token::ARPAT);
    }
    if (code >= 0 && s.aisSymbolLights && !c.colours.Day() && navStatus == 9) colour = c.colours.Of(Token::NINFO);

    GeoPoint end = position;
    if (speed > 0)
        DirPosComputation_f(position, &end, static_cast<float>(deg2rad(course)),
                            static_cast<float>(s.vectorMinutes * speed / 60.0));
    const QPoint start = c.ToScreen(position) + QPoint(dx, dy), tip = c.ToScreen(end) + QPoint(dx, dy);
    const int width = code > 19 ? code - 18 : 3;

    float rot = s.rateOfTurn;
    if (code < 0 && s.curvedVector && std::abs(rot) > 0.1f) {
        if (!curvedActive_) {
            halving_ = true;
            halvedFrom_ = rot;
        }
        if (halving_ && rot == halvedFrom_) {
            rot /= 2;
        } else {
            halving_ = false;
        }
        curvedActive_ = true;
        arcRateOfTurn_ = rot;
        const double theta = std::clamp(static_cast<double>(s.vectorMinutes) * rot, -359.0, 359.0);
        const double radius = (s.ownSpeed / 60.0 * c.measures.pixelsPerNm) / deg2rad(rot);
        const int r = static_cast<int>(std::abs(radius));
        const double h = s.ownHeading;
        double a1 = 0, a2 = 0;  // start and end angle
        if (rot > 0) {
            a1 = h - 90;
            a2 = h + theta - 90;
        } else {
            a1 = h + theta + 90;
            a2 = h + 90;
        }
        a1 = Wrap360(a1);
        a2 = Wrap360(a2);
        // Angle 2 is the start angle and angle 1 the end angle.
        DrawDashedArc(
            c.p.device() && c.p.device()->devType() == QInternal::Image ? static_cast<QImage*>(c.p.device()) : nullptr,
            start.x(), start.y(), rot < 0, 2, colour.rgb(), a2, a1, r);
        QPen pen = c.p.pen();
        pen.setStyle(Qt::SolidLine);
        c.p.setPen(pen);
        const int m = 2 * std::max(std::abs(tip.x() - start.x()), std::abs(tip.y() - start.y()));
        c.dirty.Add(start.x() - m, start.y() - m, start.x() + m, start.y() + m);
    } else {
        if (code < 0) {
            curvedActive_ = false;
            halving_ = false;
        }
        DrawStyledLine(c.p, colour, kDash, start.x(), start.y(), tip.x(), tip.y(), width);
        c.dirty.AddAround(tip.x(), tip.y(), 10);
    }
    if (code >= 0 && s.relativeCogVectors) {
        QFont font = c.p.font();
        font.setBold(false);
        c.p.setFont(font);
        c.p.setPen(colour);
        c.p.drawText(QPoint(tip.x() + 2, tip.y() + 2 + QFontMetrics(font).ascent()), QStringLiteral("R"));
    }
}

}  // namespace overlay
