#include "manualupdate/geometry_entries.h"

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"

namespace manualupdate {
namespace {

GeoPoint Deg(double lon, double lat) { return {deg2nrm(lon), deg2nrm(lat)}; }

TEST(GeometryEntries, ChainBoundsTakeTheShorterWayRound) {
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;
        int32_t result;
        GeoRect bounds;
    } cases[] = {
        {"one point", {Deg(10, 20)}, 0, {deg2nrm(10), deg2nrm(20), deg2nrm(10), deg2nrm(20)}},
        {"one meridian", {Deg(10, 20), Deg(10, 25)}, 0, {deg2nrm(10), deg2nrm(20), deg2nrm(10), deg2nrm(25)}},
        {"across 180", {Deg(179, 1), Deg(-179, 2)}, 0, {deg2nrm(179), deg2nrm(1), deg2nrm(-179), deg2nrm(2)}},
        {"plain", {Deg(1, 1), Deg(3, 0), Deg(2, 4)}, 0, {deg2nrm(1), deg2nrm(0), deg2nrm(3), deg2nrm(4)}},
        {"round the world",
         {Deg(0, 0), Deg(120, 0), Deg(-120, 0), Deg(0, 0)},
         1,
         {static_cast<int32_t>(0x80000000), 0, static_cast<int32_t>(0x80000000), 0}},
    };
    for (const Case& c : cases) {
        GeoRect r;
        EXPECT_EQ(CalcChainBounds(c.points.data(), static_cast<uint32_t>(c.points.size()), &r), c.result) << c.what;
        EXPECT_EQ(r, c.bounds) << c.what;
    }
    GeoRect r;
    EXPECT_EQ(CalcChainBounds(nullptr, 0, &r), chartkernel::E_INVALIDARG);

    RingEntry ring;
    ring.edges.emplace_back(kAreaEdgeFlags, std::vector<GeoPoint>{Deg(0, 0), Deg(120, 0), Deg(-120, 0), Deg(0, 0)});
    ring.CalcBounds();
    EXPECT_EQ(ring.bounds.west, static_cast<int32_t>(0x80000000));
    EXPECT_EQ(ring.bounds.east, static_cast<int32_t>(0x80000000));

