// Which rule and viewing group a feature is portrayed by, whether a
// rock, wreck or obstruction is a danger and isolated, the texts a feature
// carries, the highlight of a danger found, and the light descriptions
// that wait for every loose feature.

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

// WATLEV values.
constexpr int kPartlySubmerged = 1;
constexpr int kAlwaysDry = 2;
constexpr int kCovers = 4;
constexpr int kAwash = 5;

// The topmark of a TOPSHP value.
uint8_t topmarkOfShape(int shape) {
    switch (shape) {
        case 1: return kTopmarkCone;      // cone, point up
        case 3: return kTopmarkBall;      // sphere
        case 4: return kTopmarkTwoBalls;  // two spheres
        case 5: return kTopmarkCan;       // cylinder
        case 7: return kTopmarkCross;     // x-shape
        case 10: return kTopmarkNorth;    // two cones points up
        case 11: return kTopmarkSouth;    // two cones points down
        case 12: return kTopmarkEast;     // two cones base to base
        case 13: return kTopmarkWest;     // two cones point to point
        default: return kTopmarkCone;
    }
}

// The landmark symbol of its category or function.
Glyph landmarkGlyph(const Feature& f, Glyph fallback) {
    for (int fn : {20, 21, 22, 23, 24, 25, 26})
        if (hasValue(f, kFUNCTN, fn)) return kGlyphChurch;
    switch (integer(f, kCATLMK)) {
        case 3:
        case 6: return kGlyphChimney;
        case 5: return kGlyphFlagstaff;
        case 7:
        case 16: return kGlyphMast;
        case 9:
        case 10:
        case 12:
        case 13: return kGlyphMonument;
        case 14:
        case 20: return kGlyphChurch;
        case 17: return kGlyphTower;
        case 18: return kGlyphWindmill;
        case 19: return kGlyphWindTurbine;
        default: break;
    }
    switch (integer(f, kCATSIL)) {
        case 1:
        case 3: return kGlyphSilo;
        case 2: return kGlyphTank;
        case 4: return kGlyphTower;
        default: break;
    }
    return fallback;
}

}  // namespace

int32_t FeaturePortrayer::groupOf(const Shape& s, const ClassPortrayal& row) const {
    const Feature& f = *s.f;
    switch (row.rule) {
        case DrawRule::Landmark: return integer(f, kCONVIS) == 1 ? vg::kConspicuous : vg::kNonConspicuous;
        case DrawRule::Mooring: return integer(f, kCATMOR) == 7 ? 27010 : row.viewingGroup;
        case DrawRule::Wreck:
        case DrawRule::Rock:
        case DrawRule::Obstruction: {
            bool dry = false;
            const bool danger = isDanger(s, row, &dry);
            if (dry) return vg::kAlwaysDryDanger;
            if (danger) return vg::kIsolatedDanger;
            return std::isnan(number(f, attr::VALSOU)) ? vg::kNonDanger : vg::kNonDangerWithSounding;
        }
        default: return row.viewingGroup;
    }
}

bool FeaturePortrayer::isDanger(const Shape& s, const ClassPortrayal& row, bool* dry) const {
    const Feature& f = *s.f;
    const double valsou = number(f, attr::VALSOU);
    const int watlev = integer(f, attr::WATLEV);
    const int catwrk = integer(f, kCATWRK);
    const double safety = settings_.safetyContour;
    *dry = watlev == kPartlySubmerged || watlev == kAlwaysDry ||
           (row.rule == DrawRule::Wreck && (catwrk == 4 || catwrk == 5));
    bool danger;
    if (!std::isnan(valsou)) {
        danger = valsou < safety;
    } else if (row.rule == DrawRule::Wreck) {
        danger = catwrk != 1;  // a wreck not known to be harmless
    } else {
        danger = watlev == kCovers || watlev == kAwash;
    }
    // An isolated danger is marked where the water around it is safe; in
    // water already shaded unsafe it keeps its plain symbol. Where no depth
    // area is known it is marked.
    if (danger && !*dry) {
        double around = 0;
        bool known = false;
        if (s.cell) {
            known = s.cell->DepthAround(s.index, &around);
        } else {
            const GeoPoint at = s.f->points.empty() ? GeoPoint{} : s.f->points.front();
            if (const auto d = DepthAt(at)) {
                around = *d;
                known = true;
            }
        }
        if (known && around < safety) danger = false;
    }
    return danger;
}

