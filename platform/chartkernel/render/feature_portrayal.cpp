#include "platform/chartkernel/render/feature_portrayal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QPolygonF>
#include <QStringList>

namespace chartkernel {

namespace {

// S-57 attribute codes read by the rules (beyond those of chart_feature.h).
constexpr uint16_t kBCNSHP = 2;
constexpr uint16_t kBOYSHP = 4;
constexpr uint16_t kCATCAM = 13;
constexpr uint16_t kCOLPAT = 76;
constexpr uint16_t kCATWRK = 71;

// WATLEV values.
constexpr int kPartlySubmerged = 1;
constexpr int kAlwaysDry = 2;
constexpr int kCovers = 4;
constexpr int kAwash = 5;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double number(const Feature& f, uint16_t code, double fallback = kNaN) {
    double v;
    return f.Number(code, &v) ? v : fallback;
}

int integer(const Feature& f, uint16_t code, int fallback = 0) {
    const AttributeValue* a = f.Find(code);
    if (!a) return fallback;
    if (a->kind == AttributeValue::Kind::List) return a->list.empty() ? fallback : a->list.front();
    double v;
    return a->AsDouble(&v) ? static_cast<int>(v) : fallback;
}

std::vector<int32_t> list(const Feature& f, uint16_t code) {
    const AttributeValue* a = f.Find(code);
    if (!a) return {};
    if (a->kind == AttributeValue::Kind::List) return a->list;
    double v;
    if (a->AsDouble(&v)) return {static_cast<int32_t>(v)};
    return {};
}

// S-57 COLOUR values to chart colours.
Colour chartColour(int s57) {
    switch (s57) {
        case 1: return Colour::CHWHT;
        case 2: return Colour::CHBLK;
        case 3: return Colour::CHRED;
        case 4: return Colour::CHGRN;
        case 5: return Colour::RESBL;
        case 6: return Colour::CHYLW;
        case 7: return Colour::CHGRD;
        case 8: return Colour::CHBRN;
        case 9: return Colour::CHYLW;
        case 10: return Colour::CHMGD;
        case 11: return Colour::CHCOR;
        case 12: return Colour::CHMGD;
        case 13: return Colour::CHMGF;
        default: return Colour::CHGRD;
    }
}

Colour lightColour(const std::vector<int32_t>& colours) {
    for (int c : colours) {
        if (c == 3) return Colour::LITRD;
        if (c == 4) return Colour::LITGN;
    }
    return Colour::LITYW;
}

QRectF around(const QPointF& p, double r) { return QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r); }

}  // namespace

Colour DepthAreaColour(double drval1, double drval2, const PortrayalSettings& s) {
    if (std::isnan(drval1)) drval1 = -1.0;
    if (std::isnan(drval2)) drval2 = drval1 + 0.01;
    if (drval1 < 0.0 && drval2 <= 0.0) return Colour::DEPIT;
    auto deeper = [&](double contour) { return drval1 >= contour && drval2 > contour; };
    if (!s.fourShades) return deeper(s.safetyContour) ? Colour::DEPDW : Colour::DEPVS;
    if (deeper(s.deepContour)) return Colour::DEPDW;
    if (deeper(s.safetyContour)) return Colour::DEPMD;
    if (deeper(s.shallowContour)) return Colour::DEPMS;
    return Colour::DEPVS;
}

void LightDescriptionParts(const Feature& light, QString* character, QString* letters, QString* period) {
    static const char* const kCharacter[] = {"",     "F",     "Fl",     "LFl",    "Q",     "VQ",    "UQ",    "Iso",
                                             "Oc",   "IQ",    "IVQ",    "IUQ",    "Mo",    "FFl",   "FlLFl", "OcFl",
                                             "FLFl", "Al.Oc", "Al.LFl", "Al.Fl",  "Al.Gr", "",      "",      "",
                                             "",     "Q+LFl", "VQ+LFl", "UQ+LFl", "Al",    "Al.FFl"};
    character->clear();
    letters->clear();
    period->clear();
    const int chr = integer(light, attr::LITCHR);
    if (chr > 0 && chr < static_cast<int>(std::size(kCharacter))) *character += QString::fromLatin1(kCharacter[chr]);
    if (const AttributeValue* g = light.Find(attr::SIGGRP); g && !g->text.empty() && g->text != "()")
        *character += QString::fromStdString(g->text.substr(0, 16));
    for (int c : list(light, attr::COLOUR)) {
        const char* l = c == 1 ? "W" : c == 3 ? "R" : c == 4 ? "G" : c == 6 ? "Y" : "";
        if (!letters->contains(QLatin1String(l))) *letters += QLatin1String(l);
    }
    double p;
    if (light.Number(attr::SIGPER, &p) && p > 0) *period = QStringLiteral(".%1s").arg(p, 0, 'g', 3);
}

