#include <gtest/gtest.h>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/geometry_tests.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

TEST(CellStore, RoundTripKeepsEveryFeatureField) {
    CellData cell = testing::HarbourCell();
    cell.info.id = DataSetIdFromCellName(cell.info.cellName);
    ASSERT_GE(cell.features.size(), 3u);
    cell.features[0].parts = {cell.features[1].guid, cell.features[2].guid};  // a structure and its parts
    std::vector<uint8_t> bytes = EncodeCell(cell);
    CellData back;
    std::string error;
    ASSERT_EQ(DecodeCell(bytes.data(), bytes.size(), &back, &error), S_OK) << error;
    EXPECT_EQ(back.info.cellName, cell.info.cellName);
    EXPECT_EQ(back.info.id, cell.info.id);
    ASSERT_EQ(back.features.size(), cell.features.size());
    for (size_t i = 0; i < cell.features.size(); ++i) {
        const Feature& a = cell.features[i];
        const Feature& b = back.features[i];
        EXPECT_EQ(a.classCode, b.classCode);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.points, b.points);
        EXPECT_EQ(a.partSizes, b.partSizes);
        EXPECT_EQ(a.bounds, b.bounds);
        EXPECT_EQ(a.parts, b.parts);
        ASSERT_EQ(a.soundings.size(), b.soundings.size());
        for (size_t s = 0; s < a.soundings.size(); ++s) EXPECT_DOUBLE_EQ(a.soundings[s].depth, b.soundings[s].depth);
        ASSERT_EQ(a.attributes.size(), b.attributes.size());
        for (size_t k = 0; k < a.attributes.size(); ++k) {
            EXPECT_EQ(a.attributes[k].code, b.attributes[k].code);
            EXPECT_EQ(a.attributes[k].value.text, b.attributes[k].value.text);
            EXPECT_EQ(a.attributes[k].value.list, b.attributes[k].value.list);
        }
    }
    EXPECT_EQ(back.coverage, cell.coverage);
}

