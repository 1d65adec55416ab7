// The "Boat/TGT" page's changes in the running program: stored in the
// settings block and the main settings file, the active range applied to
// the target table at once, sleeping AIS targets beyond both ranges aged
// out, and the choices read back as the page shows them.

#include <gtest/gtest.h>

#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_setup_page.h"
#include "programs/pelvo3/program_target_page.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/target_types.h"

namespace {

TEST(ProgramTargetPage, RangesActOnTheTargetTableAndAreStored) {
    ProgramContext context = MakeProgramContext();
    for (Arpa_typ& t : context.records.targets) t.slotInUse = -1;
    sensors::OwnShipState& ship = context.records.ownShip;
    const GeoPoint own{deg2nrm(10.0), deg2nrm(59.0)};
    ship.ownPosition = {own.lon, own.lat};
    // A sleeping class-A target 8 NM north, one 2 NM north activated by hand.
    auto place = [&](int slot, double nm, bool locked) {
        Arpa_typ& t = context.records.targets[static_cast<std::size_t>(slot)];
        GeoPoint at;
        RL_DirPosComputation(own, &at, 0.0, nm);
        t.slotInUse = 211000000 + slot;
        t.kind = 4;
        t.lon = at.lon;
        t.lat = at.lat;
        t.range = static_cast<float>(nm);
        t.active = 1;
        t.activeLocked = locked ? 1 : 0;
        t.ageSeconds = 5;
        return &t;
    };
    Arpa_typ* far = place(600, 8.0, false);
    Arpa_typ* near = place(601, 2.0, true);

    TargetPageValues v = TargetPageFromSettings(context);
    v.aisRange = 2;   // 6 NM
    v.aisActive = 5;  // 10 NM: the far target is inside the active range
    ApplyTargetPage(context, v, TargetChoice::kActiveRange);
    EXPECT_EQ(context.records.settings.aisRangeNm, 6);
    EXPECT_EQ(context.records.settingsFile.targets.activeAisRangeNm, 10);
    EXPECT_EQ(far->ageSeconds, 5);
    EXPECT_EQ(far->active, 1);

    v.aisActive = 3;  // 3 NM: the far target sleeps beyond both ranges
    ApplyTargetPage(context, v, TargetChoice::kActiveRange);
    EXPECT_EQ(far->ageSeconds, 600);
    EXPECT_EQ(far->active, 0);
    EXPECT_EQ(near->active, 1);  // activated by hand: the range leaves it

    v.aisActive = 0;  // "off"
    v.aisTrack = 12;  // 12 h.(6m)
    v.cpaPos = 2;     // all active
    v.relativeCog = true;
    ApplyTargetPage(context, v, TargetChoice::kOther);
    EXPECT_EQ(context.records.settings.aisTrack, 12);
    EXPECT_EQ(context.records.settings.aisTrackDel, 5);
    EXPECT_EQ(context.records.settings.aisShowCpa, 1);
    EXPECT_TRUE(context.records.settingsFile.targets.targets_cpa_pos_all);
    EXPECT_TRUE(context.records.settingsFile.targets.targets_show_relcrs);
    EXPECT_EQ(TargetPageFromSettings(context), v);
}

TEST(ProgramTargetPage, LostTargetRangeStoredWithItsIndex) {
    ProgramContext context = MakeProgramContext();
    SettingsRecord& b = context.records.settings;
    TargetPageValues v = TargetPageFromSettings(context);
    // item -> range in NM, as the list shows it
    const int ranges[][2] = {{0, 0}, {1, 1}, {3, 3}, {4, 5}, {5, 10}};
    for (const auto& [item, nm] : ranges) {
        v.aisLost = item;
        ApplyTargetPage(context, v, TargetChoice::kLostRange);
        EXPECT_EQ(b.aisLost, item);
        EXPECT_EQ(b.aisLostTime, nm) << "item " << item;
        EXPECT_EQ(TargetPageFromSettings(context).aisLost, item);
    }

    // At start the restored item sets the range; a damaged item reads as the
    // nearest one in the list.
    const int restored[][3] = {{4, 5, 4}, {2, 2, 2}, {17, 10, 5}, {-3, 0, 0}};
    for (const auto& [stored, nm, item] : restored) {
        b.aisLost = static_cast<int16_t>(stored);
        b.aisLostTime = 77;
        ApplyRestoredLostRange(context);
        EXPECT_EQ(b.aisLostTime, nm) << "stored " << stored;
        EXPECT_EQ(b.aisLost, item) << "stored " << stored;
    }
}

}  // namespace

namespace {

TEST(ProgramSetupPage, DraughtVolumeAndSwitchesStored) {
    ProgramContext context = MakeProgramContext();
    SettingsRecord& s = context.records.settings;
    s.draught = 90;
    s.safety = 10;
    s.safetyDepth = 10;
    s.soundMinValue = 10000;
    s.soundMaxValue = 50000;
    s.alarmVolume = 30000;
    SetupPageValues v = SetupPageFromSettings(context);
    EXPECT_EQ(v.alarmPosition, 2);
    v.draughtDm = 124;
    v.safetyContour = 13;
    ApplySetupPage(context, v, SetupChoice::kDraught);
    EXPECT_EQ(+s.draught, 124);
    EXPECT_EQ(+s.safety, 13);
    EXPECT_EQ(+s.safetyDepth, 13);
    v.alarmPosition = 4;
    ApplySetupPage(context, v, SetupChoice::kAlarmVolume);
    EXPECT_EQ(+s.alarmVolume, 50000);
    v.wheelZoom = true;
    ApplySetupPage(context, v, SetupChoice::kSwitches);
    EXPECT_EQ(+s.wheelZoom, 1);
    EXPECT_EQ(SetupPageFromSettings(context), v);
}

}  // namespace

namespace {

TEST(ProgramSetupPage, LoadChartsOpensTheLoaderAndShutsTheChartWindowsWhileItShows) {
    ProgramContext context = MakeProgramContext();
    bool showing = false;
    int shown = 0;
    ChartLoaderLink loader;
    loader.showing = [&] { return showing; };
    loader.show = [&] {
        ++shown;
        showing = true;
        return true;
    };

    EXPECT_FALSE(OpenSetupMenuWindow(context, SetupMenuEntry::kLoadCharts));  // no loader in this program
    EXPECT_FALSE(OpenSetupMenuWindow(context, SetupMenuEntry::kChartCatalogue, loader));  // not registered here
    EXPECT_TRUE(OpenSetupMenuWindow(context, SetupMenuEntry::kLoadCharts, loader));
    EXPECT_EQ(shown, 1);
    // While the loader shows, the chart windows stay shut without a notice.
    for (SetupMenuEntry entry : {SetupMenuEntry::kChartCatalogue, SetupMenuEntry::kManualUpdates,
                                 SetupMenuEntry::kChartUpdates, SetupMenuEntry::kEncStatus})
        EXPECT_TRUE(OpenSetupMenuWindow(context, entry, loader));
    EXPECT_FALSE(OpenSetupMenuWindow(context, SetupMenuEntry::kInt1, loader));  // not a chart window
    EXPECT_EQ(shown, 1);
}

}  // namespace