    RingEntry across;
    across.edges.emplace_back(kAreaEdgeFlags,
                              std::vector<GeoPoint>{Deg(178, 0), Deg(-178, 0), Deg(-178, 2), Deg(178, 2), Deg(178, 0)});
    across.CalcBounds();
    EXPECT_EQ(across.bounds, (GeoRect{deg2nrm(178), 0, deg2nrm(-178), deg2nrm(2)}));
}

TEST(GeometryEntries, RingOrientation) {
    std::vector<GeoPoint> clockwise{Deg(0, 0), Deg(1, 1), Deg(2, 0)};
    std::vector<GeoPoint> anti(clockwise.rbegin(), clockwise.rend());
    std::vector<GeoPoint> meridian{Deg(1, 0), Deg(1, 1), Deg(1, 2)};
    EXPECT_EQ(RingOrientation(clockwise.data(), 3), 1);
    EXPECT_EQ(RingOrientation(anti.data(), 3), 0);
    EXPECT_EQ(RingOrientation(meridian.data(), 3), 2);
    EXPECT_EQ(RingOrientation(clockwise.data(), 2), 2);
    // Across 180 degrees: west of the date line to east of it is eastwards.
    std::vector<GeoPoint> date{Deg(179, 0), Deg(179.5, 1), Deg(-179, 0)};
    EXPECT_EQ(RingOrientation(date.data(), 3), 1);
}

TEST(GeometryEntries, EdgesAttributesAndTypes) {
    EdgeEntry two(kLineEdgeFlags, {Deg(0, 0), Deg(1, 1)});
    EXPECT_EQ(two.InnerPointCount(), 0);
    EXPECT_TRUE(two.IsForward());
    EXPECT_FALSE(two.IsFlag8Clear());
    EdgeEntry three(kAreaEdgeFlags | kEdgeBackwards, {Deg(0, 0), Deg(1, 1), Deg(2, 0)});
    EXPECT_EQ(three.InnerPointCount(), 1);
    EXPECT_FALSE(three.IsForward());
    EXPECT_TRUE(three.IsFlag4Clear());
    EXPECT_FALSE(three.IsFlag8Clear());

    AttributeList list;
    list.Set(116, chartkernel::Variant::Text("name"));
    list.Set(116, chartkernel::Variant::I4(3));  // another type leaves it
    EXPECT_EQ(list.Find(116)->value.TextValue(), "name");
    list.Replace(116, chartkernel::Variant::I4(3));
    EXPECT_EQ(list.Find(116)->value.IntegerValue(), 3);

    FaceEntry face;
    GeoRect r{};
    EXPECT_FALSE(face.GetBounds(&r));

    MetricsEntry m(kMetricsPoint);
    m.Node()->attributes.Set(1, chartkernel::Variant::I4(1));
    m.SetType(kMetricsLine);
    EXPECT_EQ(m.Node(), nullptr);
    EXPECT_TRUE(m.Edges().empty());
    EXPECT_EQ(MetricsEntry(7).Node(), nullptr);
}

// The metrics record the kernel and the editor exchange: sizes and bytes
// of the plain cases, a round trip of every level with attributes, and
// records that are not sound refused without reading past their end.
TEST(MetricsRecord, SizesBytesAndRoundTrip) {
    MetricsEntry point(kMetricsPoint);
    EXPECT_EQ(point.Save(nullptr), 36u);  // reserved, type, id, two coordinates, no attributes
    const std::vector<uint8_t> pointBytes = point.Save();
    EXPECT_EQ(pointBytes[4], 1);
    EXPECT_EQ(MetricsEntry(kMetricsNone).Save(nullptr), 8u);
    MetricsEntry line(kMetricsLine);
    line.Edges().emplace_back(kLineEdgeFlags, std::vector<GeoPoint>{Deg(1, 1), Deg(2, 1), Deg(2, 2), Deg(1, 2), Deg(1, 1)});
    EXPECT_EQ(line.Save(nullptr), 96u);
    line.Edges().emplace_back(kLineEdgeFlags, std::vector<GeoPoint>{});  // no points: left out
    EXPECT_EQ(line.Save(nullptr), 96u);

    // An attribute text "abc" under code 7, and an empty text written without a value.
    MetricsEntry text(kMetricsPoint);
    text.Node()->attributes.Append({7, Variant::Text("abc")});
    const std::vector<uint8_t> b = text.Save();
    const std::vector<uint8_t> abc{7, 0, 0, 0, 8, 0, 3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0};
    ASSERT_EQ(b.size(), 36u + abc.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 36, b.end()), abc);
    text.Node()->attributes.Items()[0].value = Variant::Text("");
    EXPECT_EQ(text.Save(nullptr), 36u + 6u);

