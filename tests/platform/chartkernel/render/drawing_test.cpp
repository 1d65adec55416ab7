#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "harbour_fixture.h"
#include "platform/chartkernel/render/light_text.h"
#include "platform/chartkernel/render/feature_portrayal.h"

namespace chartkernel {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

TGeoProjectionInit harbourView(uint32_t scale = 30000) {
    TGeoProjectionInit init;
    init.scale = scale;
    init.centreLon = deg2nrm(10.668);
    init.centreLat = deg2nrm(58.91);
    init.pixelsPerMetreX = 3780;
    init.pixelsPerMetreY = 3780;
    return init;
}

PortrayalSettings harbourSettings() {
    PortrayalSettings s;
    s.shallowContour = 2.0;
    s.safetyContour = 8.0;  // no 8 m contour: the 10 m contour is shown as the safety contour
    s.deepContour = 20.0;
    s.safetyDepth = 8.0;
    s.textFlags = 0x4 | 0x10;
    return s;
}

struct Rendered {
    QImage image;
    DisplayItems items;
};

Rendered render(const CellData& cell, ColourScheme scheme, const PortrayalSettings& settings,
                const TGeoProjectionInit& init, double rotation = 0.0) {
    Rendered r;
    r.image = QImage(kWidth, kHeight, QImage::Format_RGB32);
    // The view's ground under the chart: its fill colour of the scheme.
    r.image.fill(scheme == ColourScheme::Night ? QColor(0, 0, 0) : QColor(0xAB, 0xC0, 0xB1));
    const SceneGeometry scene(init, rotation, CentredDeviceTransform(kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    FeaturePortrayer portrayer(scene, settings);
    for (const Feature& f : cell.features) portrayer.NoteDepths(f);
    for (const Feature& f : cell.features) portrayer.Portray(f, {f.guid, cell.info.id, f.classCode, 0}, r.items);
    portrayer.Finish(r.items);
    QPainter p(&r.image);
    r.items.Paint(p, scheme);
    return r;
}

QPoint pixelOf(double lon, double lat, const TGeoProjectionInit& init, double rotation = 0.0) {
    const SceneGeometry scene(init, rotation, CentredDeviceTransform(kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    const QPointF p = scene.ToPixel({deg2nrm(lon), deg2nrm(lat)});
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

Rgb at(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

void save(const QImage& image, const char* name) {
    QDir().mkpath(QStringLiteral(PELVO_RENDER_OUTPUT_DIR));
    image.save(QStringLiteral(PELVO_RENDER_OUTPUT_DIR "/%1").arg(QLatin1String(name)));
}

// Land, shallow and deep water, the safety contour and a buoy each show in
// their colour of the scheme; the PNG of each is left for a person to see.
TEST(HarbourDrawing, DayAndNightShowLandWaterSafetyContourAndBuoyInTheirColours) {
    const CellData cell = harbour::BuildHarbourCell();
    const TGeoProjectionInit init = harbourView();
    struct Probe {
        const char* what;
        double lon, lat;
        Colour colour;
        int dy = 0;
    };
    // The can buoy's body lies above its position; probe its middle.
    const Probe probes[] = {
        {"land", 10.634, 58.910, Colour::LANDA},
        {"shallow water", 10.648, 58.910, Colour::DEPVS},
        {"water between shallow contour and safety contour", 10.662, 58.912, Colour::DEPVS},
        {"deep water", 10.700, 58.910, Colour::DEPDW},
        {"safety contour", harbour::kContour10Lon, 58.900, Colour::DEPSC},
        {"red buoy", harbour::kRedBuoyLon, harbour::kRedBuoyLat, Colour::CHRED, -7},
    };
    for (ColourScheme scheme : {ColourScheme::DayBright, ColourScheme::Night}) {
        const Rendered r = render(cell, scheme, harbourSettings(), init);
        save(r.image, scheme == ColourScheme::Night ? "harbour_night.png" : "harbour_day.png");
        for (const Probe& probe : probes) {
            const QPoint p = pixelOf(probe.lon, probe.lat, init) + QPoint(0, probe.dy);
            EXPECT_EQ(at(r.image, p), SchemeColour(scheme, probe.colour))
                << probe.what << " in " << ColourSchemeName(static_cast<int>(scheme)).data() << " at " << p.x() << ","
                << p.y();
        }
    }
}

TEST(HarbourDrawing, FourShadesSplitTheWaterAtTheShallowSafetyAndDeepContours) {
    const CellData cell = harbour::BuildHarbourCell(2);
    PortrayalSettings s = harbourSettings();
    s.fourShades = true;
    s.shallowContour = 5.0;
    s.safetyContour = 10.0;
    s.deepContour = 20.0;
    const TGeoProjectionInit init = harbourView();
    const Rendered r = render(cell, ColourScheme::DayBright, s, init);
    EXPECT_EQ(at(r.image, pixelOf(10.648, 58.91, init)), SchemeColour(0, Colour::DEPVS));
    EXPECT_EQ(at(r.image, pixelOf(10.662, 58.91, init)), SchemeColour(0, Colour::DEPMS));
    EXPECT_EQ(at(r.image, pixelOf(10.680, 58.918, init)), SchemeColour(0, Colour::DEPMD));
    EXPECT_EQ(at(r.image, pixelOf(10.700, 58.91, init)), SchemeColour(0, Colour::DEPDW));
}

TEST(HarbourDrawing, ShallowPatternHatchesOnlyUnsafeWater) {
    const CellData cell = harbour::BuildHarbourCell(2);
    PortrayalSettings s = harbourSettings();
    s.shallowPattern = true;
    const TGeoProjectionInit init = harbourView();
    const Rendered r = render(cell, ColourScheme::DayBright, s, init);
    const Rgb hatch = SchemeColour(0, Colour::CHGRD);
    auto hatchedShare = [&](double lon) {
        const QPoint c = pixelOf(lon, 58.912, init);
        int hits = 0;
        for (int dx = -10; dx < 10; ++dx)
            for (int dy = -10; dy < 10; ++dy) hits += at(r.image, c + QPoint(dx, dy)) == hatch;
        return hits;
    };
    EXPECT_GT(hatchedShare(10.662), 10);  // 5-10 m, shallower than the 10 m contour shown
    EXPECT_EQ(hatchedShare(10.700), 0);   // deep water
}

TEST(SceneMapping, DeviceOriginIsTheClientCentreWithYUp) {
    // A 101-pixel wide client area has its centre at x = 50 (arithmetic shift).
    const QTransform t = CentredDeviceTransform(101, 51);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(50, 25));
    EXPECT_EQ(t.map(QPointF(10, 5)), QPointF(60, 20));
    EXPECT_EQ(t.map(QPointF(-50, -25)), QPointF(0, 50));
}

TEST(HarbourDrawing, HitTestFindsLinesOnlyNearTheLine) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const TGeoProjectionInit init = harbourView();
    const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), init);
    const QPoint onContour = pixelOf(harbour::kContour10Lon, 58.915, init);
    auto classesAt = [&](QPoint p) {
        std::vector<uint16_t> codes;
        for (const DrawnObject& o : r.items.HitTest(QPointF(p) + QPointF(0.5, 0.5), 2.0)) codes.push_back(o.classCode);
        return codes;
    };
    const auto on = classesAt(onContour);
    EXPECT_NE(std::find(on.begin(), on.end(), objclass::DEPCNT), on.end());
    const auto off = classesAt(onContour + QPoint(15, 0));
    EXPECT_EQ(std::find(off.begin(), off.end(), objclass::DEPCNT), off.end());
    EXPECT_NE(std::find(off.begin(), off.end(), objclass::DEPARE), off.end());
}

TEST(HarbourDrawing, DepthAreaShadingFollowsTheSeabedRule) {
    PortrayalSettings two;
    two.safetyContour = 10.0;
    EXPECT_EQ(DepthAreaColour(-2.0, 0.0, two), Colour::DEPIT);
    EXPECT_EQ(DepthAreaColour(5.0, 10.0, two), Colour::DEPVS);
    EXPECT_EQ(DepthAreaColour(10.0, 20.0, two), Colour::DEPDW);
    EXPECT_EQ(DepthAreaColour(std::nan(""), std::nan(""), two), Colour::DEPIT);
    PortrayalSettings four = two;
    four.fourShades = true;
    four.shallowContour = 2.0;
    four.deepContour = 30.0;
    EXPECT_EQ(DepthAreaColour(0.0, 2.0, four), Colour::DEPVS);
    EXPECT_EQ(DepthAreaColour(2.0, 5.0, four), Colour::DEPMS);
    EXPECT_EQ(DepthAreaColour(10.0, 20.0, four), Colour::DEPMD);
    EXPECT_EQ(DepthAreaColour(30.0, 50.0, four), Colour::DEPDW);
}

TEST(HarbourDrawing, SafetyContourShownIsTheNextDeeperContourAvailable) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const SceneGeometry scene(harbourView(), 0.0, CentredDeviceTransform(kWidth, kHeight),
                              QRectF(0, 0, kWidth, kHeight));
    for (auto [asked, shown] : {std::pair{8.0, 10.0}, {10.0, 10.0}, {10.5, 20.0}, {0.0, 0.0}, {60.0, -1.0}}) {
        PortrayalSettings s;
        s.safetyContour = asked;
        FeaturePortrayer portrayer(scene, s);
        for (const Feature& f : cell.features) portrayer.NoteDepths(f);
        EXPECT_DOUBLE_EQ(portrayer.SafetyContourShown(), shown) << asked;
    }
}

TEST(HarbourDrawing, ViewingGroupsCategoryAndScaminDecideWhatIsDrawn) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const TGeoProjectionInit init = harbourView();
    const QPoint buoy = pixelOf(harbour::kRedBuoyLon, harbour::kRedBuoyLat, init) + QPoint(0, -7);
    const Rgb red = SchemeColour(0, Colour::CHRED);

    ViewingGroupSet groups;
    groups.Switch(false, 27010, ViewingGroupSet::kSingle);
    PortrayalSettings s = harbourSettings();
    s.groups = &groups;
    EXPECT_NE(at(render(cell, ColourScheme::DayBright, s, init).image, buoy), red);

    s = harbourSettings();
    s.maxCategory = DisplayCategory::Base;  // buoys are standard display
    EXPECT_NE(at(render(cell, ColourScheme::DayBright, s, init).image, buoy), red);

    CellData scaled = cell;
    for (Feature& f : scaled.features)
        if (f.classCode == objclass::BOYLAT) f.scamin = 25000;  // not at 1:30000
    EXPECT_NE(at(render(scaled, ColourScheme::DayBright, harbourSettings(), init).image, buoy), red);
    s = harbourSettings();
    s.applyScamin = false;
    EXPECT_EQ(at(render(scaled, ColourScheme::DayBright, s, init).image, buoy), red);
}

TEST(HarbourDrawing, DangersChooseTheirSymbolByTheSafetyContour) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const TGeoProjectionInit init = harbourView();
    // The 3.2 m wreck in deep water is a danger at a safety contour of 8 m:
    // the magenta isolated-danger ring goes round it.
    const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), init);
    const SceneGeometry scene(init, 0.0, CentredDeviceTransform(kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    const QPointF wreck = scene.ToPixel({deg2nrm(harbour::kWreckLon), deg2nrm(harbour::kWreckLat)});
    const auto hits = r.items.HitTest(wreck, 2.0);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().classCode, objclass::WRECKS);
    bool ring = false;
    for (int dx = -12; dx <= 12 && !ring; ++dx)
        ring = at(r.image, QPoint(static_cast<int>(wreck.x()) + dx, static_cast<int>(wreck.y()))) ==
               SchemeColour(0, Colour::ISDNG);
    EXPECT_TRUE(ring);
    // With a 3 m safety contour it is not: no magenta near it.
    PortrayalSettings shallow = harbourSettings();
    shallow.safetyContour = 3.0;
    const Rendered r2 = render(cell, ColourScheme::DayBright, shallow, init);
    for (int dx = -12; dx <= 12; ++dx)
        EXPECT_NE(at(r2.image, QPoint(static_cast<int>(wreck.x()) + dx, static_cast<int>(wreck.y()))),
                  SchemeColour(0, Colour::ISDNG));
}

