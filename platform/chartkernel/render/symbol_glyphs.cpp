#include "platform/chartkernel/render/symbol_glyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/chartkernel/render/s52_colours.h"

namespace chartkernel {

namespace {

// Tenths of a millimetre, y down, around the symbol's point.
constexpr std::array<std::string_view, kGlyphCount> kDrawings{{
    /* Position */ "w3 c o0,0,9 s",
    /* Dot */ "c o0,0,6 f",
    /* Tank */ "w3 c o0,0,16 s o0,0,4 f",
    /* Silo */ "w3 c m-12,12 l-12,-6 a0,-6,12,270,90 l12,12 z s m-18,12 l18,12 s",
    /* Platform */ "w4 c m-20,-20 l20,-20 l20,20 l-20,20 z s o0,0,5 f",
    /* MagneticVariation */ "w3 cCHMGD o0,0,18 s m0,16 l0,-26 s m-7,-17 l0,-26 l7,-17 s",
    /* MarineFarm */ "w3 c m-24,-15 l24,-15 l24,15 l-24,15 z s m-15,0 l-5,-7 l10,0 l-5,7 z s m10,0 l17,-6 l17,6 z s",
    /* Anchorage */
    "w4 cCHMGD m0,-18 l0,20 s o0,-23,5 s m-9,-10 l9,-10 s a0,4,16,120,240 s m-14,10 l-16,2 m14,10 l16,2 s",
    /* AnchorBerth */
    "w3 cCHMGD o0,0,32 s w4 m0,-18 l0,20 s o0,-23,5 s m-9,-10 l9,-10 s a0,4,16,120,240 s",
    /* Building */ "w3 c m-10,-10 l10,-10 l10,10 l-10,10 z s",
    /* Church */ "w3 c o0,0,8 s m0,-8 l0,-30 m-9,-21 l9,-21 s",
    /* Tower */ "w3 c o0,0,8 s m-11,-6 l-5,-32 l5,-32 l11,-6 s",
    /* Chimney */ "w3 c o0,0,8 s m-7,-6 l-4,-30 l4,-30 l7,-6 s m0,-34 l6,-42 s",
    /* Mast */ "w3 c o0,0,6 s m0,-6 l0,-38 s m-11,-6 l0,-38 l11,-6 s",
    /* Windmill */ "w3 c o0,0,8 s m-15,-23 l15,7 m-15,7 l15,-23 s",
    /* WindTurbine */ "w3 c o0,0,6 s m0,-6 l0,-30 s m0,-30 l-14,-38 m0,-30 l14,-38 m0,-30 l0,-14 s",
    /* Monument */ "w3 c o0,0,8 s m-7,-8 l-3,-32 l3,-32 l7,-8 s",
    /* Flagstaff */ "w3 c o0,0,6 s m0,-6 l0,-36 l15,-31 l0,-26 s",
    /* RadioStation */ "w4 cCHMGD o0,0,22 s o0,0,3 f",
    /* RadarStation */ "w4 cCHMGD o0,0,26 s m-18,0 l18,0 m0,-18 l0,18 s",
    /* RadarBeacon */ "w4 cCHMGD o0,0,30 s o0,0,22 s",
    /* RadarReflector */ "w3 cCHMGD m-12,6 l0,-14 l12,6 z s",
    /* FogSignal */ "w3 cCHMGD a0,0,18,200,340 s a0,0,28,200,340 s a0,0,38,200,340 s",
    /* Coastguard */ "w3 c o0,0,18 s t0,6,17,CG",
    /* Rescue */ "w3 cCHMGD o0,0,16 s m-11,0 l11,0 m0,-11 l0,11 s",
    /* PilotBoarding */ "w3 cCHMGD m0,-22 l22,0 l0,22 l-22,0 z s o0,0,5 f",
    /* SignalStation */ "w3 c o0,0,14 s o0,0,4 f m0,-14 l0,-30 s m0,-30 l10,-25 l0,-20 s",
    /* Current */ "w4 c m0,26 l0,-26 s m-9,-13 l0,-26 l9,-13 s",
    /* TideStation */ "w3 cCHMGD o0,0,18 s t0,6,18,T",
    /* StreamStation */ "w3 cCHMGD m0,-18 l13,0 l0,18 l-13,0 z s m0,12 l0,-10 s m-5,-4 l0,-10 l5,-4 s",
    /* Spring */ "w3 c o0,0,8 s a0,0,18,300,60 s",
    /* Tree */ "w3 cLANDF m0,12 l0,-2 s o0,-12,10 s",
    /* Kelp */ "w3 cCHGRD m-14,10 l-7,-10 l0,10 l7,-10 l14,10 s",
    /* SandWave */ "w3 cCHGRD m-24,4 l-16,-4 l-8,4 l0,-4 l8,4 l16,-4 l24,4 s",
    /* Turbulence */ "w3 cCHGRD m-20,-6 l-10,0 l0,-6 l10,0 l20,-6 s m-20,6 l-10,12 l0,6 l10,12 l20,6 s",
    /* Crane */ "w3 c o0,0,6 s m0,-6 l0,-32 l22,-32 l22,-20 s m0,-24 l10,-32 s",
    /* Dolphin */ "w3 c m-9,-9 l9,-9 l9,9 l-9,9 z s",
    /* Bollard */ "c o0,0,5 f",
    /* Gate */ "w4 c m-18,0 l18,0 s m-18,-9 l-18,9 m18,-9 l18,9 s",
    /* FishingFacility */ "w3 c m0,-16 l0,16 s m-10,-6 l0,-16 l10,-6 s m-10,6 l10,6 s",
    /* Information */ "w3 cCHMGD o0,0,16 s t0,7,20,i",
    /* DistanceMark */ "w3 c o0,0,7 s o0,0,2 f",
    /* Checkpoint */ "w3 c o0,0,13 s m-9,0 l9,0 s",
    /* SmallCraft */ "w3 cCHMGD m0,-20 l0,12 s m0,-20 l13,6 l0,6 s m-15,12 l15,12 a0,12,15,90,270 s",
    /* Airport */ "w3 c o0,0,16 s m-26,0 l26,0 m0,-9 l0,9 s m-11,9 l11,9 s",
    /* Tunnel */ "w3 c a0,4,14,270,90 s m-20,4 l20,4 s",
    /* Pylon */ "w3 c m-9,12 l0,-16 l9,12 z s m-6,3 l6,3 s",
    /* Hulk */ "w3 c m-24,0 l24,0 l17,9 l-17,9 z f",
    /* NewObject */ "w4 cCHMGD o0,0,18 s t0,7,18,N",
    /* TrafficArrow */ "w4 cTRFCD m-9,34 l-9,-8 l-20,-8 l0,-36 l20,-8 l9,-8 l9,34 z s",
    /* TrackArrow */ "w4 c m0,26 l0,-26 s m-9,-12 l0,-26 l9,-12 s",
    /* CallingPoint */ "w3 cCHMGD o0,0,14 s m0,-14 l0,-32 s m-7,-22 l0,-32 l7,-22 s",
    /* Harbour */ "w4 c m0,-18 l0,20 s o0,-23,5 s m-9,-10 l9,-10 s a0,4,16,120,240 s",
    /* Rapids */ "w3 c m-12,-12 l0,-2 l12,-12 s m-12,2 l0,12 l12,2 s",
    /* Seaplane */ "w3 cCHMGD m-22,0 l22,0 s m-6,-10 l6,10 s m-14,-4 l-14,4 s",
    /* Production */ "w3 c o0,0,14 s m-10,-10 l10,10 s",
    /* Daymark */ "w3 c m-11,-26 l11,-26 l11,-6 l-11,-6 z f cCHBLK m-11,-26 l11,-26 l11,-6 l-11,-6 z s m0,-6 l0,0 s",
    /* Topmark */ "w3 c m-8,-10 l8,-10 l0,-24 z f",
    /* Caution */ "w3 cCHMGD o0,0,18 s m0,-11 l0,4 s o0,10,2 f",
    /* Restricted */ "w4 cCHMGD m-14,-12 l14,-12 m0,-12 l0,14 s",
    /* Ferry */ "w3 cCHMGD m-18,4 l18,4 l12,12 l-12,12 z s m-6,4 l-6,-6 l6,-6 l6,4 s",
}};

// Reads numbers separated by commas from a word.
bool numbers(std::string_view word, double* out, int count) {
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        while (at < word.size() && (word[at] == ',' || word[at] == ' ')) ++at;
        size_t end = at;
        while (end < word.size() && word[end] != ',') ++end;
        const std::string text(word.substr(at, end - at));
        char* stop = nullptr;
        out[i] = std::strtod(text.c_str(), &stop);
        if (stop == text.c_str()) return false;
        at = end;
    }
    return true;
}

QPointF onArc(double cx, double cy, double r, double bearing) {
    const double a = bearing * std::numbers::pi / 180.0;
    return {cx + r * std::sin(a), cy - r * std::cos(a)};
}

}  // namespace

