#include "userobjects/ais_database.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/isam/isam_engine.h"
#include "store_fixture.h"
#include "userobjects/store_files.h"

namespace userobjects::test {
namespace {

class AisDatabase : public StoreTest {
protected:
    void Add(int32_t mmsi, int32_t imo, const char* callSign, const char* name) {
        AisInfoRecord r;
        r.mmsi = mmsi;
        r.imo = imo;
        std::strncpy(r.callSign, callSign, sizeof r.callSign - 1);
        std::strncpy(r.vesselName, name, sizeof r.vesselName - 1);
        ASSERT_EQ(store->engine().Add(kAisFile, &r, sizeof r), isam::kOk);
    }
    void SetUp() override {
        StoreTest::SetUp();
        Add(244000003, 9300003, "PBCD", "zeeland");
        Add(-5, 0, "", "");                   // a record with a negative MMSI, as a bad station sends
        Add(211000001, 9100001, "DAXY", "ALBATROS");
        Add(538000002, 9100001, "V7AB", "Baltic Star");
    }
    std::vector<int32_t> Mmsis(AisOrder order) {
        std::vector<int32_t> out;
        for (const AisInfoRecord& r : ListAisRecords(store->engine(), order)) out.push_back(int32_t{r.mmsi});  // a copy: the record is packed
        return out;
    }
};

TEST_F(AisDatabase, EachIndexListsTheRecordsInItsOwnOrder) {
    EXPECT_EQ(Mmsis(AisOrder::kMmsi), (std::vector<int32_t>{-5, 211000001, 244000003, 538000002}));
    // Names without regard to case; the empty name first.
    EXPECT_EQ(Mmsis(AisOrder::kName), (std::vector<int32_t>{-5, 211000001, 538000002, 244000003}));
    // Equal IMO numbers in the order they came.
    EXPECT_EQ(Mmsis(AisOrder::kImo), (std::vector<int32_t>{-5, 211000001, 538000002, 244000003}));
    EXPECT_EQ(Mmsis(AisOrder::kCallSign), (std::vector<int32_t>{-5, 211000001, 244000003, 538000002}));
    EXPECT_EQ(ListAisRecords(store->engine(), AisOrder::kMmsi, 2).size(), 2u);
}

TEST_F(AisDatabase, TypedTextFindsTheFirstRecordAtOrAfterIt) {
    const struct {
        AisOrder order;
        const char* typed;
        int32_t mmsi;  // 0: nothing found
    } cases[] = {
        {AisOrder::kMmsi, "244000003", 244000003},
        {AisOrder::kMmsi, "244000000", 244000003},  // the next one up
        {AisOrder::kMmsi, "999999999", 0},          // past the last
        {AisOrder::kMmsi, "24400x", 0},             // not a number
        {AisOrder::kMmsi, "", 0},
        {AisOrder::kMmsi, "99999999999", 0},        // too big for the field
        {AisOrder::kImo, "9100001", 211000001},     // the first of two
        {AisOrder::kName, "bal", 538000002},        // leading letters, any case
        {AisOrder::kName, "ZEE", 244000003},
        {AisOrder::kName, "ZEELANDIA", 0},          // longer than the stored name: past it
        {AisOrder::kCallSign, "v7", 538000002},
        {AisOrder::kCallSign, "ZZ", 0},
    };
    for (const auto& c : cases) {
        const auto found = FindAisRecord(store->engine(), c.order, c.typed);
        EXPECT_EQ(found ? found->mmsi : 0, c.mmsi) << static_cast<int>(c.order) << " '" << c.typed << "'";
    }
}

TEST_F(AisDatabase, TextFieldsLoseTheirPadding) {
    const char field[8] = {'P', 'B', ' ', '@', '@', 'x', 'y', 'z'};  // no zero: the whole field is the text
    EXPECT_EQ(AisText(field, 8), "PB @@xyz");
    const char padded[8] = {'P', 'B', ' ', '@', 0};
    EXPECT_EQ(AisText(padded, 8), "PB");
}

TEST(AisDatabaseClosed, NothingWithoutTheFile) {
    isam::IsamEngine engine;
    EXPECT_TRUE(ListAisRecords(engine, AisOrder::kName).empty());
    EXPECT_FALSE(FindAisRecord(engine, AisOrder::kMmsi, "1").has_value());
}

}  // namespace
}  // namespace userobjects::test