QString LightDescription(const Feature& light) {
    QString character, letters, period;
    LightDescriptionParts(light, &character, &letters, &period);
    return character + letters + period;
}

// ---- Portrayer ------------------------------------------------------------

FeaturePortrayer::FeaturePortrayer(const SceneGeometry& scene, const PortrayalSettings& settings)
    : scene_(scene), settings_(settings) {}

bool FeaturePortrayer::GroupShown(int32_t group) const {
    if (static_cast<int>(CategoryOfGroup(group)) > static_cast<int>(settings_.maxCategory)) return false;
    return !settings_.groups || settings_.groups->IsOn(group);
}

void FeaturePortrayer::NoteDepths(const Feature& f) {
    double v;
    if (f.classCode == objclass::DEPCNT) {
        if (f.Number(attr::VALDCO, &v)) contours_.push_back(v);
    } else if (f.classCode == objclass::DEPARE || f.classCode == objclass::DRGARE) {
        if (f.Number(attr::DRVAL1, &v)) {
            contours_.push_back(v);
            if (f.kind == GeometryKind::Area) depthAreas_.emplace_back(&f, v);
        }
        if (f.Number(attr::DRVAL2, &v)) contours_.push_back(v);
    }
    safetyKnown_ = false;
}

namespace {

bool ringsHold(const Feature& f, const GeoPoint& p) {
    bool inside = false;
    size_t at = 0;
    auto ring = [&](size_t n) {
        if (n < 3 || at + n > f.points.size()) return;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const GeoPoint& a = f.points[at + i];
            const GeoPoint& b = f.points[at + j];
            if ((a.lat > p.lat) != (b.lat > p.lat)) {
                const double x = a.lon + static_cast<double>(static_cast<int64_t>(b.lon) - a.lon) *
                                             (static_cast<double>(p.lat) - a.lat) /
                                             (static_cast<double>(b.lat) - a.lat);
                if (p.lon < x) inside = !inside;
            }
        }
        at += n;
    };
    if (f.partSizes.empty()) ring(f.points.size());
    for (uint32_t n : f.partSizes) ring(n);
    return inside;
}

}  // namespace

std::optional<double> FeaturePortrayer::DepthAt(const GeoPoint& p) const {
    std::optional<double> depth;
    for (const auto& [area, drval1] : depthAreas_) {
        if (!cross__GeoPoint_GeoRect(p, area->bounds) || !ringsHold(*area, p)) continue;
        if (!depth || drval1 < *depth) depth = drval1;
    }
    return depth;
}

double FeaturePortrayer::SafetyContourShown() const {
    if (!safetyKnown_) {
        auto* self = const_cast<FeaturePortrayer*>(this);
        self->safetyShown_ = -1.0;
        double best = std::numeric_limits<double>::infinity();
        for (double c : contours_)
            if (c >= settings_.safetyContour && c < best) best = c;
        if (std::isfinite(best)) self->safetyShown_ = best;
        self->safetyKnown_ = true;
    }
    return safetyShown_;
}

bool FeaturePortrayer::onScene(const Feature& f) const {
    if (f.kind == GeometryKind::None) return false;
    return cross__GeoRect_GeoRect(f.bounds, scene_.geoArea());
}

// Geometry is cut to the scene with a margin before it reaches the painter:
// at large scales a cell's lines run for millions of pixels, and painting
// (dashing above all) them whole costs far more than the part on screen.
constexpr double kClipMargin = 64.0;