TEST(HarbourDrawing, DangerInWaterAlreadyUnsafeKeepsItsPlainSymbol) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const TGeoProjectionInit init = harbourView();
    const SceneGeometry scene(init, 0.0, CentredDeviceTransform(kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    FeaturePortrayer portrayer(scene, harbourSettings());
    for (const Feature& f : cell.features) portrayer.NoteDepths(f);
    EXPECT_EQ(portrayer.DepthAt({deg2nrm(harbour::kRockLon), deg2nrm(harbour::kRockLat)}), 0.0);
    EXPECT_EQ(portrayer.DepthAt({deg2nrm(harbour::kWreckLon), deg2nrm(harbour::kWreckLat)}), 20.0);
    EXPECT_FALSE(portrayer.DepthAt({deg2nrm(10.80), deg2nrm(58.91)}).has_value());
    DisplayItems items;
    for (const Feature& f : cell.features) portrayer.Portray(f, {f.guid, cell.info.id, f.classCode, 0}, items);
    SymbolKind rock = SymbolKind::None, wreck = SymbolKind::None;
    for (const DisplayItem& item : items.items()) {
        const uint16_t code = items.ObjectOf(item.object).classCode;
        if (code == objclass::UWTROC) rock = item.symbol;
        if (code == objclass::WRECKS) wreck = item.symbol;
    }
    EXPECT_EQ(rock, SymbolKind::Rock);
    EXPECT_EQ(wreck, SymbolKind::IsolatedDanger);
}

// At the largest display scale the cell's areas reach far beyond the scene;
// what shows must still be right.
TEST(HarbourDrawing, LargestScaleStillShowsTheRightSideOfTheCoast) {
    const CellData cell = harbour::BuildHarbourCell(2);
    TGeoProjectionInit init = harbourView(25);
    init.centreLon = deg2nrm(harbour::kCoastLon);
    init.centreLat = deg2nrm(58.905);
    for (double rotation : {0.0, 45.0}) {
        const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), init, rotation);
        EXPECT_EQ(at(r.image, pixelOf(harbour::kCoastLon - 0.00005, 58.905, init, rotation)),
                  SchemeColour(0, Colour::LANDA));
        EXPECT_EQ(at(r.image, pixelOf(harbour::kCoastLon + 0.00005, 58.905, init, rotation)),
                  SchemeColour(0, Colour::DEPVS));
    }
}