std::string_view GlyphDrawing(Glyph glyph) { return glyph < kGlyphCount ? kDrawings[glyph] : std::string_view(); }

void PaintGlyph(QPainter& p, Glyph glyph, const QPointF& at, double pixelsPerMm, double degrees, const QColor& ink,
                int scheme) {
    const std::string_view drawing = GlyphDrawing(glyph);
    p.save();
    p.translate(at);
    p.rotate(degrees);
    p.scale(pixelsPerMm / 10.0, pixelsPerMm / 10.0);
    QColor colour = ink;
    double width = 3;
    QPainterPath path;
    auto pen = [&] {
        QPen pen(colour, width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    };
    size_t at0 = 0;
    while (at0 < drawing.size()) {
        size_t end = drawing.find(' ', at0);
        if (end == std::string_view::npos) end = drawing.size();
        std::string_view word = drawing.substr(at0, end - at0);
        at0 = end + 1;
        if (word.empty()) continue;
        const char op = word.front();
        // Operands follow the operator letter or stand as the next word.
        std::string_view args = word.substr(1);
        auto take = [&](int count, double* out) {
            if (args.empty() && at0 < drawing.size()) {
                size_t next = drawing.find(' ', at0);
                if (next == std::string_view::npos) next = drawing.size();
                args = drawing.substr(at0, next - at0);
                at0 = next + 1;
            }
            return numbers(args, out, count);
        };
        double v[5];
        switch (op) {
            case 'c': {
                if (args.empty()) {
                    colour = ink;
                } else {
                    const int token = ColourTokenIndex(args);
                    if (token >= 0) {
                        const Rgb c = SchemeColour(scheme, static_cast<Colour>(token));
                        colour = QColor(RedOf(c), GreenOf(c), BlueOf(c));
                    }
                }
                break;
            }
            case 'w':
                if (take(1, v)) width = v[0];
                break;
            case 'm':
                if (take(2, v)) path.moveTo(v[0], v[1]);
                break;
            case 'l':
                if (take(2, v)) path.lineTo(v[0], v[1]);
                break;
            case 'z': path.closeSubpath(); break;
            case 'o':
                if (take(3, v)) path.addEllipse(QPointF(v[0], v[1]), v[2], v[2]);
                break;
            case 'a':
                if (take(5, v)) {
                    double from = v[3], to = v[4];
                    while (to <= from) to += 360.0;
                    const int steps = std::max(4, static_cast<int>((to - from) / 10.0));
                    const QPointF start = onArc(v[0], v[1], v[2], from);
                    if (path.elementCount() == 0)
                        path.moveTo(start);
                    else
                        path.lineTo(start);
                    for (int i = 1; i <= steps; ++i)
                        path.lineTo(onArc(v[0], v[1], v[2], from + (to - from) * i / steps));
                }
                break;
            case 's':
                p.strokePath(path, pen());
                path = QPainterPath();
                break;
            case 'f':
                p.fillPath(path, colour);
                path = QPainterPath();
                break;
            case 't': {
                // t x,y,h,TEXT
                const size_t c1 = args.find(',');
                const size_t c2 = c1 == std::string_view::npos ? c1 : args.find(',', c1 + 1);
                const size_t c3 = c2 == std::string_view::npos ? c2 : args.find(',', c2 + 1);
                if (c3 == std::string_view::npos || !numbers(args.substr(0, c3), v, 3)) break;
                const QString text =
                    QString::fromLatin1(args.substr(c3 + 1).data(), static_cast<qsizetype>(args.size() - c3 - 1));
                QFont f;
                f.setPixelSize(std::max(1, static_cast<int>(v[2])));
                f.setBold(true);
                const QFontMetricsF fm(f);
                QPainterPath letters;
                letters.addText(QPointF(v[0] - fm.horizontalAdvance(text) / 2, v[1]), f, text);
                p.fillPath(letters, colour);
                break;
            }
            default: break;
        }
    }
    p.restore();
}

}  // namespace chartkernel