QPainterPath FeaturePortrayer::areaPath(const Feature& f) const {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const QRectF clip = scene_.pixelArea().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
    std::vector<QPointF> ring, scratch;
    size_t at = 0;
    auto addRing = [&](size_t n) {
        if (n == 0 || at + n > f.points.size()) return;
        ring.clear();
        for (size_t i = 0; i < n; ++i) ring.push_back(scene_.ToPixel(f.points[at + i]));
        at += n;
        ClipRing(ring, clip, scratch);
        if (ring.size() < 3) return;
        path.moveTo(ring.front());
        for (size_t i = 1; i < ring.size(); ++i) path.lineTo(ring[i]);
        path.closeSubpath();
    };
    if (f.partSizes.empty()) addRing(f.points.size());
    for (uint32_t n : f.partSizes) addRing(n);
    return path;
}

QPainterPath FeaturePortrayer::linePath(const Feature& f) const {
    QPainterPath path;
    const QRectF clip = scene_.pixelArea().adjusted(-kClipMargin, -kClipMargin, kClipMargin, kClipMargin);
    size_t at = 0;
    auto addPart = [&](size_t n) {
        if (n == 0 || at + n > f.points.size()) return;
        QPointF previous = scene_.ToPixel(f.points[at]);
        bool open = false;  // the path's current point is the end of the last visible piece
        for (size_t i = 1; i < n; ++i) {
            const QPointF next = scene_.ToPixel(f.points[at + i]);
            QPointF a = previous, b = next;
            if (ClipSegment(a, b, clip)) {
                if (!open || a != path.currentPosition()) path.moveTo(a);
                path.lineTo(b);
                open = b == next;
            } else {
                open = false;
            }
            previous = next;
        }
        at += n;
    };
    if (f.partSizes.empty()) addPart(f.points.size());
    for (uint32_t n : f.partSizes) addPart(n);
    return path;
}

GeoPoint FeaturePortrayer::anchorGeo(const Feature& f) const {
    if (f.kind == GeometryKind::Point && !f.points.empty()) return f.points.front();
    // Middle of the bounds: good enough for symbols on small areas.
    return {static_cast<int32_t>((static_cast<int64_t>(f.bounds.west) + f.bounds.east) / 2),
            static_cast<int32_t>((static_cast<int64_t>(f.bounds.south) + f.bounds.north) / 2)};
}

QPointF FeaturePortrayer::anchor(const Feature& f) const { return scene_.ToPixel(anchorGeo(f)); }

void FeaturePortrayer::add(DisplayItems& out, DisplayItem item, uint32_t objectIndex) const {
    item.object = objectIndex;
    item.clip = clip_;
    if (item.bounds.isNull()) {
        item.bounds = item.kind == ItemKind::Fill || item.kind == ItemKind::Stroke
                          ? item.path.boundingRect().adjusted(-item.width, -item.width, item.width, item.width)
                          : around(item.at, std::max(4.0f, item.size));
    }
    out.Add(std::move(item));
}

bool FeaturePortrayer::Portray(const Feature& f, const DrawnObject& object, DisplayItems& out) {
    const size_t before = out.objects().size();
    const bool drawn = portrayFeature(f, object, out);
    const bool texts = settings_.textFlags != 0 && portrayTexts(f, object, before, out);
    return drawn || texts;
}