TEST(HarbourDrawing, RotatedViewKeepsEveryProbeWhereTheProjectionPutsIt) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const TGeoProjectionInit init = harbourView();
    for (double rotation : {30.0, 180.0, 287.0}) {
        const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), init, rotation);
        EXPECT_EQ(at(r.image, pixelOf(10.634, 58.910, init, rotation)), SchemeColour(0, Colour::LANDA)) << rotation;
        EXPECT_EQ(at(r.image, pixelOf(10.700, 58.912, init, rotation)), SchemeColour(0, Colour::DEPDW)) << rotation;
        if (rotation == 30.0) save(r.image, "harbour_day_rotated.png");
    }
}

TEST(HarbourDrawing, CardinalBuoyCarriesItsTopmarkAndBands) {
    const CellData cell = harbour::BuildHarbourCell(2);
    const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), harbourView());
    const DisplayItem* cardinal = nullptr;
    for (const DisplayItem& item : r.items.items())
        if (r.items.ObjectOf(item.object).classCode == 14) cardinal = &item;
    ASSERT_NE(cardinal, nullptr);
    EXPECT_EQ(cardinal->topmark, kTopmarkNorth);
    EXPECT_EQ(cardinal->colourCount, 2);
    EXPECT_EQ(cardinal->colours[0], Colour::CHBLK);
    EXPECT_EQ(cardinal->colours[1], Colour::CHYLW);
    EXPECT_FALSE(cardinal->verticalBands);
    // The yellow lower band shows just above the waterline.
    const QPoint base = pixelOf(harbour::kObstructionLon, harbour::kObstructionLat - 0.006, harbourView());
    EXPECT_EQ(at(r.image, base + QPoint(0, -5)), SchemeColour(0, Colour::CHYLW));
}