bool FeaturePortrayer::portrayShape(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    const ClassPortrayal& row = s.row ? *s.row : PortrayalOf(f.classCode);
    // A hidden object draws nothing, its texts neither.
    if (row.rule == DrawRule::Hidden) return false;
    if (settings_.applyScamin && f.scamin > 0 && scene_.scale() > static_cast<uint32_t>(f.scamin)) return false;
    if (!onScene(s)) return false;
    const int32_t group = row.rule == DrawRule::DepthContour ? 0 : groupOf(s, row);
    if (group && !GroupShown(group)) return false;
    const size_t before = out.items().size();
    // Minor symbols of a cell shown smaller than its own scale may be thinned.
    const uint32_t compilation = s.cell ? s.cell->cell().info.compilationScale : 0;
    thinnable_ = group && compilation && scene_.scale() > compilation &&
                 CategoryOfGroup(group) == DisplayCategory::Other;
    const bool drawn = drawRule(s, row, group, obj, out);
    thinnable_ = false;
    if (drawn || row.rule == DrawRule::Generic) portrayTexts(s, obj, out);
    return drawn || out.items().size() > before;
}

bool FeaturePortrayer::drawRule(const Shape& s, const ClassPortrayal& row, int32_t group, ObjectSlot& obj,
                                DisplayItems& out) {
    const Feature& f = *s.f;
    switch (row.rule) {
        case DrawRule::DepthArea: return portrayDepthArea(s, row, obj, out);
        case DrawRule::DepthContour: return portrayContour(s, obj, out);
        case DrawRule::Soundings: return portraySoundings(s, obj, out);
        case DrawRule::Wreck:
        case DrawRule::Rock:
        case DrawRule::Obstruction: return portrayDanger(s, row, obj, out);
        case DrawRule::Buoy:
        case DrawRule::Beacon: return portrayAid(s, row, obj, out);
        case DrawRule::Light: return portrayLight(s, obj, out);
        case DrawRule::Land: {
            DisplayItem item;
            item.priority = row.priority;
            item.colour = Colour::LANDA;
            if (f.kind == GeometryKind::Area) {
                item.kind = ItemKind::Fill;
                if (!emitRings(s, item, out)) return false;
                add(out, std::move(item), obj.get(out));
            } else if (f.kind == GeometryKind::Line) {
                item.kind = ItemKind::Stroke;
                item.layer = 1;
                item.colour = Colour::CSTLN;
                item.width = 1.0f;
                if (!emitLines(s, item, out)) return false;
                add(out, std::move(item), obj.get(out));
            } else {
                item.kind = ItemKind::Symbol;
                item.symbol = SymbolKind::Islet;
                item.layer = 2;
                item.at = anchorPixel(s);
                item.size = static_cast<float>(sym(std::max(6.0, 2.0 * mm_)));
                add(out, std::move(item), obj.get(out));
            }
            return true;
        }
        case DrawRule::NoDataArea: {
            if (f.kind != GeometryKind::Area) return false;
            DisplayItem item;
            item.kind = ItemKind::Fill;
            item.priority = row.priority;
            item.colour = row.colour;
            if (!emitRings(s, item, out)) return false;
            add(out, std::move(item), obj.get(out));
            return true;
        }
        case DrawRule::Coastline: {
            // Shoreline constructions in ruins or under construction dashed.
            ClassLook look;
            look.width = static_cast<uint8_t>(f.classCode == objclass::COALNE ? 3 : 6);
            const int condition = integer(f, kCONDTN);
            if (condition == 1 || condition == 2) look.pen = Qt::DashLine;
            look.fill = f.kind == GeometryKind::Area;
            look.fillColour = Colour::LANDA;
            look.glyph = kGlyphDot;
            return portrayGeneric(s, row, look, row.colour, kGlyphDot, obj, out);
        }
        case DrawRule::Landmark: {
            const bool conspicuous = group == vg::kConspicuous;
            const Colour ink = conspicuous ? Colour::CHBLK : Colour::LANDF;
            return portrayGeneric(s, row, row.look, ink, landmarkGlyph(f, static_cast<Glyph>(row.look.glyph)), obj,
                                  out);
        }
        case DrawRule::Mooring: {
            const int category = integer(f, kCATMOR);
            if (category == 7 && f.kind == GeometryKind::Point) {
                ClassPortrayal buoy = row;
                buoy.rule = DrawRule::Buoy;
                buoy.priority = 8;
                return portrayAid(s, buoy, obj, out);
            }
            const Glyph glyph = category == 3 ? kGlyphBollard : category == 5 ? kGlyphDot : kGlyphDolphin;
            return portrayGeneric(s, row, row.look, row.colour, glyph, obj, out);
        }
        case DrawRule::Restriction: {
            // The symbol says what is restricted: entry, anchoring, fishing.
            Glyph glyph = kGlyphInformation;
            if (hasValue(f, kRESTRN, 7) || hasValue(f, kRESTRN, 8) || hasValue(f, kRESTRN, 14))
                glyph = kGlyphRestricted;
            else if (hasValue(f, kRESTRN, 1) || hasValue(f, kRESTRN, 2))
                glyph = kGlyphAnchorage;
            else if (hasValue(f, kRESTRN, 3) || hasValue(f, kRESTRN, 4))
                glyph = kGlyphFishingFacility;
            return portrayGeneric(s, row, row.look, row.colour, glyph, obj, out);
        }
        case DrawRule::Topmark: {
            if (f.kind != GeometryKind::Point) return false;
            DisplayItem item;
            item.kind = ItemKind::Symbol;
            item.symbol = SymbolKind::Glyph;
            item.shape = kGlyphTopmark;
            item.layer = 2;
            item.priority = row.priority;
            item.topmark = topmarkOfShape(integer(f, kTOPSHP));
            // Raised to the top of the buoy or beacon it stands on.
            const QPointF at = anchorPixel(s);
            const double height = sym(std::max(14.0, 5.0 * mm_));
            item.at = QPointF(at.x(), at.y() - height * 0.8);
            item.anchor = at;
            item.size = static_cast<float>(height / 5.0);
            item.bounds = around(item.at, height * 0.3);
            add(out, std::move(item), obj.get(out));
            return true;
        }
        case DrawRule::Generic: {
            int glyph = row.look.glyph;
            if (f.classCode == 64 && hasValue(f, kCATHAF, 5)) glyph = kGlyphSmallCraft;  // marina
            return portrayGeneric(s, row, row.look, row.colour, glyph, obj, out);
        }
        case DrawRule::Unknown: {
            DisplayItem item;
            item.kind = ItemKind::Symbol;
            item.layer = 2;
            item.priority = row.priority;
            item.symbol = SymbolKind::Question;
            item.colour = Colour::CHMGD;
            item.at = anchorPixel(s);
            item.size = static_cast<float>(sym(std::max(8.0, 3.0 * mm_)));
            add(out, std::move(item), obj.get(out));
            return true;
        }
        case DrawRule::Hidden: break;
    }
    return false;
}