namespace {

enum class TextForm : uint8_t { Plain, Height, Seabed, Speed, Variation, Swept };

// Texts of other text groups than buoy names and light descriptions: which
// class shows which attribute in which group.
struct TextRule {
    uint16_t classCode;
    uint32_t group;  // text-group bit
    uint16_t attribute;
    TextForm form;
};
constexpr uint16_t kELEVAT = 90, kNATSUR = 113, kCURVEL = 84, kVALMAG = 176;
constexpr TextRule kTextRules[] = {
    {10, 0x400, attr::OBJNAM, TextForm::Plain},   // BERTHS: berth number
    {13, 0x80, attr::OBJNAM, TextForm::Plain},    // BUAARE
    {36, 0x800, kCURVEL, TextForm::Speed},        // CURENT
    {71, 0x80, attr::OBJNAM, TextForm::Plain},    // LNDARE
    {71, 0x200, kELEVAT, TextForm::Height},       // LNDARE (islet)
    {72, 0x200, kELEVAT, TextForm::Height},       // LNDELV
    {73, 0x80, attr::OBJNAM, TextForm::Plain},    // LNDRGN
    {74, 0x200, 95, TextForm::Height},            // LNDMRK: HEIGHT
    {81, 0x100, kVALMAG, TextForm::Variation},    // MAGVAR
    {119, 0x80, attr::OBJNAM, TextForm::Plain},   // SEAARE
    {121, 0x40, kNATSUR, TextForm::Seabed},       // SBDARE
    {134, 0x100, attr::DRVAL1, TextForm::Swept},  // SWPARE
    {160, 0x800, kCURVEL, TextForm::Speed},       // TS_FEB
};

// Chart abbreviations of the nature of the seabed (NATSUR values).
QString SeabedText(const AttributeValue& v) {
    static const char* const kNames[] = {"", "M",  "Cy", "Si", "S",  "St", "G", "P",  "Cb", "R",
                                         "", "Lv", "",   "",   "Co", "",   "",  "Sh", "Bo"};
    QStringList parts;
    for (int32_t n : v.list)
        if (n > 0 && n < static_cast<int32_t>(std::size(kNames)) && *kNames[n]) parts << QString::fromLatin1(kNames[n]);
    return parts.join(QLatin1Char('.'));
}

QString TextOf(const Feature& f, const TextRule& rule) {
    const AttributeValue* v = f.Find(rule.attribute);
    if (!v) return {};
    double x = 0;
    switch (rule.form) {
        case TextForm::Plain: return QString::fromStdString(v->text.substr(0, 40));
        case TextForm::Seabed: return SeabedText(*v);
        case TextForm::Height:
            return v->AsDouble(&x) && std::isfinite(x) ? QStringLiteral("(%1)").arg(x, 0, 'g', 4) : QString();
        case TextForm::Speed:
            return v->AsDouble(&x) && std::isfinite(x) && x >= 0 ? QStringLiteral("%1 kn").arg(x, 0, 'f', 1)
                                                                 : QString();
        case TextForm::Variation:
            if (!v->AsDouble(&x) || !std::isfinite(x) || std::fabs(x) > 180) return {};
            return QStringLiteral("Var %1\u00B0%2")
                .arg(std::fabs(x), 0, 'f', 1)
                .arg(x < 0 ? QLatin1Char('W') : QLatin1Char('E'));
        case TextForm::Swept:
            return v->AsDouble(&x) && std::isfinite(x) ? QStringLiteral("swept %1 m").arg(x, 0, 'g', 4) : QString();
    }
    return {};
}

}  // namespace

bool FeaturePortrayer::portrayTexts(const Feature& f, const DrawnObject& object, size_t objectsBefore,
                                    DisplayItems& out) {
    const double mm = scene_.pixelsPerMm();
    std::vector<DisplayItem> texts;
    for (const TextRule& rule : kTextRules) {
        if (rule.classCode != f.classCode || (settings_.textFlags & rule.group) == 0) continue;
        if (f.kind == GeometryKind::None || f.kind == GeometryKind::Sounding) continue;
        if (settings_.applyScamin && f.scamin > 0 && scene_.scale() > static_cast<uint32_t>(f.scamin)) continue;
        const QString text = TextOf(f, rule);
        if (text.isEmpty()) continue;
        const QPointF at = anchor(f);
        if (!scene_.pixelArea().contains(at)) continue;
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.layer = 3;
        item.priority = 8;
        item.colour = Colour::CHBLK;
        item.size = static_cast<float>(std::max(9.0, 2.5 * mm));
        // Point objects: beside the symbol, below a name; areas: centred.
        item.shape = f.kind == GeometryKind::Point ? 1 : 0;
        item.at = f.kind == GeometryKind::Point
                      ? QPointF(at.x() + 2.0 * mm, at.y() + item.size * (1 + texts.size()))
                      : QPointF(at.x(), at.y() + item.size * static_cast<double>(texts.size()));
        item.text = text;
        const double w = item.size * text.size() * 0.6;
        item.bounds = item.shape == 1 ? QRectF(item.at.x(), item.at.y() - item.size, w, item.size)
                                      : QRectF(item.at.x() - w / 2, item.at.y() - item.size / 2, w, item.size);
        texts.push_back(std::move(item));
    }
    if (texts.empty()) return false;
    const uint32_t obj =
        out.objects().size() > objectsBefore ? static_cast<uint32_t>(objectsBefore) : out.AddObject(object);
    for (DisplayItem& t : texts) add(out, std::move(t), obj);
    return true;
}

