// The items of the classes with a rule of their own: depth areas and
// contours, soundings, dangers, buoys and beacons, lights.

#include "platform/chartkernel/render/feature_portrayal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/small_scale_form.h"
#include "platform/chartkernel/render/portrayal_tools.h"

namespace chartkernel {

using namespace portrayal_tools;

namespace {

Colour lightColour(const Feature& f) {
    if (hasValue(f, attr::COLOUR, 3)) return Colour::LITRD;
    if (hasValue(f, attr::COLOUR, 4)) return Colour::LITGN;
    return Colour::LITYW;
}

}  // namespace

bool FeaturePortrayer::portrayDepthArea(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    if (f.kind != GeometryKind::Area) return false;
    DisplayItem item;
    item.kind = ItemKind::Fill;
    item.priority = row.priority;
    item.colour = DepthAreaColour(number(f, attr::DRVAL1), number(f, attr::DRVAL2), settings_);
    if (!emitRings(s, item, out)) return false;
    const uint32_t o = obj.get(out);
    const bool unsafe = item.colour == Colour::DEPVS || item.colour == Colour::DEPMS || item.colour == Colour::DEPIT;
    DisplayItem rings = item;
    add(out, std::move(item), o);
    if (settings_.shallowPattern && unsafe) {
        DisplayItem hatch = rings;
        hatch.colour = Colour::CHGRD;
        hatch.pattern = AreaPattern::CrossHatch;
        hatch.size = static_cast<float>(sym(mm_));
        add(out, std::move(hatch), o);
    }
    if (f.classCode == objclass::DRGARE) {
        // A dredged area: dotted over and its limit dashed.
        DisplayItem dots = rings;
        dots.colour = Colour::CHGRF;
        dots.pattern = AreaPattern::Dots;
        dots.size = static_cast<float>(sym(mm_));
        add(out, std::move(dots), o);
        DisplayItem edge = rings;
        edge.kind = ItemKind::Stroke;
        edge.layer = 1;
        edge.priority = 3;
        edge.colour = Colour::CHGRF;
        edge.penStyle = Qt::DashLine;
        edge.width = 1.0f;
        add(out, std::move(edge), o);
    }
    return true;
}

bool FeaturePortrayer::portrayContour(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    if (f.kind != GeometryKind::Line) return false;
    constexpr int32_t kSafetyContourLabel = 33021, kOtherContourLabel = 33022;
    double v = kNaN;
    const bool isSafety =
        f.Number(attr::VALDCO, &v) && SafetyContourShown() >= 0 && std::fabs(v - SafetyContourShown()) < 1e-6;
    if (!GroupShown(isSafety ? vg::kSafetyContour : vg::kOtherContours)) return false;
    DisplayItem item = strokeItem(isSafety ? 6 : 5, isSafety ? Colour::DEPSC : Colour::DEPCN,
                                  isSafety ? std::max(2.5, 0.6 * mm_) : 1.0);
    if (!emitLines(s, item, out)) return false;
    const bool labelled = !std::isnan(v) && GroupShown(isSafety ? kSafetyContourLabel : kOtherContourLabel);
    // The depth of the contour halfway along its longest piece on the scene.
    QPointF mid;
    bool haveMid = false;
    if (labelled) {
        const auto& pts = out.points();
        const auto& parts = out.parts();
        double bestLength = 0;
        uint32_t at = item.first;
        for (uint32_t r = 0; r < item.partCount; ++r) {
            const uint32_t n = parts[item.firstPart + r];
            double length = 0;
            for (uint32_t k = 1; k < n; ++k)
                length += VectorLength(pts[at + k].x() - pts[at + k - 1].x(), pts[at + k].y() - pts[at + k - 1].y());
            if (length > bestLength) {
                bestLength = length;
                double walked = 0;
                for (uint32_t k = 1; k < n; ++k) {
                    const QPointF a = pts[at + k - 1], b = pts[at + k];
                    const double d = VectorLength(b.x() - a.x(), b.y() - a.y());
                    if (walked + d >= length / 2 && d > 0) {
                        mid = a + (b - a) * ((length / 2 - walked) / d);
                        haveMid = true;
                        break;
                    }
                    walked += d;
                }
            }
            at += n;
        }
    }
    const Colour colour = item.colour;
    const uint32_t o = obj.get(out);
    add(out, std::move(item), o);
    if (haveMid && scene_.pixelArea().contains(mid)) {
        DisplayItem label;
        label.kind = ItemKind::Text;
        label.layer = 3;
        label.priority = 6;
        label.colour = colour;
        label.size = static_cast<float>(std::max(9.0, 2.2 * mm_));
        label.at = mid;
        label.textGroup = textgroup::kContourLabel;
        label.importance = isSafety ? 1.0f : 0.0f;
        add(out, std::move(label), o, {QString::number(v, 'g', 4), {}});
    }
    return true;
}

bool FeaturePortrayer::portraySoundings(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    if (!GroupShown(PortrayalOf(objclass::SOUNDG).viewingGroup)) return false;
    const float size = static_cast<float>(sym(std::max(10.0, 2.8 * mm_)));
    const QRectF area = scene_.pixelArea().adjusted(-size, -size, size, size);
    bool any = false;
    const size_t n = std::min<size_t>(s.count, f.soundings.size());
    for (size_t k = 0; k < n; ++k) {
        const double depth = f.soundings[k].depth;
        if (!std::isfinite(depth) || std::fabs(depth) > 12000.0) continue;
        const QPointF at = pixel(s, s.points[k]);
        if (!area.contains(at)) continue;
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.priority = 6;
        item.layer = 3;
        item.at = at;
        item.size = size;
        const bool shallow = depth <= settings_.safetyDepth;
        item.colour = shallow ? Colour::SNDG2 : Colour::SNDG1;
        item.bold = shallow;
        ItemText figures;
        SoundingFigures(depth, &figures.text, &figures.small);
        item.bounds = around(at, size * 0.8);
        add(out, std::move(item), obj.get(out), std::move(figures));
        any = true;
    }
    return any;
}

bool FeaturePortrayer::portrayDanger(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    bool dry = false;
    const bool danger = isDanger(s, row, &dry);
    if (f.kind == GeometryKind::Area || f.kind == GeometryKind::Line) {
        DisplayItem edge = strokeItem(row.priority, danger ? Colour::ISDNG : Colour::CHBLK, 1.5, Qt::DotLine);
        const bool ok = f.kind == GeometryKind::Area ? emitRings(s, edge, out) : emitLines(s, edge, out);
        if (!ok) return false;
        add(out, std::move(edge), obj.get(out));
        if (!danger) return true;
    }
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = danger ? 8 : row.priority;
    item.colour = Colour::CHBLK;
    item.at = anchorPixel(s);
    item.size = static_cast<float>(sym(std::max(10.0, 4.0 * mm_)));
    if (dry && row.rule == DrawRule::Wreck)
        item.symbol = SymbolKind::WreckHull;
    else if (danger && !dry)
        item.symbol = SymbolKind::IsolatedDanger;
    else if (row.rule == DrawRule::Wreck)
        item.symbol = SymbolKind::Wreck;
    else if (row.rule == DrawRule::Rock)
        item.symbol = SymbolKind::Rock;
    else
        item.symbol = SymbolKind::Obstruction;
    add(out, std::move(item), obj.get(out));
    return true;
}

bool FeaturePortrayer::portrayAid(const Shape& s, const ClassPortrayal& row, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = row.priority;
    item.symbol = row.rule == DrawRule::Buoy ? SymbolKind::Buoy : SymbolKind::Beacon;
    item.shape = static_cast<uint8_t>(
        std::clamp(integer(f, row.rule == DrawRule::Buoy ? kBOYSHP : kBCNSHP, f.classCode == 77 ? 7 : 0), 0, 255));
    fillColours(f, &item);
    item.verticalBands = integer(f, kCOLPAT) == 2;
    switch (f.classCode) {
        case 5:   // BCNCAR
        case 14:  // BOYCAR
            switch (integer(f, kCATCAM)) {
                case 1: item.topmark = kTopmarkNorth; break;
                case 2: item.topmark = kTopmarkEast; break;
                case 3: item.topmark = kTopmarkSouth; break;
                case 4: item.topmark = kTopmarkWest; break;
                default: break;
            }
            break;
        case 6:   // BCNISD
        case 16:  // BOYISD
            item.topmark = kTopmarkTwoBalls;
            break;
        case 8:   // BCNSAW
        case 18:  // BOYSAW
            item.topmark = kTopmarkBall;
            break;
        case 9:   // BCNSPP
        case 19:  // BOYSPP
            item.topmark = kTopmarkCross;
            break;
        default: break;
    }
    (void)kCATLAM;
    item.at = anchorPixel(s);
    item.size = static_cast<float>(sym(std::max(14.0, 5.0 * mm_)));
    item.bounds = QRectF(item.at.x() - item.size * 0.5, item.at.y() - item.size * 1.1, item.size, item.size * 1.2);
    add(out, std::move(item), obj.get(out));
    return true;
}

bool FeaturePortrayer::portrayLight(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    const QPointF at = anchorPixel(s);
    double s1, s2;
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = 8;
    item.colour = lightColour(f);
    item.at = at;
    if (f.Number(attr::SECTR1, &s1) && f.Number(attr::SECTR2, &s2)) {
        // Sector limits are bearings from seaward; the legs run the other way.
        const double rot = scene_.rotation().degrees();
        item.symbol = SymbolKind::LightSector;
        item.angle1 = static_cast<float>(std::fmod(s1 + 180.0 - rot + 720.0, 360.0));
        item.angle2 = static_cast<float>(std::fmod(s2 + 180.0 - rot + 720.0, 360.0));
        item.size = static_cast<float>(sym(std::max(40.0, 18.0 * mm_)));
        item.width = static_cast<float>(std::max(3.0, 1.0 * mm_));
        item.bounds = around(at, item.size * 1.3);
    } else {
        item.symbol = SymbolKind::LightFlare;
        item.size = static_cast<float>(sym(std::max(12.0, 5.0 * mm_)));
        item.bounds = around(at + QPointF(item.size * 0.35, item.size * 0.35), item.size * 0.5);
    }
    const uint32_t o = obj.get(out);
    add(out, std::move(item), o);
    if (!s.cell && (settings_.textFlags & TextGroupBit(textgroup::kLightDescription)) != 0) {
        // Loose lights wait for Finish: the lights at one position share a text.
        auto same = std::find_if(looseLights_.begin(), looseLights_.end(), [&](const LooseLight& l) {
            return std::fabs(l.at.x() - at.x()) < 1.0 && std::fabs(l.at.y() - at.y()) < 1.0;
        });
        if (same == looseLights_.end()) same = looseLights_.insert(looseLights_.end(), LooseLight{at, o, {}});
        same->lights.push_back(&f);
    }
    return true;
}

}  // namespace chartkernel