bool FeaturePortrayer::portrayGeneric(const Shape& s, const ClassPortrayal& row, const ClassLook& look, Colour colour,
                                      int glyph, ObjectSlot& obj, DisplayItems& out) {
    const Feature& f = *s.f;
    bool drawn = false;
    // A line or an area's boundary in the class's look.
    auto lookStroke = [&] {
        DisplayItem item = strokeItem(row.priority, colour, std::max(1.0, look.width * mm_ / 10.0), look.pen);
        item.mark = look.mark;
        item.size = static_cast<float>(sym(mm_));
        return item;
    };
    auto symbolAt = [&](const QPointF& at) {
        if (glyph >= kGlyphCount) return;
        DisplayItem item;
        item.kind = ItemKind::Symbol;
        item.symbol = SymbolKind::Glyph;
        item.shape = static_cast<uint8_t>(glyph);
        item.layer = 2;
        item.priority = row.priority;
        item.colour = colour;
        item.at = at;
        item.size = static_cast<float>(sym(mm_));
        if (look.turned) {
            const double orient = number(f, kORIENT, 0.0);
            item.angle1 = static_cast<float>(std::fmod(orient - scene_.rotation().degrees() + 720.0, 360.0));
        }
        if (glyph == kGlyphDaymark) fillColours(f, &item);
        item.bounds = around(at, sym(std::max(6.0, 3.5 * mm_)));
        add(out, std::move(item), obj.get(out));
        drawn = true;
    };
    switch (f.kind) {
        case GeometryKind::Point:
            if (glyph >= kGlyphCount) {
                // Texts only.
                return false;
            }
            symbolAt(anchorPixel(s));
            return drawn;
        case GeometryKind::Line: {
            if (!look.boundary && look.mark == LineMark::None && look.pen == Qt::SolidLine && !look.fill) return false;
            DisplayItem line = lookStroke();
            if (!emitLines(s, line, out)) return false;
            add(out, std::move(line), obj.get(out));
            return true;
        }
        case GeometryKind::Area: {
            DisplayItem rings;
            if (look.fill || look.pattern != AreaPattern::None) {
                DisplayItem fill;
                fill.kind = ItemKind::Fill;
                fill.priority = row.priority;
                fill.colour = look.fill ? look.fillColour : colour;
                fill.pattern = look.fill ? AreaPattern::None : look.pattern;
                fill.size = static_cast<float>(sym(mm_));
                if (!emitRings(s, fill, out)) return false;
                rings = fill;
                add(out, std::move(fill), obj.get(out));
                drawn = true;
                if (look.fill && look.pattern != AreaPattern::None) {
                    DisplayItem pattern = rings;
                    pattern.colour = colour;
                    pattern.pattern = look.pattern;
                    add(out, std::move(pattern), obj.get(out));
                }
            }
            if (look.boundary) {
                DisplayItem edge = lookStroke();
                if (!emitRings(s, edge, out)) return drawn;
                if (rings.partCount == 0) rings = edge;
                add(out, std::move(edge), obj.get(out));
                drawn = true;
            }
            if (look.areaSymbol || (glyph < kGlyphCount && look.fill)) {
                if (rings.partCount == 0) {
                    // Only the symbol shows: the rings are still needed to place it.
                    rings.kind = ItemKind::Fill;
                    if (!emitRings(s, rings, out)) return drawn;
                }
                QPointF at;
                if (areaAnchor(s, rings, out, &at)) symbolAt(at);
            }
            return drawn;
        }
        default: return false;
    }
}