bool FeaturePortrayer::portrayFeature(const Feature& f, const DrawnObject& object, DisplayItems& out) {
    const ClassPortrayal& row = PortrayalOf(f.classCode);
    if (row.rule == DrawRule::Hidden) return false;
    if (settings_.applyScamin && f.scamin > 0 && scene_.scale() > static_cast<uint32_t>(f.scamin)) return false;
    if (!onScene(f)) return false;

    // Rules that choose their viewing group by condition test it themselves.
    switch (row.rule) {
        case DrawRule::DepthContour:
        case DrawRule::Wreck:
        case DrawRule::Rock:
        case DrawRule::Obstruction: break;
        default:
            if (!GroupShown(row.viewingGroup)) return false;
    }

    const uint32_t obj = out.AddObject(object);
    const double mm = scene_.pixelsPerMm();
    DisplayItem item;
    item.priority = row.priority;
    item.colour = row.colour;

    switch (row.rule) {
        case DrawRule::DepthArea: return portrayDepthArea(f, obj, out);
        case DrawRule::DepthContour: return portrayContour(f, obj, out);
        case DrawRule::Soundings: return portraySoundings(f, obj, out);
        case DrawRule::Wreck:
        case DrawRule::Rock:
        case DrawRule::Obstruction: return portrayDanger(f, row, obj, out);
        case DrawRule::Buoy:
        case DrawRule::Beacon: return portrayAid(f, row, obj, out);
        case DrawRule::Light: return portrayLight(f, obj, out);
        case DrawRule::Land:
            if (f.kind == GeometryKind::Area) {
                item.kind = ItemKind::Fill;
                item.path = areaPath(f);
                add(out, std::move(item), obj);
            } else if (f.kind == GeometryKind::Line) {
                item.kind = ItemKind::Stroke;
                item.layer = 1;
                item.colour = Colour::CSTLN;
                item.width = 1.0f;
                item.path = linePath(f);
                add(out, std::move(item), obj);
            } else {
                item.kind = ItemKind::Symbol;
                item.symbol = SymbolKind::Islet;
                item.layer = 2;
                item.at = anchor(f);
                item.size = static_cast<float>(std::max(6.0, 2.0 * mm));
                add(out, std::move(item), obj);
            }
            return true;
        case DrawRule::NoDataArea:
            if (f.kind != GeometryKind::Area) return false;
            item.kind = ItemKind::Fill;
            item.path = areaPath(f);
            add(out, std::move(item), obj);
            return true;
        case DrawRule::AreaFilled:
            if (f.kind == GeometryKind::Area) {
                DisplayItem fill = item;
                fill.kind = ItemKind::Fill;
                fill.path = areaPath(f);
                add(out, std::move(fill), obj);
                item.colour = Colour::CHGRD;
            }
            [[fallthrough]];
        case DrawRule::AreaPlain:
        case DrawRule::AreaDashed:
        case DrawRule::Coastline:
        case DrawRule::Line:
        case DrawRule::LineDashed: {
            if (f.kind == GeometryKind::Point) {
                item.kind = ItemKind::Symbol;
                item.symbol = SymbolKind::Circle;
                item.layer = 2;
                item.at = anchor(f);
                item.size = static_cast<float>(std::max(6.0, 2.0 * mm));
                add(out, std::move(item), obj);
                return true;
            }
            item.kind = ItemKind::Stroke;
            item.layer = 1;
            item.path = f.kind == GeometryKind::Area ? areaPath(f) : linePath(f);
            const bool dashed = row.rule == DrawRule::AreaDashed || row.rule == DrawRule::LineDashed;
            item.penStyle = dashed ? Qt::DashLine : Qt::SolidLine;
            item.width =
                row.rule == DrawRule::Coastline ? static_cast<float>(std::max(1.5, 0.4 * mm)) : (dashed ? 1.2f : 1.0f);
            add(out, std::move(item), obj);
            return true;
        }
        case DrawRule::Landmark:
        case DrawRule::PointGeneric:
        case DrawRule::Unknown:
            item.kind = ItemKind::Symbol;
            item.layer = 2;
            item.symbol = row.rule == DrawRule::Landmark  ? SymbolKind::Landmark
                          : row.rule == DrawRule::Unknown ? SymbolKind::Question
                                                          : SymbolKind::Circle;
            item.at = anchor(f);
            item.size = static_cast<float>(std::max(8.0, 3.0 * mm));
            add(out, std::move(item), obj);
            return true;
        case DrawRule::Hidden: break;
    }
    return false;
}

