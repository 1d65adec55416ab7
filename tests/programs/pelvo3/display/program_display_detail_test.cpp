// Where the settings keep the display detail and the chart orientation:
// the detail in the display state byte `user_chart`, the orientation in the
// block's `orientationItem`, and a block saved before (the detail in that byte)
// taken over once without turning the chart or losing the detail. The User
// button's display as the byte holds the mariner's choice, kept over a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "programs/pelvo3/display/program_display_detail.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "support/temp_dir.h"

namespace {

using pelvo3::DisplayDetailOf;
using pelvo3::WithDisplayDetail;

shell::SettingsRecord Block() {
    shell::SettingsRecord r;
    std::memset(&r, 0, sizeof(r));
    return r;
}

TEST(DisplayDetail, UserChartBitsReadAndWrite) {
    // Bits 0-1 the user setting, bit 4 (or the standard button's bit 3)
    // the standard display; bit 2 (INT 1) stays whatever the detail.
    struct Case {
        uint8_t userChart;
        int detail;
    } reads[] = {{0x00, 0}, {0x10, 1}, {0x08, 1}, {0x01, 2}, {0x02, 3}, {0x03, 4}, {0x04, 0}, {0x17, 1}};
    for (const Case& c : reads) EXPECT_EQ(DisplayDetailOf(c.userChart), c.detail) << int(c.userChart);

    for (const uint8_t start : {uint8_t(0x00), uint8_t(0x04), uint8_t(0x1F), uint8_t(0xE8)}) {
        for (int detail = 0; detail < pelvo3::kDisplayDetails; ++detail) {
            const uint8_t b = WithDisplayDetail(start, detail);
            EXPECT_EQ(DisplayDetailOf(b), detail) << int(start) << " " << detail;
            EXPECT_EQ(b & 0xE4, start & 0xE4) << "INT 1 and the higher bits are kept";
        }
        EXPECT_EQ(WithDisplayDetail(start, 5), start) << "an unknown detail changes nothing";
        EXPECT_EQ(WithDisplayDetail(start, -1), start);
    }
}

TEST(DisplayDetail, OrientationKeptAndOutOfRangeStartsNorthUp) {
    shell::SettingsRecord r = Block();
    pelvo3::StoreOrientation(r, 2);
    EXPECT_EQ(r.orientationItem, 2);
    EXPECT_EQ(r.orientationKept, 1);
    EXPECT_EQ(pelvo3::StoredOrientation(r), 2);
    pelvo3::StoreOrientation(r, 7);
    EXPECT_EQ(pelvo3::StoredOrientation(r), 0);
    r.orientationItem = 200;  // a damaged value
    EXPECT_EQ(pelvo3::StoredOrientation(r), 0);
}

TEST(DisplayDetail, OlderBlockHandsItsDetailOverOnce) {
    // A stored block from before: its byte 14205 held 3, User 2. The display keeps
    // User 2 (INT 1 still on) and the chart starts north up.
    shell::SettingsRecord older = Block();
    older.orientationItem = 3;
    older.userChart = 0x04;
    EXPECT_TRUE(pelvo3::TakeOverOlderDisplayDetail(older, true));
    EXPECT_EQ(pelvo3::StoredDisplayDetail(older), 3);
    EXPECT_EQ(older.userChart & 0x04, 0x04);
    EXPECT_EQ(older.orientationItem, 0);
    EXPECT_EQ(older.orientationKept, 1);
    // Saved and loaded again: the orientation now stored is left alone.
    pelvo3::StoreOrientation(older, 2);
    EXPECT_FALSE(pelvo3::TakeOverOlderDisplayDetail(older, true));
    EXPECT_EQ(older.orientationItem, 2);
    EXPECT_EQ(pelvo3::StoredDisplayDetail(older), 3);

    // New-block values (no stored block): the main settings file's detail stands.
    shell::SettingsRecord fresh = Block();
    fresh.userChart = 0x10;
    EXPECT_FALSE(pelvo3::TakeOverOlderDisplayDetail(fresh, false));
    EXPECT_EQ(pelvo3::StoredDisplayDetail(fresh), 1);
    EXPECT_EQ(fresh.orientationKept, 1);

    // A stored block with a value no detail had: north up, detail untouched.
    shell::SettingsRecord odd = Block();
    odd.orientationItem = 9;
    odd.userChart = 0x01;
    EXPECT_FALSE(pelvo3::TakeOverOlderDisplayDetail(odd, true));
    EXPECT_EQ(odd.orientationItem, 0);
    EXPECT_EQ(pelvo3::StoredDisplayDetail(odd), 2);
}

// The stored choice read by the User button: the detail button it ticks and
// whether the AIO bases bring their overlay back.
TEST(UserDisplayChoice, DetailAndOverlayFromTheStoredChoice) {
    const std::vector<std::string> installed{"Demo", "(S63-GB)", "Professional+", "CAES", "World"};
    const std::vector<std::string> aio{"(S63-GB)", "CAES"};
    struct Case {
        uint8_t userChart;
        int detail;  // 0 base, 1 standard, 2..4 user 1..3
        bool overlay;
    } cases[] = {
        {0x00, 0, true},  {0x01, 2, true},  {0x02, 3, true},  {0x03, 4, true},
        {0x10, 1, true},  {0x13, 1, true},  // the standard display wins over a user number
        {0x04, 0, false}, {0x16, 1, false},  // INT 1 chosen: the overlay stays as it is
        {0x08, 0, true},  {0x0B, 4, true},   // the standard button's bit is no choice of the mariner
        {0xE1, 2, true},                     // bits above 4 change nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.userChart));
        EXPECT_EQ(pelvo3::UserDisplayDetail(c.userChart), c.detail);
        EXPECT_EQ(pelvo3::UserDisplayAioBases(c.userChart, installed), c.overlay ? aio : std::vector<std::string>{});
    }
    EXPECT_TRUE(pelvo3::UserDisplayAioBases(0x01, {"Demo", "World"}).empty());
    // What a detail button stores reads back as that detail.
    for (int detail = 0; detail < pelvo3::kDisplayDetails; ++detail)
        EXPECT_EQ(pelvo3::UserDisplayDetail(WithDisplayDetail(0x04, detail)), detail);
}

// The choice and the user magnification go into the block file and the main
// settings file ([MenuSetup] user_chart, user_res) and come back at the next
// start; the main settings file alone is enough when the block file is lost.
TEST(UserDisplayChoice, SurvivesARestartOfTheSettingsStore) {
    testsupport::TempDir dir;
    auto saved = std::make_unique<shell::SettingsRecord>();
    shell::SetNewBlockValues(*saved);
    pelvo3::StoreDisplayDetail(*saved, 3);  // User 2
    saved->userChart |= 0x04;               // INT 1
    saved->userRes = 12;
    settingsfile::SettingsFileValues values;
    ASSERT_TRUE(shell::WriteSettingsFile(*saved, dir.path()));
    ASSERT_TRUE(settingsfile::WriteMainSettings(dir.path(), *saved, values));

    const auto restart = [&dir] {
        auto block = std::make_unique<shell::SettingsRecord>();
        shell::LoadSettingsFile(*block, dir.path());
        settingsfile::SettingsFileValues read;
        settingsfile::ReadMainSettings(dir.path(), *block, read, settingsfile::SettingsFileHost{});
        return block;
    };
    for (const bool blockFileLost : {false, true}) {
        SCOPED_TRACE(blockFileLost);
        if (blockFileLost) std::filesystem::remove(dir.file("dta4.res"));
        const auto block = restart();
        EXPECT_EQ(pelvo3::UserDisplayDetail(block->userChart), 3);
        EXPECT_EQ(block->userChart & 0x04, 0x04);
        EXPECT_EQ(block->userRes, 12);
    }
}

}  // namespace