void FeaturePortrayer::portrayTexts(const Shape& s, ObjectSlot& obj, DisplayItems& out) {
    if (settings_.textFlags == 0) return;
    const Feature& f = *s.f;
    // Texts of a loose feature are made now; a prepared cell made them once.
    std::vector<PreparedCell::Text> loose;
    const PreparedCell::Text* begin = s.textsBegin;
    const PreparedCell::Text* end = s.textsEnd;
    if (!s.cell) {
        std::vector<FeatureText> texts;
        TextsOf(f, &texts);
        for (FeatureText& t : texts) loose.push_back({std::move(t), 0.0f});
        begin = loose.data();
        end = loose.data() + loose.size();
    }
    int line = 0;
    const double size = std::max(9.0, 2.5 * mm_);
    QPointF at;
    bool placed = false;
    for (const PreparedCell::Text* t = begin; t != end; ++t) {
        if ((settings_.textFlags & TextGroupBit(t->text.group)) == 0) continue;
        if (!placed) {
            at = anchorPixel(s);
            if (f.kind == GeometryKind::Area && !scene_.pixelArea().contains(at)) {
                // Inside the part of the area on the scene.
                DisplayItem rings;
                rings.kind = ItemKind::Fill;
                const size_t pointsBefore = out.points().size(), partsBefore = out.parts().size();
                const bool any = emitRings(s, rings, out);
                const bool found = any && areaAnchor(s, rings, out, &at);
                out.points().resize(pointsBefore);
                out.parts().resize(partsBefore);
                if (!found) return;
            } else if (!scene_.pixelArea().contains(at)) {
                return;
            }
            placed = true;
        }
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.layer = 3;
        item.priority = 8;
        item.colour = Colour::CHBLK;
        item.size = static_cast<float>(size);
        item.textGroup = t->text.group;
        item.importance = t->importance;
        item.align = t->text.align;
        item.anchor = at;
        item.shiftable = f.kind == GeometryKind::Area && item.align == TextAlign::Centre;
        if (t->text.group == textgroup::kLightDescription) {
            // Beside the flare, a little up.
            item.at = QPointF(at.x() + sym(3.0 * mm_), at.y() - sym(1.0 * mm_));
        } else if (item.align == TextAlign::Start) {
            // Beside the symbol, under the light description, one below the other.
            item.at = QPointF(at.x() + sym(2.5 * mm_), at.y() + size * (1.0 + line));
            ++line;
        } else {
            item.at = QPointF(at.x(), at.y() + size * line);
            ++line;
        }
        add(out, std::move(item), obj.get(out), {t->text.text, {}});
    }
}