bool FeaturePortrayer::PortrayHighlight(const Feature& f, const DrawnObject& object, DisplayItems& out) {
    if (!onScene(f)) return false;
    const uint32_t obj = out.AddObject(object);
    const double mm = scene_.pixelsPerMm();
    DisplayItem item;
    item.priority = 9;
    item.colour = settings_.reviewEarlier && !settings_.reviewLater ? Colour::CHGRD : Colour::DNGHL;
    item.penStyle = settings_.reviewEarlier ? Qt::DashLine : Qt::SolidLine;
    if (f.kind == GeometryKind::Area || f.kind == GeometryKind::Line) {
        item.kind = ItemKind::Stroke;
        item.layer = 1;
        item.width = static_cast<float>(std::max(3.0, 0.8 * mm));
        item.path = f.kind == GeometryKind::Area ? areaPath(f) : linePath(f);
        add(out, std::move(item), obj);
        return true;
    }
    item.kind = ItemKind::Symbol;
    item.symbol = SymbolKind::Circle;
    item.layer = 2;
    item.width = 3.0f;
    item.size = static_cast<float>(std::max(16.0, 6.0 * mm));
    if (f.kind == GeometryKind::Sounding) {
        for (const SoundingPoint& s : f.soundings) {
            DisplayItem ring = item;
            ring.at = scene_.ToPixel(s.position);
            add(out, std::move(ring), obj);
        }
        return !f.soundings.empty();
    }
    item.at = anchor(f);
    add(out, std::move(item), obj);
    return true;
}

void FeaturePortrayer::Finish(DisplayItems& out) {
    const double mm = scene_.pixelsPerMm();
    for (const LightText& t : lightTexts_) {
        // Colour letters in the chart's usual order.
        QString letters;
        for (QChar l : QStringLiteral("WRGY"))
            if (t.letters.contains(l)) letters += l;
        const QString description = t.character + letters + t.period;
        if (description.isEmpty()) continue;
        DisplayItem text;
        text.kind = ItemKind::Text;
        text.layer = 3;
        text.priority = 8;
        text.shape = 1;  // starts at the point
        text.colour = Colour::CHBLK;
        text.size = static_cast<float>(std::max(9.0, 2.5 * mm));
        text.at = QPointF(t.at.x() + 3.0 * mm, t.at.y() - 1.0 * mm);
        text.text = description;
        text.bounds = QRectF(text.at.x(), text.at.y() - text.size, text.size * description.size() * 0.6, text.size);
        add(out, std::move(text), t.object);
    }
    lightTexts_.clear();
}

bool FeaturePortrayer::portrayDepthArea(const Feature& f, uint32_t obj, DisplayItems& out) {
    if (f.kind != GeometryKind::Area) return false;
    DisplayItem item;
    item.kind = ItemKind::Fill;
    item.priority = 1;
    item.colour = DepthAreaColour(number(f, attr::DRVAL1), number(f, attr::DRVAL2), settings_);
    item.path = areaPath(f);
    const bool unsafe = item.colour == Colour::DEPVS || item.colour == Colour::DEPMS || item.colour == Colour::DEPIT;
    if (settings_.shallowPattern && unsafe) {
        DisplayItem hatch = item;
        hatch.colour = Colour::CHGRD;
        hatch.brush = Qt::DiagCrossPattern;
        add(out, std::move(item), obj);
        add(out, std::move(hatch), obj);
        return true;
    }
    add(out, std::move(item), obj);
    return true;
}