TEST(CellStore, AWriteReplacesTheStoredCellWholeAndAFailedOneLeavesNothing) {
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "CELL.pkc").string();
    CellData first = testing::HarbourCell(), second = first;
    second.features.resize(1);
    std::string error;
    CellDataPtr back;
    for (const CellData* cell : {&first, &second}) {
        ASSERT_EQ(WriteCellFile(path, *cell, &error), S_OK) << error;
        ASSERT_EQ(ReadCellFile(path, &back, &error), S_OK) << error;
        EXPECT_EQ(back->features.size(), cell->features.size());
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    const std::string nowhere = (dir.path() / "missing" / "CELL.pkc").string();
    error.clear();
    EXPECT_EQ(WriteCellFile(nowhere, first, &error), KERNEL_E_IO);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(CellStore, EveryTruncationAndEveryFlippedByteIsRefused) {
    std::vector<uint8_t> bytes = EncodeCell(testing::HarbourCell());
    CellData out;
    std::string error;
    for (size_t n = 0; n < bytes.size(); ++n) {
        ASSERT_EQ(DecodeCell(bytes.data(), n, &out, &error), KERNEL_E_CORRUPT) << n;
        ASSERT_FALSE(error.empty());
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> bad = bytes;
        bad[at] ^= 0x5A;
        ASSERT_EQ(DecodeCell(bad.data(), bad.size(), &out, &error), KERNEL_E_CORRUPT) << at;
    }
}

TEST(CellStore, ALargeCellIsReadWholeAndAnyDamagedByteIsTheChecksumsToRefuse) {
    // Large enough for the checksum to be worked out beside the decoding: a
    // flipped byte is refused as a checksum mismatch wherever it lies, even
    // where the decoding alone would have taken it or failed otherwise.
    const CellData harbour = testing::HarbourCell();
    CellData big = harbour;
    while (EncodeCell(big).size() < 1024 * 1024)
        big.features.insert(big.features.end(), harbour.features.begin(), harbour.features.end());
    const std::vector<uint8_t> bytes = EncodeCell(big);
    CellData out;
    std::string error;
    ASSERT_EQ(DecodeCell(bytes.data(), bytes.size(), &out, &error), S_OK) << error;
    EXPECT_EQ(out.features.size(), big.features.size());
    EXPECT_EQ(EncodeCell(out), bytes);
    const size_t payload = bytes.size() - kCellStoreHeaderSize;
    for (size_t step = 0; step < 16; ++step) {
        std::vector<uint8_t> bad = bytes;
        bad[kCellStoreHeaderSize + payload * step / 16 + 7] ^= 0x5A;
        CellData none;
        error.clear();
        EXPECT_EQ(DecodeCell(bad.data(), bad.size(), &none, &error), KERNEL_E_CORRUPT) << step;
        EXPECT_EQ(error, "stored cell damaged (checksum mismatch)") << step;
        EXPECT_TRUE(none.features.empty()) << step;
    }
}

TEST(CellStore, CountsBeyondTheDataAreRefusedEvenWithAMatchingChecksum) {
    // A payload that claims four billion features (or updates): the header
    // and checksum are right, the count is not. An empty cell ends with the
    // object count, the update count and the count of objects with parts.
    struct Case {
        size_t fromEnd;
        const char* what;
    } const cases[] = {{12, "object count"}, {8, "update count"}, {4, "master count"}};
    for (const Case& c : cases) {
        CellData empty;
        empty.info.cellName = "X";
        std::vector<uint8_t> bytes = EncodeCell(empty);
        for (size_t i = 0; i < 4; ++i) bytes[bytes.size() - c.fromEnd + i] = 0xFF;
        // Recompute the checksum over the forged payload.
        CellData tmp;
        std::vector<uint8_t> payload(bytes.begin() + kCellStoreHeaderSize, bytes.end());
        uint32_t crc = 0xFFFFFFFFu;
        for (uint8_t b : payload) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<uint8_t>(crc >> (8 * i));
        std::string error;
        EXPECT_EQ(DecodeCell(bytes.data(), bytes.size(), &tmp, &error), KERNEL_E_CORRUPT) << c.what;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

TEST(GeometryTests, PolygonsWithHolesBordersAndCrossings) {
    using testing::Geo;
    Feature ring;
    ring.kind = GeometryKind::Area;
    // Outer square 0..10, hole 4..6 (in degrees / 100 for small numbers).
    auto P = [](int x, int y) { return GeoPoint{x * 1000, y * 1000}; };
    ring.points = {P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(4, 4), P(6, 4), P(6, 6), P(4, 6)};
    ring.partSizes = {4, 4};
    ring.ringFlags = {1, 0};
    ring.bounds = GeoRect{0, 0, 10000, 10000};
    struct Case {
        GeoPoint p;
        bool inside;
    } cases[] = {{P(2, 2), true}, {P(5, 5), false}, {P(10, 5), true}, {P(4, 5), true}, {P(11, 5), false}};
    for (const Case& c : cases) EXPECT_EQ(PointInRings(c.p, ring.points, ring.partSizes), c.inside) << c.p.lon;

    auto square = [&](int x0, int y0, int x1, int y1) {
        return std::vector<GeoPoint>{P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
    };
    EXPECT_TRUE(FeatureMeetsPolygon(ring, square(1, 1, 2, 2)));  // inside the area
    std::vector<GeoPoint> inHole{{4500, 4500}, {5500, 4500}, {5500, 5500}, {4500, 5500}};
    EXPECT_FALSE(FeatureMeetsPolygon(ring, inHole));                  // wholly inside the hole
    EXPECT_FALSE(FeatureMeetsPolygon(ring, square(12, 12, 14, 14)));  // apart
    EXPECT_TRUE(FeatureMeetsPolygon(ring, square(9, 9, 12, 12)));     // across the border
    EXPECT_TRUE(FeatureMeetsPolygon(ring, square(-5, -5, 15, 15)));   // around it
    EXPECT_TRUE(SegmentsMeet(P(0, 0), P(2, 2), P(0, 2), P(2, 0)));
    EXPECT_TRUE(SegmentsMeet(P(0, 0), P(2, 0), P(2, 0), P(3, 0)));   // touching ends
    EXPECT_FALSE(SegmentsMeet(P(0, 0), P(1, 0), P(2, 0), P(3, 0)));  // collinear apart
}

}  // namespace
}  // namespace chartkernel
