#include "manualupdate/metrics_record.h"

#include <gtest/gtest.h>

namespace manualupdate {
namespace {

using chartkernel::Variant;

std::vector<GeoPoint> Points(int n) {
    std::vector<GeoPoint> p;
    for (int i = 0; i < n; ++i) p.push_back({i * 1000, i * 500});
    return p;
}

TEST(MetricsRecord, LayoutSizes) {
    MetricsEntry point(kMetricsPoint);
    EXPECT_EQ(MetricsRecord(point).size(), 36u);
    MetricsEntry line(kMetricsLine);
    line.Edges().emplace_back(kLineEdgeFlags, Points(5));
    EXPECT_EQ(MetricsRecord(line).size(), 96u);
    EXPECT_EQ(MetricsRecord(MetricsEntry(kMetricsNone)).size(), 8u);
    // An edge without points is left out and not counted.
    line.Edges().emplace_back();
    EXPECT_EQ(MetricsRecord(line).size(), 96u);

    struct Case {
        const char* what;
        AttributeEntry attribute;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"text", {7, Variant::Text("abc")}, {7, 0, 0, 0, 8, 0, 3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}},
        {"empty text", {7, Variant::Text("")}, {7, 0, 0, 0, 0, 0}},
        {"I2", {1, Variant::I2(-2)}, {1, 0, 0, 0, 2, 0, 0xFE, 0xFF}},
        {"UI1", {1, Variant::Integer(chartkernel::VT_UI1, 9)}, {1, 0, 0, 0, 17, 0, 9}},
        {"list", {2, Variant::Array(chartkernel::VT_UI1, {1, 3})}, {2, 0, 0, 0, 0x11, 0x20, 2, 0, 0, 0, 1, 3}},
        {"empty array", {2, Variant::Array(chartkernel::VT_UI1, {})}, {2, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        WriteAttribute(c.attribute, &out);
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

TEST(MetricsRecord, AreasRoundTripWithHolesAndAttributes) {
    MetricsEntry area(kMetricsArea);
    for (int f = 0; f < 2; ++f) {
        FaceEntry face;
        for (int r = 0; r < 2; ++r) {
            RingEntry ring;
            ring.edges.emplace_back(kAreaEdgeFlags, Points(4 + r));
            ring.edges.back().attributes.Set(5, Variant::R8(2.5));
            ring.CalcBounds();
            face.rings.push_back(std::move(ring));
        }
        area.Faces().push_back(std::move(face));
    }
    area.Faces()[1].rings[0].edges[0].attributes.Set(6, Variant::Text("x\xE9"));
    std::vector<uint8_t> bytes = MetricsRecord(area);
    MetricsEntry back;
    size_t consumed = 0;
    ASSERT_EQ(ReadMetrics(bytes.data(), bytes.size(), &back, &consumed), chartkernel::S_OK);
    EXPECT_EQ(consumed, bytes.size());
    ASSERT_EQ(back.Faces().size(), 2u);
    ASSERT_EQ(back.Faces()[1].rings.size(), 2u);
    EXPECT_EQ(back.Faces()[1].rings[1].edges[0].points, Points(5));
    EXPECT_EQ(back.Faces()[1].rings[0].edges[0].attributes.Find(6)->value.TextValue(), "x\xE9");
    EXPECT_EQ(MetricsRecord(back), bytes);

    MetricsEntry point(kMetricsPoint);
    point.Node()->position = {-5, 7};
    point.Node()->attributes.Set(3, Variant::Date(45000.5));
    bytes = MetricsRecord(point);
    ASSERT_EQ(ReadMetrics(bytes.data(), bytes.size(), &back), chartkernel::S_OK);
    EXPECT_EQ(back.Node()->position, (GeoPoint{-5, 7}));
    EXPECT_EQ(back.Node()->attributes.Find(3)->value, Variant::Date(45000.5));
}

TEST(MetricsRecord, BadRecordsAreRefusedWithinTheirSize) {
    MetricsEntry line(kMetricsLine);
    line.Edges().emplace_back(kLineEdgeFlags, Points(3));
    std::vector<uint8_t> good = MetricsRecord(line);
    MetricsEntry out;
    // Every cut short of the whole record fails.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(ReadMetrics(good.data(), n, &out), chartkernel::E_FAIL) << n;

    std::vector<uint8_t> lying = good;
    lying[8] = 0xFF;  // the edge count far beyond the bytes
    EXPECT_EQ(ReadMetrics(lying.data(), lying.size(), &out), chartkernel::E_FAIL);
    std::vector<uint8_t> reserved = good;
    reserved[0] = 1;
    EXPECT_EQ(ReadMetrics(reserved.data(), reserved.size(), &out), chartkernel::E_FAIL);
    std::vector<uint8_t> noPoints = good;
    noPoints[12 + 36] = 0;  // point count 0
    EXPECT_EQ(ReadMetrics(noPoints.data(), noPoints.size(), &out), chartkernel::E_FAIL);
    EXPECT_EQ(out.Type(), kMetricsNone);
    EXPECT_EQ(ReadMetrics(nullptr, 0, &out), chartkernel::E_FAIL);
}

TEST(MetricsRecord, DumpAndValidate) {
    struct Case {
        AttributeEntry attribute;
        std::string dump;
        int valid;
        std::string error;
    } cases[] = {
        {{12, Variant::I2(-2)}, "  Code: 12  Type: 2  Value: -2\r\n", 0, ""},
        {{12, Variant::I4(7)}, "  Code: 12  Type: 3 Value: 7\r\n", 0, ""},
        {{12, Variant()}, "  Code: 12 Value: unknown\r\n", 0, ""},
        {{12, Variant::Text(std::string(129, 'a'))}, "  Code: 12  Type: 8 Value: long string\r\n", 0, ""},
        {{12, Variant::Text("")}, "", 0, "Empty string attribute"},
        {{12, Variant::Bool(true)}, "  Code: 12 Unknown attribute type: B\r\n", 1, "Invalid atrribute type"},
        {{12, Variant::Array(chartkernel::VT_UI4, {1, 0, 0, 0})}, "  Code: 12  Type: 2013 Value: \r\n     0: 1\r\n", 0, ""},
        {{12, Variant::Array(chartkernel::VT_BSTR, {1, 0})}, "  Code: 12  Type: 2008 Value: incorrect array element type\r\n", 1,
         "Invalid safe array value"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DumpAttribute(c.attribute), c.dump);
        std::vector<ValidationError> errors;
        EXPECT_EQ(ValidateAttribute(c.attribute, GUID{}, &errors), c.valid) << c.dump;
        if (c.error.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].message, c.error);
            EXPECT_EQ(errors[0].source, "IntGeoObject::CAttributeEntry");
        }
    }
}

}  // namespace
}  // namespace manualupdate