bool FeaturePortrayer::portrayContour(const Feature& f, uint32_t obj, DisplayItems& out) {
    if (f.kind != GeometryKind::Line) return false;
    constexpr int32_t kSafetyContourLabel = 33021, kOtherContourLabel = 33022;
    double v = std::numeric_limits<double>::quiet_NaN();
    const bool isSafety =
        f.Number(attr::VALDCO, &v) && SafetyContourShown() >= 0 && std::fabs(v - SafetyContourShown()) < 1e-6;
    if (!GroupShown(isSafety ? vg::kSafetyContour : vg::kOtherContours)) return false;
    DisplayItem item;
    item.kind = ItemKind::Stroke;
    item.layer = 1;
    item.priority = isSafety ? 6 : 5;
    item.colour = isSafety ? Colour::DEPSC : Colour::DEPCN;
    item.width = isSafety ? static_cast<float>(std::max(2.5, 0.6 * scene_.pixelsPerMm())) : 1.0f;
    item.path = linePath(f);
    // The depth of the contour halfway along its part on the scene.
    const bool labelled =
        !std::isnan(v) && GroupShown(isSafety ? kSafetyContourLabel : kOtherContourLabel) && !item.path.isEmpty();
    const QPointF mid = labelled ? item.path.pointAtPercent(0.5) : QPointF();
    const Colour colour = item.colour;
    add(out, std::move(item), obj);
    if (labelled && scene_.pixelArea().contains(mid)) {
        DisplayItem label;
        label.kind = ItemKind::Text;
        label.layer = 3;
        label.priority = 6;
        label.colour = colour;
        label.size = static_cast<float>(std::max(9.0, 2.2 * scene_.pixelsPerMm()));
        label.at = mid;
        label.text = QString::number(v, 'g', 4);
        label.bounds = around(mid, label.size * 0.8);
        add(out, std::move(label), obj);
    }
    return true;
}

bool FeaturePortrayer::portraySoundings(const Feature& f, uint32_t obj, DisplayItems& out) {
    if (!GroupShown(PortrayalOf(objclass::SOUNDG).viewingGroup)) return false;
    const float size = static_cast<float>(std::max(10.0, 2.8 * scene_.pixelsPerMm()));
    const QRectF area = scene_.pixelArea().adjusted(-size, -size, size, size);
    bool any = false;
    for (const SoundingPoint& s : f.soundings) {
        if (!std::isfinite(s.depth) || std::fabs(s.depth) > 12000.0) continue;
        const QPointF at = scene_.ToPixel(s.position);
        if (!area.contains(at)) continue;
        DisplayItem item;
        item.kind = ItemKind::Text;
        item.priority = 6;
        item.layer = 3;
        item.at = at;
        item.size = size;
        const bool shallow = s.depth <= settings_.safetyDepth;
        item.colour = shallow ? Colour::SNDG2 : Colour::SNDG1;
        item.bold = shallow;
        const double depth = std::fabs(s.depth);
        // Below 31 m the tenths follow in a small figure.
        if (depth < 31.0) {
            const long tenths = std::lround(depth * 10.0);
            item.text = QString::number(tenths / 10);
            if (tenths % 10) item.small = QString::number(tenths % 10);
        } else {
            item.text = QString::number(std::lround(std::floor(depth)));
        }
        if (s.depth < 0) item.text.prepend(QLatin1Char('-'));
        item.bounds = around(at, size * 0.8);
        add(out, std::move(item), obj);
        any = true;
    }
    return any;
}

bool FeaturePortrayer::portrayDanger(const Feature& f, const ClassPortrayal& row, uint32_t obj, DisplayItems& out) {
    const double valsou = number(f, attr::VALSOU);
    const int watlev = integer(f, attr::WATLEV);
    const int catwrk = integer(f, kCATWRK);
    const double safety = settings_.safetyContour;
    const bool dry = watlev == kPartlySubmerged || watlev == kAlwaysDry ||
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
    if (danger && !dry) {
        const std::optional<double> around = DepthAt(anchorGeo(f));
        if (around && *around < safety) danger = false;
    }
    int32_t group;
    if (dry)
        group = vg::kAlwaysDryDanger;
    else if (danger)
        group = vg::kIsolatedDanger;
    else
        group = std::isnan(valsou) ? vg::kNonDanger : vg::kNonDangerWithSounding;
    if (!GroupShown(group)) return false;

    const double mm = scene_.pixelsPerMm();
    if (f.kind == GeometryKind::Area || f.kind == GeometryKind::Line) {
        DisplayItem edge;
        edge.kind = ItemKind::Stroke;
        edge.layer = 1;
        edge.priority = row.priority;
        edge.colour = danger ? Colour::ISDNG : Colour::CHBLK;
        edge.penStyle = Qt::DotLine;
        edge.width = 1.5f;
        edge.path = f.kind == GeometryKind::Area ? areaPath(f) : linePath(f);
        add(out, std::move(edge), obj);
        if (!danger) return true;
    }
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = danger ? 8 : row.priority;
    item.colour = Colour::CHBLK;
    item.at = anchor(f);
    item.size = static_cast<float>(std::max(10.0, 4.0 * mm));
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
    add(out, std::move(item), obj);
    return true;
}

