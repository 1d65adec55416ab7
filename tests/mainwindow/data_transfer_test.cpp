// The "Data" tab's logic: the function list, the panel's enabling rules,
// the selection mask, backup names and the confirmation of acknowledged routes.

#include "mainwindow/commands/data_transfer.h"

#include <gtest/gtest.h>

#include "userobjects/store_fixture.h"

namespace {

using namespace mainwindow::datatransfer;

TEST(DataTransfer, FunctionListFollowsTheStationAddresses) {
    struct Case {
        StationNames stations;
        std::vector<std::string> entries;
    } cases[] = {
        {{}, {"to file", "from file", "Delete"}},
        {{"192.168.1.20", "", "", ""}, {"to file", "from file", "to 1", "Delete"}},
        {{"192.168.1.20", "Bridge aft", "192.168.1.30", ""}, {"to file", "from file", "to Bridge aft", "to 2", "Delete"}},
        // A short address is none; a third station needs the second.
        {{"10.0.0.2", "x", "192.168.1.30", "y"}, {"to file", "from file", "Delete"}},
        // A blank name is no name.
        {{"192.168.1.20", " ", "", ""}, {"to file", "from file", "to 1", "Delete"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FunctionEntries(c.stations), c.entries);
}

TEST(DataTransfer, EntryIndexToFunctionAndStation) {
    struct Case {
        int index, count, function;
    } cases[] = {
        {0, 3, kCopyOut}, {1, 3, kCopyIn},   {2, 3, kDelete},   {2, 4, kTransfer}, {3, 4, kDelete},
        {2, 5, kTransfer}, {3, 5, kTransfer}, {4, 5, kDelete},
    };
    for (const Case& c : cases) EXPECT_EQ(FunctionOfEntry(c.index, c.count), c.function) << c.index << "/" << c.count;
    EXPECT_EQ(StationOfEntry(2), 0);
    EXPECT_EQ(StationOfEntry(3), 1);
}

TEST(DataTransfer, PanelEnablingRules) {
    // Copy in: everything offered, "All" forced, date hidden, old format shown.
    PanelInput in;
    in.function = kCopyIn;
    in.allSelected = false;
    PanelState s = UpdateDataCopyOptions(in);
    EXPECT_EQ(s.kindEnabled, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_FALSE(s.displaySelectionEnabled);
    EXPECT_TRUE(s.allSelected);
    EXPECT_FALSE(s.datePickerVisible);
    EXPECT_TRUE(s.oldFormatVisible);

    // Display selection, no tool on, no stored route: nothing offered and nothing left checked.
    in = {};
    in.function = kCopyOut;
    in.allSelected = false;
    in.kindChecked = {true, true, true, true};
    s = UpdateDataCopyOptions(in);
    EXPECT_EQ(s.kindEnabled, (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(s.kindChecked, (std::array<bool, 4>{false, false, false, false}));
    // The track tool enables tracks; the symbol tool symbols and lines; a stored active route routes.
    in.trackToolDown = true;
    EXPECT_EQ(UpdateDataCopyOptions(in).kindEnabled, (std::array<bool, 4>{false, true, false, false}));
    in.trackToolDown = false;
    in.symbolToolDown = true;
    EXPECT_EQ(UpdateDataCopyOptions(in).kindEnabled, (std::array<bool, 4>{false, false, true, true}));
    in.symbolToolDown = false;
    in.activeRouteStored = true;
    EXPECT_EQ(UpdateDataCopyOptions(in).kindChecked, (std::array<bool, 4>{true, false, false, false}));

    // Delete always works on a limited area, which cannot be switched off.
    in = {};
    in.function = kDelete;
    s = UpdateDataCopyOptions(in);
    EXPECT_TRUE(s.limitedAreaChecked);
    EXPECT_FALSE(s.limitedAreaEnabled);
}

TEST(DataTransfer, MaskAndBackupNames) {
    EXPECT_EQ(SelectionMask(true, false, false), 1);
    EXPECT_EQ(SelectionMask(false, true, true), 6);
    EXPECT_EQ(CopyOutFileName("/data/backup"), "/data/backup.zip");
    EXPECT_EQ(CopyOutFileName("/data/BACKUP.ZIP"), "/data/BACKUP.ZIP.zip");
    EXPECT_EQ(CopyOutFileName("/data/b.zip.old"), "/data/b.zip.old");
}

class AcknowledgedRoutes : public userobjects::test::StoreTest {};

TEST_F(AcknowledgedRoutes, OnlySentRoutesAreConfirmedOnce) {
    const int32_t sent = AddObject(userobjects::kRoute, 36000000, 6000000, "sent", 27);
    const int32_t plain = AddObject(userobjects::kRoute, 36000100, 6000100, "plain", 2);
    const int32_t active = AddObject(userobjects::kRoute, 36000200, 6000200, "active", 27);
    // The same id twice in one chunk, an unknown id, a route that was never sent.
    EXPECT_EQ(ConfirmAcknowledgedRoutes(*store, {sent, sent, 999999, plain}, 0, 0), 1);
    userobjects::ObjectRecord r;
    ASSERT_EQ(store->ReadObject(userobjects::kRoute, sent, &r), 0);
    EXPECT_EQ(r.style, 28);
    ASSERT_EQ(store->ReadObject(userobjects::kRoute, plain, &r), 0);
    EXPECT_EQ(r.style, 2);
    // The active route waits while its synchronisation countdown runs.
    EXPECT_EQ(ConfirmAcknowledgedRoutes(*store, {active}, active, 3), 0);
    EXPECT_EQ(ConfirmAcknowledgedRoutes(*store, {active}, active, 0), 1);
}

}  // namespace