TEST(HarbourDrawing, SoundingsShowTenthsBelowThirtyOneMetresAndShallowOnesStandOut) {
    CellData cell;
    Feature f;
    f.classCode = objclass::SOUNDG;
    f.kind = GeometryKind::Sounding;
    const GeoPoint c{deg2nrm(10.668), deg2nrm(58.91)};
    f.soundings = {{c, 4.5}, {{c.lon + 20000, c.lat}, 12.0}, {{c.lon - 20000, c.lat}, 45.7}};
    f.bounds = {c.lon - 20000, c.lat, c.lon + 20000, c.lat};
    cell.features.push_back(f);
    const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), harbourView());
    std::vector<const DisplayItem*> texts;
    for (const auto& item : r.items.items())
        if (item.kind == ItemKind::Text) texts.push_back(&item);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(r.items.TextOf(*texts[0]).text, QStringLiteral("4"));
    EXPECT_EQ(r.items.TextOf(*texts[0]).small, QStringLiteral("5"));
    EXPECT_EQ(texts[0]->colour, Colour::SNDG2);
    EXPECT_TRUE(texts[0]->bold);
    EXPECT_EQ(r.items.TextOf(*texts[1]).text, QStringLiteral("12"));
    EXPECT_TRUE(r.items.TextOf(*texts[1]).small.isEmpty());
    EXPECT_EQ(texts[1]->colour, Colour::SNDG1);
    EXPECT_EQ(r.items.TextOf(*texts[2]).text, QStringLiteral("45"));
}