bool FeaturePortrayer::portrayAid(const Feature& f, const ClassPortrayal& row, uint32_t obj, DisplayItems& out) {
    const double mm = scene_.pixelsPerMm();
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = row.priority;
    item.symbol = row.rule == DrawRule::Buoy ? SymbolKind::Buoy : SymbolKind::Beacon;
    item.shape = static_cast<uint8_t>(std::clamp(integer(f, row.rule == DrawRule::Buoy ? kBOYSHP : kBCNSHP), 0, 255));
    const std::vector<int32_t> colours = list(f, attr::COLOUR);
    for (int c : colours) {
        if (item.colourCount >= item.colours.size()) break;
        item.colours[item.colourCount++] = chartColour(c);
    }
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
    item.at = anchor(f);
    item.size = static_cast<float>(std::max(14.0, 5.0 * mm));
    const QPointF at = item.at;
    const float size = item.size;
    add(out, std::move(item), obj);
    if ((settings_.textFlags & 0x4) != 0) {
        if (const AttributeValue* name = f.Find(attr::OBJNAM); name && !name->text.empty()) {
            DisplayItem text;
            text.kind = ItemKind::Text;
            text.layer = 3;
            text.priority = 8;
            text.shape = 1;  // starts at the point
            text.colour = Colour::CHBLK;
            text.size = static_cast<float>(std::max(9.0, 2.5 * mm));
            text.at = QPointF(at.x() + size * 0.5, at.y() + text.size);
            // Names stay on one short line however long the cell's text.
            text.text = QString::fromStdString(name->text.substr(0, 40));
            text.bounds = QRectF(text.at.x(), text.at.y() - text.size, text.size * text.text.size() * 0.6, text.size);
            add(out, std::move(text), obj);
        }
    }
    return true;
}

bool FeaturePortrayer::portrayLight(const Feature& f, uint32_t obj, DisplayItems& out) {
    const double mm = scene_.pixelsPerMm();
    const Colour colour = lightColour(list(f, attr::COLOUR));
    const QPointF at = anchor(f);
    double s1, s2;
    DisplayItem item;
    item.kind = ItemKind::Symbol;
    item.layer = 2;
    item.priority = 8;
    item.colour = colour;
    item.at = at;
    if (f.Number(attr::SECTR1, &s1) && f.Number(attr::SECTR2, &s2)) {
        // Sector limits are bearings from seaward; the legs run the other way.
        const double rot = scene_.rotation().degrees();
        item.symbol = SymbolKind::LightSector;
        item.angle1 = static_cast<float>(std::fmod(s1 + 180.0 - rot + 720.0, 360.0));
        item.angle2 = static_cast<float>(std::fmod(s2 + 180.0 - rot + 720.0, 360.0));
        item.size = static_cast<float>(std::max(40.0, 18.0 * mm));
        item.width = static_cast<float>(std::max(3.0, 1.0 * mm));
        item.bounds = around(at, item.size * 1.3);
    } else {
        item.symbol = SymbolKind::LightFlare;
        item.size = static_cast<float>(std::max(12.0, 5.0 * mm));
    }
    add(out, std::move(item), obj);
    if ((settings_.textFlags & 0x10) != 0) {
        QString character, letters, period;
        LightDescriptionParts(f, &character, &letters, &period);
        auto same = std::find_if(lightTexts_.begin(), lightTexts_.end(), [&](const LightText& t) {
            return std::fabs(t.at.x() - at.x()) < 1.0 && std::fabs(t.at.y() - at.y()) < 1.0;
        });
        if (same == lightTexts_.end()) {
            lightTexts_.push_back({at, obj, character, letters, period});
        } else {
            for (QChar l : letters)
                if (!same->letters.contains(l)) same->letters += l;
            if (same->character.isEmpty()) same->character = character;
            if (same->period.isEmpty()) same->period = period;
        }
    }
    return true;
}

}  // namespace chartkernel
