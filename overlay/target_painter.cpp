#include "overlay/target_painter.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "overlay/draw_primitives.h"
#include "overlay/target_extra_symbols.h"

namespace overlay {

namespace {

constexpr float kNotAvailable = 1023;

int Rounded(double v) { return static_cast<int>(v + 0.5); }

// The lights of a navigational status (and the pilot vessel), by place.
std::array<std::optional<QColor>, 4> LightsOf(const OverlayColours& colours, const shell::Arpa_typ& t, bool* any) {
    std::array<std::optional<QColor>, 4> out;
    const int length = t.ais.stat.toBow + t.ais.stat.toStern;
    auto set = [&](int place, Token token) { out[place] = colours.Of(token); };
    *any = true;
    switch (t.ais.navStatus) {
        case 1:
            set(0, Token::CHWHT);
            if (length > 50) set(3, Token::CHWHT);
            break;
        case 2:
            set(0, Token::LITRD);
            set(1, Token::LITRD);
            break;
        case 3:
            set(0, Token::LITRD);
            set(1, Token::CHWHT);
            set(2, Token::LITRD);
            break;
        case 4:
            set(0, Token::LITRD);
            set(1, Token::LITRD);
            set(2, Token::LITRD);
            break;
        case 6:
            set(0, Token::CHWHT);
            set(1, Token::LITRD);
            set(2, Token::LITRD);
            if (length > 50) set(3, Token::CHWHT);
            break;
        case 7:
            set(0, Token::LITRD);
            set(1, Token::CHWHT);
            break;
        case 8:
            set(0, Token::LITRD);
            set(1, Token::LITGN);
            break;
        case 0:
            if (t.ais.stat.shipType == 50) {
                set(0, Token::CHWHT);
                set(1, Token::LITRD);
                break;
            }
            *any = false;
            break;
        default: *any = false; break;
    }
    return out;
}

}  // namespace

bool TargetPainter::IsSart(const shell::Arpa_typ& t) {
    const uint32_t mmsi = static_cast<uint32_t>(t.slotInUse);
    return t.kind == 4 && (t.ais.navStatus == 14 || t.ais.navStatus == 15) && mmsi >= 970000000u && mmsi <= 974999999u;
}

void TargetPainter::DrawHull(OverlayCanvas& c, const shell::Arpa_typ& t, double direction, int dx, int dy) {
    const double a = t.ais.stat.toBow, b = t.ais.stat.toStern, cPort = t.ais.stat.toPort, d = t.ais.stat.toStarboard;
    const double h = (d - cPort) / 2;
    const double along[5] = {a, a - d - cPort, -b, -b, a - d - cPort};
    const double across[5] = {h, d, d, -cPort, -cPort};
    QPoint hull[6];
    const GeoPoint position{t.lon, t.lat};
    for (int i = 0; i < 5; ++i) {
        const bool zero = along[i] == 0 && across[i] == 0;
        const double distance = zero ? 0 : std::hypot(along[i], across[i]) / kMetresPerNauticalMile;
        const double angle = zero ? 0 : std::atan2(across[i], along[i]);
        GeoPoint at;
        DirPosComputation(position, &at, deg2rad(direction) + angle, distance);
        hull[i] = c.ToScreen(at) + QPoint(dx, dy);
        c.dirty.AddAround(hull[i].x(), hull[i].y(), 4);
    }
    hull[5] = hull[0];
    c.p.drawPolyline(hull, 6);
}

TargetPainter::TargetPainter(std::span<const shell::Arpa_typ> table, SpeedVectorPainter& vectors, TargetFilter shown)
    : table_(table), vectors_(vectors), shown_(std::move(shown)) {
    if (!shown_) throw std::invalid_argument("a target painter needs the display filter");
}

void TargetPainter::Draw(OverlayCanvas& c, const TargetView& v, const VectorSettings& vs, int slot, bool alarm, int dx,
                         int dy) {
    if (slot < 0 || slot >= static_cast<int>(table_.size())) return;
    const shell::Arpa_typ& t = table_[static_cast<std::size_t>(slot)];
    if (!alarm && !shown_(slot, false)) return;
    QPainter& p = c.p;
    const DisplayMeasures& m = c.measures;
    const OverlayColours& colours = c.colours;
    const int x = t.screenX + dx, y = t.screenY + dy;
    const int n = std::clamp<int>(t.historyCount, 0, shell::kTargetHistoryPoints);
    const bool day = colours.Day();
    const bool nightStatus9 = v.aisSymbolLights && !day && t.ais.navStatus == 9;
    const QColor own = colours.Target(t.colour);

    const bool hovered = std::abs(t.screenX - v.cursor.x()) < 12 && std::abs(t.screenY - v.cursor.y()) < 12;
    const bool selected = v.dialogVisible && slot == v.selectedTarget;
    bool emphasised = hovered || selected || (v.dialogVisible && t.association >= 1 && slot == v.associatedTarget);
    const bool sart = IsSart(t);
    const bool sarAircraft = t.kind == 4 && t.ais.navStatus == 109;
    const bool int1Track = v.aisTrackLine && v.int1;
    auto historyPoint = [&](int k) { return c.ToScreen(GeoPoint{t.history[k][0], t.history[k][1]}) + QPoint(dx, dy); };

    // Past track.
    if (emphasised && t.kind < 6 && !v.replay) {
        const QColor trackColour =
            int1Track ? own : (nightStatus9 ? colours.Of(Token::NINFO) : colours.Of(Token::ARPAT));
        SetPen(p, trackColour, 1);
        p.setBrush(trackColour);
        for (int k = n - 1; k >= 1; --k) {
            const QPoint q = historyPoint(k);
            p.drawEllipse(QRect(QPoint(q.x() - 3, q.y() - 3), QPoint(q.x() + 1, q.y() + 1)));
            c.dirty.Add(q.x() - 2, q.y() - 2, q.x() + 2, q.y() + 2);
        }
        if (int1Track) {
            if (n >= 2) {
                SetPen(p, own, 1);
                QPolygon line;
                for (int k = n - 1; k >= 1; --k) line << historyPoint(k);
                DrawWidePolyline(p, line.constData(), static_cast<int>(line.size()), 2);
            }
            if (n >= 1) {
                const QPoint q = historyPoint(n - 1);
                DrawStyledLine(p, own, kSolid, x, y, q.x(), q.y(), 2);
                c.dirty.AddAround(q.x(), q.y(), 2);
            }
        }
        p.setBrush(Qt::NoBrush);
    } else if (t.active && n >= 1 && !v.replay && int1Track && t.kind != 7) {
        const QPoint q = historyPoint(n - 1);
        DrawStyledLine(p, own, kSolid, x, y, q.x(), q.y(), 2);
    }
    if (t.active) emphasised = true;

    QColor colour;
    switch (t.kind) {
        case 3: colour = colours.Of(Token::SNDG2); break;
        case 7: colour = colours.Of(Token::ARPAT); break;
        case 8: colour = colours.Of(Token::UINFM); break;
        default: colour = nightStatus9 ? colours.Of(Token::NINFO) : colours.Of(Token::ARPAT); break;
    }

    double course = t.course, speed = t.speed;
    if (v.relativeCog && course < kNotAvailable && speed < kNotAvailable) {
        const double own_c = deg2rad(v.ownCog);
        const double e = speed * std::sin(deg2rad(course)) - v.ownSog * std::sin(own_c);
        const double nn = speed * std::cos(deg2rad(course)) - v.ownSog * std::cos(own_c);
        if (e == 0 && nn == 0) {
            course = speed = 0;
        } else {
            course = rad2deg(std::atan2(e, nn));
            speed = std::hypot(e, nn);
        }
    }
    if (t.kind == 8) {
        emphasised = true;
        alarm = false;
    }
    int w = 0;
    const bool vectorKnown =
        course < kNotAvailable && speed < kNotAvailable && !sart && !sarAircraft && t.ais.cog < 3600;
    const GeoPoint position{t.lon, t.lat};
    if (alarm) {
        emphasised = true;
        colour = colours.Of(Token::DNGHL);
        // Only an unacknowledged alarm blinks; a radar's CPA alarm is
        // acknowledged at the radar and comes back in its TTD data.
        const bool acknowledged = t.alarmState >= 4 || (t.kind == 0 && (t.ttdFlags & 0x40));
        if (!acknowledged) w = v.alarmBlink ? -1 : 1;
        if (vectorKnown) vectors_.Draw(c, vs, 21 + w, t.ais.navStatus, dx, dy, speed, course, position);
    } else if (emphasised && t.status == 'T' && vectorKnown) {
        vectors_.Draw(c, vs, t.kind, t.ais.navStatus, dx, dy, speed, course, position);
    }
    SetPen(p, colour, 1);

    const bool vessel = t.kind == 4 || (t.kind == 0 && t.ais.heading < 4095) || t.kind == 8;
    int markerOffset = 7;
    bool hullDrawn = false;
    if (vessel && sarAircraft) {
        const double direction = course >= kNotAvailable ? 0 : deg2rad(course - m.chartRotation);
        DrawSarAircraftSymbol(&p, QPoint(x, y), m.pixelsPerMetre, direction);
    } else if (vessel && sart) {
        DrawWideCircle(p, QPoint(x, y), 10, 3);
        const QPoint d1[2] = {{x - 6, y - 6}, {x + 6, y + 6}}, d2[2] = {{x - 6, y + 6}, {x + 6, y - 6}};
        DrawWidePolyline(p, d1, 2, 2);
        DrawWidePolyline(p, d2, 2, 2);
    } else if (vessel) {
        const int symbolWidth = 3 + w;
        double s = 0;
        if (t.ais.heading <= 3599 && t.kind != 8) {
            s = t.ais.heading / 10.0;
        } else if (course < kNotAvailable) {
            s = course;
        }
        const bool noDirection = t.ais.heading > 3599 && t.ais.cog == 4095;
        const double rotation = noDirection ? 0 : m.chartRotation;
        double r1 = 11.25, r2 = 7.95;
        if (alarm) {
            r1 = 16.67;
            r2 = 11.78;
        } else if (emphasised) {
            r1 = 15.0;
            r2 = 10.6;
        }
        const double radius[6] = {r1, r2, r2, r1, 135, 136};
        const double angle[6] = {-90, 45, 135, -90, -90, t.ais.rot > 0 ? -83.0 : -97.0};
        QPoint pts[6];
        for (int k = 0; k < 6; ++k) {
            const double a = deg2rad(s + angle[k] - rotation);
            pts[k] = QPoint(Rounded(std::cos(a) * radius[k]) + x, Rounded(std::sin(a) * radius[k]) + y);
            c.dirty.AddAround(pts[k].x(), pts[k].y(), 4);
        }
        if (t.kind == 4 && t.ais.stat.shipType == 51) {
            const double size = (alarm ? 7.3 : 5.8) * m.PixelsPerMm();
            DrawSarVesselSymbol(&p, QPoint(x, y), size, noDirection ? 0 : deg2rad(s - m.chartRotation));
        } else {
            const QPoint tri[4] = {pts[0], pts[1], pts[2], pts[3]};
            DrawWidePolyline(p, tri, 4, symbolWidth);
            if (v.aisSymbolLights && emphasised && !day) {
                bool any = false;
                const auto lights = LightsOf(colours, t, &any);
                if (any) DrawShipLights(c, QPoint(x, y), s - rotation, lights);
            }
        }
        if (emphasised && t.status == 'T' && t.kind != 8 && t.ais.heading < 3600) {
            DrawStyledLine(p, colour, kSolid, pts[3].x(), pts[3].y(), pts[4].x(), pts[4].y(), w + 1);
            if (std::abs(t.ais.rot) > 8 && t.ais.rot != -128)
                DrawStyledLine(p, colour, kSolid, pts[4].x(), pts[4].y(), pts[5].x(), pts[5].y(), 1);
        }
        if (emphasised && v.shipOutline && m.zoomLevel < 17 &&
            static_cast<int>((t.ais.stat.toPort + t.ais.stat.toStarboard) / kMetresPerNauticalMile * m.pixelsPerNm) >=
                static_cast<int>(3 * m.PixelsPerMm())) {
            SetPen(p, colour, 2);
            DrawHull(c, t, s, dx, dy);
            SetPen(p, colour, 1);
            hullDrawn = true;
        }
        markerOffset = hullDrawn ? 5 : 6;
    } else if (t.kind == 7) {
        DrawAtonSymbol(c, x, y, hovered || selected, t.ais.aisFlags, t.ais.stat.shipType);
    } else {
        int width = w + 2, r = alarm ? 12 : 7;
        Qt::PenStyle style = Qt::SolidLine;
        if (t.status == 'Q') {
            width = w + 1;
            style = Qt::DotLine;
            r = 12;
        }
        SetPen(p, colour, 1, style);
        p.setBrush(Qt::NoBrush);
        DrawWideCircle(p, QPoint(x, y), r, width);
        markerOffset = r;
    }
    SetPen(p, p.pen().color(), p.pen().width(), Qt::SolidLine);

    // Radar markers: R a reference target, X a test target.
    if (t.kind == 0 && (t.ttdFlags & 3)) {
        const char* text = (t.ttdFlags & 3) == 3 ? "XR" : ((t.ttdFlags & 2) ? "X" : "R");
        QFont font = p.font();
        font.setPointSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        const int q = markerOffset;
        p.drawText(QPoint(x - (q + 4) - 7, y + (q + 4) - 3 + QFontMetrics(font).ascent()), QString::fromLatin1(text));
    }
    // Lost.
    if (t.status == 'L' || t.status == 'X') {
        SetPen(p, colours.Of(Token::SNDG2), 1);
        const QPoint d1[2] = {{x + 12, y + 12}, {x - 12, y - 12}}, d2[2] = {{x + 12, y - 12}, {x - 12, y + 12}};
        DrawWidePolyline(p, d1, 2, 3);
        DrawWidePolyline(p, d2, 2, 3);
    }
    // Selection brackets.
    if (v.dialogVisible && (slot == v.selectedTarget || (t.association >= 1 && slot == v.associatedTarget))) {
        SetPen(p, colours.Of(Token::SNDG2), 1);
        const QPoint brackets[4][3] = {{{x - 20, y - 10}, {x - 20, y - 20}, {x - 10, y - 20}},
                                       {{x + 20, y - 10}, {x + 20, y - 20}, {x + 10, y - 20}},
                                       {{x - 20, y + 10}, {x - 20, y + 20}, {x - 10, y + 20}},
                                       {{x + 20, y + 10}, {x + 20, y + 20}, {x + 10, y + 20}}};
        for (const auto& b : brackets) p.drawPolyline(b, 3);
        c.dirty.AddAround(x, y, 22);
    }
    // CPA graphics.
    const bool cpaKnown =
        t.course < kNotAvailable && t.speed < kNotAvailable && t.tcpa < kNotAvailable && t.cpa < kNotAvailable;
    const bool cpaShown = (v.cpaDangers && alarm) ||
                          (v.dialogCpa && slot == v.selectedTarget && (v.dialogVisible || t.tcpa > 0)) ||
                          (v.cpaAllActive && t.active &&
                           ((v.dialogVisible && slot == v.selectedTarget) || (!v.dialogVisible && t.tcpa > 0)));
    if (cpaShown && cpaKnown) {
        auto atCpa = [&](const GeoPoint& from, double sp, double crs) {
            double d = sp * t.tcpa / 60.0, b = deg2rad(crs);
            if (d < 0) {
                d = -d;
                b += M_PI;
            }
            GeoPoint at;
            DirPosComputation(from, &at, b, d);
            return c.ToScreen(at) + QPoint(dx, dy);
        };
        const QPoint ownShip = v.ownScreen + QPoint(dx, dy);
        const QPoint pOwn = atCpa(v.ownGeo, v.ownSog, v.ownCog);
        DrawStyledLine(p, colour, kDot, ownShip.x(), ownShip.y(), pOwn.x(), pOwn.y(), 1);
        SetPen(p, colour, 1);
        DrawWideCircle(p, pOwn, 5, 2);
        c.dirty.AddAround(pOwn.x(), pOwn.y(), 7);
        const QPoint q = atCpa(position, t.speed, t.course);
        const QPoint square[5] = {{q.x() - 4, q.y() - 4},
                                  {q.x() + 4, q.y() - 4},
                                  {q.x() + 4, q.y() + 4},
                                  {q.x() - 4, q.y() + 4},
                                  {q.x() - 4, q.y() - 4}};
        DrawWidePolyline(p, square, 5, 2);
        DrawStyledLine(p, colour, kDot, x, y, q.x(), q.y(), 1);
        c.dirty.AddAround(q.x(), q.y(), 6);
    }
    // Labels, boxed in the scheme's own background: white by day, dark by night.
    const QColor labelBox = colours.Of(Token::UIBCK);
    if (t.kind == 7) {
        if (hovered) {
            const int width =
                DrawSmallTextBox(p, x + 6, y + 14, labelBox, QString::fromLatin1(t.name), colour);
            c.dirty.Add(x - 16, y - 1, x + width + 13, y + 38);
        } else {
            c.dirty.Add(x - 16, y - 16, x + 16, y + 16);
        }
        return;
    }
    if (hovered || (t.active && v.targetNames)) {
        char text[40];
        if (t.name[0]) {
            std::snprintf(text, sizeof text, "%.33s", t.name);
        } else {
            std::snprintf(text, sizeof text, t.kind < 4 ? "%d" : "%09d", t.slotInUse);
        }
        int width = 0;
        if (hovered) {
            width =
                DrawTextBox(p, x + 6, y + 6, labelBox, QString::fromLatin1(text), colour, false, m.textScale);
            const bool selectedSimulated = v.selectedTarget >= 0 &&
                                           v.selectedTarget < static_cast<int>(table_.size()) &&
                                           table_[static_cast<std::size_t>(v.selectedTarget)].kind == 3;
            if (v.cpaDangers && !selectedSimulated && t.cpa < kNotAvailable && t.tcpa < kNotAvailable) {
                char cpa[64];
                std::snprintf(cpa, sizeof cpa, "CPA: %.2f NM  TCPA: %.1f min.", t.cpa, t.tcpa);
                const int cw = DrawSmallTextBox(p, x + 6, y + 23, labelBox, QString::fromLatin1(cpa), colour);
                c.dirty.Add(x - 16, y - 1, x + cw + 13, y + 47);
            }
        } else if (t.kind != 8) {
            width = DrawSmallTextBox(p, x + 6, y + 6, v.int1 ? Background(labelBox) : std::nullopt,
                                     QString::fromLatin1(text), colour);
        }
        c.dirty.Add(x - 16, y - 16, x + width + 13, y + 30);
    } else if (t.kind == 0 && t.status == 'Q') {
        c.dirty.Add(x - 23, y - 16, x + 16, y + 23);
    } else {
        c.dirty.Add(x - 16, y - 16, x + 16, y + 16);
    }
}

}  // namespace overlay