TEST(HarbourDrawing, LightDescriptionReadsCharacterGroupColoursAndPeriod) {
    const CellData cell = harbour::BuildHarbourCell(2);
    // The three sectors of the lighthouse give one description with all colours.
    const Rendered r = render(cell, ColourScheme::DayBright, harbourSettings(), harbourView());
    std::vector<QString> descriptions;
    for (const auto& item : r.items.items())
        if (item.kind == ItemKind::Text && r.items.TextOf(item).text.startsWith(QStringLiteral("Fl")))
            descriptions.push_back(r.items.TextOf(item).text);
    ASSERT_EQ(descriptions.size(), 1u);
    EXPECT_EQ(descriptions.front(), QStringLiteral("Fl.WRG.5s"));
    for (const Feature& f : cell.features) {
        if (f.classCode != objclass::LIGHTS) continue;
        const QString d = LightDescription(f);
        EXPECT_TRUE(d.startsWith(QStringLiteral("Fl"))) << d.toStdString();
        EXPECT_TRUE(d.endsWith(QStringLiteral(".5s"))) << d.toStdString();
    }
}

// One formatter, two forms: the chart's dots where the list leaves gaps.
TEST(LightText, ChartAndListFormsDifferOnlyInTheGaps) {
    using namespace lightflag;
    constexpr double kNone = kLightValueAbsent;
    struct Case {
        int32_t character;
        const char* group;
        double period, height, range;
        uint16_t flags;
        const char* chart;
        const char* list;
    } const cases[] = {
        {2, "", 4, kNone, kNone, kGreen, "Fl.G.4s", "Fl G 4s"},
        {2, "(3)", 10, 12, 15, kWhite | kRed, "Fl(3)WR.10s12m15M", "Fl(3)WR 10s12m15M"},
        {1, "", kNone, kNone, kNone, kRed, "F.R", "F R "},
        {4, "(1)", 1, kNone, kNone, 0, "Q.1s", "Q 1s"},
        {14, "(2)(1)", 15, 20, 8, kWhite, "Fl(2)+LFl.W.15s20m8M", "Fl(2)+LFl W 15s20m8M"},
        {8, "(2)", 6, kNone, kNone, kDirectional | kYellow | kTemporary, "Dir Oc(2)Y.6s(temp)", "Dir Oc(2)Y 6s(temp)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLightText(c.character, c.group, c.period, c.height, c.range, c.flags, LightTextForm::Chart),
                  c.chart);
        EXPECT_EQ(FormatLightText(c.character, c.group, c.period, c.height, c.range, c.flags, LightTextForm::List),
                  c.list);
    }
}