    // An area with a hole, attributes of several types on its edges: read back as written.
    MetricsEntry area(kMetricsArea);
    FaceEntry face;
    for (double size : {4.0, 1.0}) {
        RingEntry ring;
        ring.edges.emplace_back(kAreaEdgeFlags, std::vector<GeoPoint>{Deg(0, 0), Deg(0, size), Deg(size, size), Deg(size, 0)});
        ring.CalcBounds();
        face.rings.push_back(std::move(ring));
    }
    face.rings[0].edges[0].attributes.Append({75, Variant::Array(chartkernel::VT_UI1, {3, 1})});
    face.rings[0].edges[0].attributes.Append({179, Variant::R8(12.5)});
    face.rings[0].edges[0].attributes.Append({116, Variant::Text("Skj\xE6r")});
    face.rings[1].edges[0].attributes.Append({45001, Variant::Date(46000.25)});
    face.rings[1].edges[0].attributes.Append({36, Variant::Integer(chartkernel::VT_I2, -2)});
    area.Faces().push_back(std::move(face));
    const std::vector<uint8_t> bytes = area.Save();
    MetricsEntry read;
    std::string why;
    ASSERT_TRUE(read.Load(bytes.data(), bytes.size(), &why)) << why;
    EXPECT_EQ(read.Save(), bytes);
    ASSERT_EQ(read.Faces().size(), 1u);
    ASSERT_EQ(read.Faces()[0].rings.size(), 2u);
    const auto& attributes = read.Faces()[0].rings[0].edges[0].attributes.Items();
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].value, Variant::Array(chartkernel::VT_UI1, {3, 1}));
    EXPECT_EQ(attributes[2].value.TextValue(), "Skj\xE6r");
    EXPECT_EQ(read.Faces()[0].rings[1].edges[0].attributes.Items()[1].value.IntegerValue(), -2);

    // Not sound: refused, nothing read beyond the bytes given.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> p = bytes;
        for (int i = 0; i < 4; ++i) p[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return p;
    };
    std::vector<uint8_t> noPoints = line.Save();
    for (int i = 0; i < 4; ++i) noPoints[8 + 4 + 36 + static_cast<size_t>(i)] = 0;  // the edge's point count
    struct Bad {
        const char* what;
        std::vector<uint8_t> record;
    } bad[] = {
        {"reserved word set", patched(0, 1)},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"face count beyond the bytes", patched(8, 0x10000000)},
        {"ring count beyond the bytes", patched(8 + 4 + 16, 0xFFFFFFFF)},
        {"an edge without points", noPoints},
        {"nothing", {}},
    };
    for (const Bad& c : bad) {
        MetricsEntry m(kMetricsArea);
        EXPECT_FALSE(m.Load(c.record.data(), c.record.size(), &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(m.Faces().empty()) << c.what;
    }
}

// The attribute entries' text and checks, as the kernel takes the values.
TEST(AttributeEntries, DumpAndValidate) {
    struct Case {
        const char* what;
        AttributeEntry entry;
        std::string dump;
        int valid;
        const char* error;  // the error told, or null
    } cases[] = {
        {"short", {12, Variant::Integer(chartkernel::VT_I2, -2)}, "  Code: 12  Type: 2  Value: -2\r\n", 0, nullptr},
        {"long", {7, Variant::I4(40)}, "  Code: 7  Type: 3 Value: 40\r\n", 0, nullptr},
        {"real", {179, Variant::R8(1.5)}, "  Code: 179  Type: 5 Value: 1.500000\r\n", 0, nullptr},
        {"empty", {5, Variant()}, "  Code: 5 Value: unknown\r\n", 0, nullptr},
        {"date", {45001, Variant::Date(46000)}, "", 0, nullptr},
        {"text", {116, Variant::Text("Buoy")}, "  Code: 116  Type: 8 Value: Buoy\r\n", 0, nullptr},
        {"long text", {116, Variant::Text(std::string(129, 'x'))}, "  Code: 116  Type: 8 Value: long string\r\n", 0,
         nullptr},
        {"empty text", {116, Variant::Text("")}, "", 0, "Empty string attribute"},
        {"boolean", {3, Variant::Bool(true)}, "  Code: 3 Unknown attribute type: B\r\n", 1, "Invalid atrribute type"},
        {"list", {75, Variant::Array(chartkernel::VT_UI1, {'a', 'b'})},
         "  Code: 75  Type: 2011 Value: \r\n     0: a\r\n     1: b\r\n", 0, nullptr},
        {"array of texts", {75, Variant::Array(chartkernel::VT_BSTR, {1, 2})},
         "  Code: 75  Type: 2008 Value: incorrect array element type\r\n", 1, "Invalid safe array value"},
    };
    const GUID object = chartkernel::GuidFromBytes(reinterpret_cast<const uint8_t*>("0123456789abcdef"));
    for (const Case& c : cases) {
        std::string dump;
        EXPECT_EQ(c.entry.Dump(&dump), c.dump.size()) << c.what;
        EXPECT_EQ(dump, c.dump) << c.what;
        ErrorList errors;
        EXPECT_EQ(c.entry.Validate(&object, &errors), c.valid) << c.what;
        EXPECT_EQ(c.entry.Validate(nullptr, nullptr), c.valid) << c.what;
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].message, c.error);
        EXPECT_EQ(errors[0].source, "IntGeoObject::CAttributeEntry");
        EXPECT_EQ(errors[0].level, 1);
        EXPECT_EQ(errors[0].code, 5);
        EXPECT_TRUE(errors[0].objectId == object);
        uint8_t source[16];
        chartkernel::GuidToBytes(errors[0].sourceId, source);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(source + 8), 8), "Internal");
    }
    // Errors go to the front of the list.
    ErrorList errors;
    AttributeEntry{1, Variant::Text("")}.Validate(nullptr, &errors);
    AttributeEntry{2, Variant::Bool(false)}.Validate(nullptr, &errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.front().message, "Invalid atrribute type");
}

}  // namespace
}  // namespace manualupdate
