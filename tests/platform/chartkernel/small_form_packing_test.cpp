#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/recycled_cells.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/small_form_packing.h"
#include "platform/chartkernel/small_scale_form.h"
#include "support/real_enc.h"

namespace chartkernel {
namespace {

using testing::Geo;

// A cell with every field a packed form carries, at its edges: identifiers
// with and without the cell's name in them, a structure with parts, reals
// that are and are not their integer, negative numbers, long texts and
// lists, soundings, a line across 180 degrees, unsnapped points.
CellData CellWithEveryPackedField() {
    CellData cell = testing::HarbourCell("NO5PACK1");
    cell.info.id = DataSetIdFromCellName(cell.info.cellName);
    uint8_t id[16];
    GuidToBytes(cell.info.id, id);
    for (size_t i = 0; i < cell.features.size(); ++i) {
        uint8_t g[16] = {};
        g[0] = static_cast<uint8_t>(i + 1);
        // Every other object carries the cell's name, as imported.
        if (i % 2 == 0) std::memcpy(g + 8, id, 8);
        else g[15] = 0x5a;
        cell.features[i].guid = GuidFromBytes(g);
    }
    cell.features[0].parts = {cell.features[1].guid, cell.features[2].guid};
    Feature& buoy = cell.features[5];
    buoy.attributes.push_back(testing::RealAttr(attr::VALSOU, -2.25));
    buoy.attributes.push_back(testing::IntAttr(attr::SCAMAX, -7));
    FeatureAttribute colours;
    colours.code = attr::COLOUR;
    colours.value.kind = AttributeValue::Kind::List;
    colours.value.list = {3, 4, 3, -1, std::numeric_limits<int32_t>::max()};
    colours.value.text = "3,4,3,-1,2147483647";
    buoy.attributes.push_back(colours);
    buoy.attributes.push_back(testing::TextAttr(attr::OBJNAM, std::string(300, 'n') + " Fairway No 1"));
    FeatureAttribute odd;  // a real that is neither 0 nor its integer, beside an integer
    odd.code = attr::HEIGHT;
    odd.value.kind = AttributeValue::Kind::Real;
    odd.value.integer = 12;
    odd.value.real = -0.0;
    cell.features[6].attributes.push_back(odd);
    Feature across;
    across.classCode = objclass::COALNE;
    across.acronym = "COALNE";
    across.kind = GeometryKind::Line;
    across.points = {Geo(10.0, 179.9995), Geo(10.0003, -179.9998), Geo(10.0001, -179.9), Geo(-10.0, 179.0)};
    across.partSizes = {2, 2};
    testing::Bound(&across);
    cell.features.push_back(across);
    return cell;
}

// Each form as packed decodes to what was made: the same objects,
// identifiers, points, parts and attributes, byte for byte as the cell store
// writes them; also into the room of another form let go before, larger or
// smaller. The real cells, when the machine has them, at the forms' scales.
TEST(SmallFormPacking, AFormPackedDecodesAsItWasMade) {
    std::vector<std::pair<std::string, CellDataPtr>> forms;
    const CellData rich = CellWithEveryPackedField();
    forms.emplace_back("fixture as it is", SmallScaleFormOf(rich, 1, true));
    forms.emplace_back("fixture at 1:524288", SmallScaleFormOf(rich, 524288));
    for (const char* set : {"US5MD1MC", "US4MD81M"}) {
        const std::filesystem::path path = testsupport::RealEncCell(set);
        if (path.empty()) continue;
        CellData real;
        std::string error;
        ASSERT_EQ(ReadS57Cell(path.string(), &real, &error), S_OK) << error;
        for (uint32_t formScale : {131072u, 524288u, 8388608u})
            forms.emplace_back(std::string(set) + " at 1:" + std::to_string(formScale),
                               SmallScaleFormOf(real, formScale));
        forms.emplace_back(std::string(set) + " with every object", SmallScaleFormOf(real, 524288, true));
    }
    RecycledCells cells;
    CellDataPtr before;
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        const auto packed = PackSmallForm(*form);
        ASSERT_NE(packed, nullptr);
        EXPECT_LE(packed->size, PackedFormBytesEstimate(*form)) << "the estimate is over";
        CellData fresh;
        std::string error;
        ASSERT_EQ(UnpackSmallFormInto(packed->data.get(), packed->size, &fresh, &error), S_OK) << error;
        const std::vector<uint8_t> made = EncodeCell(*form);
        EXPECT_EQ(EncodeCell(fresh), made);
        EXPECT_EQ(fresh.info.tideStations, form->info.tideStations);
        // Into the room of the form before, let go.
        before = nullptr;
        CellDataPtr again;
        ASSERT_EQ(cells.DecodePacked(packed->data.get(), packed->size, name, &again, &error), S_OK) << error;
        EXPECT_EQ(EncodeCell(*again), made);
        before = std::move(again);
    }
    EXPECT_GE(cells.Stats().reused, forms.size() - 1);
}

// A packed form cut anywhere or with any byte changed is refused or decodes
// to some form, never read past its block (the sanitizer run holds that);
// cut, it is refused with what it ends inside.
TEST(SmallFormPacking, ADamagedBlockIsRefusedNeverReadPast) {
    const CellDataPtr form = SmallScaleFormOf(CellWithEveryPackedField(), 524288);
    const auto packed = PackSmallForm(*form);
    const std::vector<uint8_t> bytes(packed->data.get(), packed->data.get() + packed->size);
    CellData out;
    std::string error;
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Each cut in a block of its own size, so that a read past it shows.
        std::unique_ptr<uint8_t[]> cut(new uint8_t[n + 1]);
        std::memcpy(cut.get(), bytes.data(), n);
        error.clear();
        ASSERT_EQ(UnpackSmallFormInto(cut.get(), n, &out, &error), KERNEL_E_CORRUPT) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::unique_ptr<uint8_t[]> changed(new uint8_t[bytes.size()]);
        std::memcpy(changed.get(), bytes.data(), bytes.size());
        changed[i] ^= 0xff;
        const HRESULT hr = UnpackSmallFormInto(changed.get(), bytes.size(), &out, &error);
        EXPECT_TRUE(hr == S_OK || hr == KERNEL_E_CORRUPT) << i;
    }
    EXPECT_EQ(UnpackSmallFormInto(bytes.data(), bytes.size(), &out, &error), S_OK) << error;
    EXPECT_EQ(EncodeCell(out), EncodeCell(*form)) << "a form after damaged ones decodes whole";
}

}  // namespace
}  // namespace chartkernel