bool FeaturePortrayer::PortrayHighlight(const Feature& f, const DrawnObject& object, DisplayItems& out) {
    const Shape s = looseShape(f);
    if (!onScene(s)) return false;
    ObjectSlot obj{object};
    DisplayItem item;
    item.priority = 9;
    item.colour = settings_.reviewEarlier && !settings_.reviewLater ? Colour::CHGRD : Colour::DNGHL;
    item.penStyle = settings_.reviewEarlier ? Qt::DashLine : Qt::SolidLine;
    if (f.kind == GeometryKind::Area || f.kind == GeometryKind::Line) {
        item.kind = ItemKind::Stroke;
        item.layer = 1;
        item.width = static_cast<float>(std::max(3.0, 0.8 * mm_));
        const bool ok = f.kind == GeometryKind::Area ? emitRings(s, item, out) : emitLines(s, item, out);
        if (!ok) return false;
        add(out, std::move(item), obj.get(out));
        return true;
    }
    item.kind = ItemKind::Symbol;
    item.symbol = SymbolKind::Circle;
    item.layer = 2;
    item.width = 3.0f;
    item.size = static_cast<float>(sym(std::max(16.0, 6.0 * mm_)));
    if (f.kind == GeometryKind::Sounding) {
        for (uint32_t k = 0; k < s.count; ++k) {
            DisplayItem ring = item;
            ring.at = pixel(s, s.points[k]);
            add(out, std::move(ring), obj.get(out));
        }
        return s.count > 0;
    }
    item.at = anchorPixel(s);
    add(out, std::move(item), obj.get(out));
    return true;
}

void FeaturePortrayer::Finish(DisplayItems& out) {
    const double size = std::max(9.0, 2.5 * mm_);
    for (const LooseLight& l : looseLights_) {
        const QString description = LightDescriptionOf(l.lights);
        if (description.isEmpty()) continue;
        DisplayItem text;
        text.kind = ItemKind::Text;
        text.layer = 3;
        text.priority = 8;
        text.align = TextAlign::Start;
        text.textGroup = textgroup::kLightDescription;
        text.colour = Colour::CHBLK;
        text.size = static_cast<float>(size);
        text.at = QPointF(l.at.x() + sym(3.0 * mm_), l.at.y() - sym(1.0 * mm_));
        text.anchor = l.at;
        add(out, std::move(text), l.object, {description, {}});
    }
    looseLights_.clear();
}

}  // namespace chartkernel