// Texts of the other text groups: each group shows only its own texts.
TEST(HarbourDrawing, TextGroupsShowTheirOwnTexts) {
    auto attribute = [](uint16_t code, AttributeValue::Kind kind, const std::string& text, double real = 0,
                        std::vector<int32_t> list = {}) {
        FeatureAttribute a;
        a.code = code;
        a.value.kind = kind;
        a.value.text = text;
        a.value.real = real;
        a.value.list = std::move(list);
        return a;
    };
    using K = AttributeValue::Kind;
    auto point = [](uint16_t cls, double lon, double lat, std::vector<FeatureAttribute> attrs) {
        Feature f;
        f.classCode = cls;
        f.kind = GeometryKind::Point;
        f.points = {GeoPoint{deg2nrm(lon), deg2nrm(lat)}};
        f.bounds = GeoRect{f.points[0].lon, f.points[0].lat, f.points[0].lon, f.points[0].lat};
        f.attributes = std::move(attrs);
        return f;
    };
    CellData cell;
    cell.info.cellName = "TEXTS001";
    cell.features = {
        point(119, 10.66, 58.90, {attribute(attr::OBJNAM, K::Text, "Skagerrak")}),  // SEAARE, hidden itself
        point(121, 10.67, 58.91, {attribute(113, K::List, "4,1", 0, {4, 1})}),      // SBDARE sand, mud
        point(74, 10.65, 58.92, {attribute(95, K::Real, "14", 14)}),                // LNDMRK height
        point(36, 10.68, 58.90, {attribute(84, K::Real, "1.5", 1.5)}),              // CURENT
        point(81, 10.66, 58.92, {attribute(176, K::Real, "-2.5", -2.5)}),           // MAGVAR
        point(10, 10.67, 58.90, {attribute(attr::OBJNAM, K::Text, "7")}),           // BERTHS
        point(74, 10.69, 58.89, {}),                                                // no height: no text
    };
    struct Case {
        uint32_t flags;
        std::vector<QString> texts;
    } cases[] = {
        {0x80, {QStringLiteral("Skagerrak")}},
        {0x40, {QStringLiteral("S.M")}},
        {0x200, {QStringLiteral("(14)")}},
        {0x800, {QStringLiteral("1.5 kn")}},
        {0x100, {QStringLiteral("Var 2.5\u00B0W")}},
        {0x400, {QStringLiteral("7")}},
        {0x4 | 0x10, {}},
    };
    for (const Case& c : cases) {
        PortrayalSettings s = harbourSettings();
        s.textFlags = c.flags;
        const Rendered r = render(cell, ColourScheme::DayBright, s, harbourView());
        std::vector<QString> texts;
        for (const auto& item : r.items.items())
            if (item.kind == ItemKind::Text) texts.push_back(r.items.TextOf(item).text);
        EXPECT_EQ(texts, c.texts) << std::hex << c.flags;
        // Every text belongs to a drawn object the hit test can name.
        for (const auto& item : r.items.items()) EXPECT_TRUE(r.items.HoldsObject(item.object));
    }
}

// Depth contours carry their depth as a label, the safety contour's in its
// own colour, each under its own viewing group.
TEST(HarbourDrawing, ContourLabelsFollowTheirViewingGroups) {
    const CellData cell = harbour::BuildHarbourCell(2);
    auto labels = [&](const ViewingGroupSet* groups) {
        PortrayalSettings s = harbourSettings();
        s.groups = groups;
        const Rendered r = render(cell, ColourScheme::DayBright, s, harbourView());
        std::vector<std::pair<QString, Colour>> out;
        for (const auto& item : r.items.items())
            if (item.kind == ItemKind::Text && r.items.TextOf(item).small.isEmpty() &&
                r.items.ObjectOf(item.object).classCode == objclass::DEPCNT)
                out.push_back({r.items.TextOf(item).text, item.colour});
        std::sort(out.begin(), out.end());
        return out;
    };
    using L = std::vector<std::pair<QString, Colour>>;
    EXPECT_EQ(labels(nullptr), (L{{QStringLiteral("10"), Colour::DEPSC},
                                  {QStringLiteral("20"), Colour::DEPCN},
                                  {QStringLiteral("5"), Colour::DEPCN}}));
    ViewingGroupSet noSafetyLabel;
    noSafetyLabel.Switch(false, 33021, ViewingGroupSet::kSingle);
    EXPECT_EQ(labels(&noSafetyLabel), (L{{QStringLiteral("20"), Colour::DEPCN}, {QStringLiteral("5"), Colour::DEPCN}}));
    ViewingGroupSet noOtherLabels;
    noOtherLabels.Switch(false, 33022, ViewingGroupSet::kSingle);
    EXPECT_EQ(labels(&noOtherLabels), (L{{QStringLiteral("10"), Colour::DEPSC}}));
}

}  // namespace
}  // namespace chartkernel
