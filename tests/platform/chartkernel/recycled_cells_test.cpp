#include <gtest/gtest.h>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/recycled_cells.h"
#include "platform/chartkernel/small_scale_form.h"

namespace chartkernel {
namespace {

// A cell with every kind of field a decoding writes: masters and their
// parts, a long name, a long list, an update.
CellData RichCell() {
    CellData cell = testing::HarbourCell("NO5RICH1");
    cell.features[0].parts = {cell.features[1].guid, cell.features[2].guid};
    for (FeatureAttribute& a : cell.features[5].attributes) {
        if (a.code == attr::OBJNAM) a.value.text = "Fairway No 1, the east approach light buoy";
        if (a.code == attr::COLOUR) {
            a.value.list = {3, 4, 3, 1, 2};
            a.value.text = "3,4,3,1,2";
        }
    }
    auto changes = std::make_shared<CellData>();
    changes->features.push_back(cell.features[6]);
    changes->updateFlags = {kObjectChanged};
    changes->earlierUpdate = {0};
    cell.updates.push_back({1, changes, std::make_shared<CellData>()});
    return cell;
}

// Fewer objects, each with less: whatever the room held before must not show.
CellData PlainCell() {
    CellData cell = testing::HarbourCell("NO5PLAN1");
    cell.coverage.clear();
    cell.features.resize(6);
    cell.features[5].attributes.resize(1);
    return cell;
}

TEST(RecycledCells, ACellDecodedIntoTheRoomOfAnotherIsItselfAndNothingOfTheOther) {
    const std::vector<uint8_t> rich = EncodeCell(RichCell()), plain = EncodeCell(PlainCell());
    const struct {
        const char* order;
        const std::vector<uint8_t>* first;
        const std::vector<uint8_t>* second;
    } cases[] = {{"a smaller cell into a larger one's room", &rich, &plain},
                 {"a larger cell into a smaller one's room", &plain, &rich}};
    for (const auto& c : cases) {
        RecycledCells cells;
        std::string error;
        CellDataPtr cell;
        ASSERT_EQ(cells.Decode(c.first->data(), c.first->size(), "first", &cell, &error), S_OK) << error;
        EXPECT_EQ(EncodeCell(*cell), *c.first) << c.order;
        cell = nullptr;
        EXPECT_EQ(cells.Stats().cells, 1u) << c.order << ": let go, the cell came back";
        ASSERT_EQ(cells.Decode(c.second->data(), c.second->size(), "second", &cell, &error), S_OK) << error;
        EXPECT_EQ(cells.Stats().reused, 1u) << c.order;
        EXPECT_EQ(EncodeCell(*cell), *c.second) << c.order;
    }
}

TEST(RecycledCells, KeepsNoMoreThanItsBoundAndADamagedFormIsRefusedByName) {
    const std::vector<uint8_t> bytes = EncodeCell(RichCell());
    CellData decoded;
    ASSERT_EQ(DecodeCell(bytes.data(), bytes.size(), &decoded, nullptr), S_OK);
    const uint64_t one = CellBytes(decoded);
    {
        // Room for eight such cells, each within an eighth of it.
        const uint64_t most = 8 * one + one / 2;
        RecycledCells cells(most);
        std::vector<CellDataPtr> held(10);
        for (CellDataPtr& cell : held) ASSERT_EQ(cells.Decode(bytes.data(), bytes.size(), "cell", &cell, nullptr), S_OK);
        held.clear();
        EXPECT_EQ(cells.Stats().cells, 8u) << "the two past the bound are freed";
        EXPECT_LE(cells.Stats().bytes, most);

        // A packed form is not summed again (it never left the process's
        // memory): the decoding's own checks refuse one cut short, its
        // header made to agree.
        std::vector<uint8_t> bad(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
        constexpr size_t kPayloadSizeAt = 16;  // after the signature, the version and the header's size
        const uint64_t payload = bad.size() - kCellStoreHeaderSize;
        for (size_t i = 0; i < 8; ++i) bad[kPayloadSizeAt + i] = static_cast<uint8_t>(payload >> (8 * i));
        std::string error;
        CellDataPtr cell;
        EXPECT_EQ(cells.Decode(bad.data(), bad.size(), "NO5RICH1 form", &cell, &error), KERNEL_E_CORRUPT);
        EXPECT_EQ(cell, nullptr);
        EXPECT_NE(error.find("NO5RICH1 form: "), std::string::npos) << error;
        EXPECT_EQ(cells.Stats().cells, 7u) << "the room a failed decoding wrote into is not kept";
        ASSERT_EQ(cells.Decode(bytes.data(), bytes.size(), "cell", &cell, &error), S_OK) << error;
        EXPECT_EQ(EncodeCell(*cell), bytes) << "a cell after a failed one decodes whole";
    }
    {
        // A cell larger than an eighth of the bound is freed, not kept.
        RecycledCells cells(8 * one - 8);
        CellDataPtr cell;
        ASSERT_EQ(cells.Decode(bytes.data(), bytes.size(), "cell", &cell, nullptr), S_OK);
        cell = nullptr;
        EXPECT_EQ(cells.Stats().cells, 0u);
        EXPECT_EQ(cells.Stats().bytes, 0u);
    }
}

}  // namespace
}  // namespace chartkernel
