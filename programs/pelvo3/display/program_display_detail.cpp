#include "programs/pelvo3/display/program_display_detail.h"

#include "chart/manager/map_helpers.h"
#include "mainwindow/commands/chart_orientation.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

constexpr uint8_t kUserSettingBits = 0x03;
constexpr uint8_t kStandardButtonBit = 0x08;
constexpr uint8_t kInt1Bit = 0x04;
constexpr uint8_t kStandardBit = 0x10;
constexpr int kOrientationItems = mainwindow::orientation::kItemCount;

}  // namespace

int DisplayDetailOf(uint8_t userChart) {
    if (userChart & (kStandardBit | kStandardButtonBit)) return 1;
    const int user = userChart & kUserSettingBits;
    return user == 0 ? 0 : user + 1;
}

uint8_t WithDisplayDetail(uint8_t userChart, int detail) {
    if (detail < 0 || detail >= kDisplayDetails) return userChart;
    auto b = static_cast<uint8_t>(userChart & ~(kUserSettingBits | kStandardBit));
    if (detail == 1) return static_cast<uint8_t>(b | kStandardBit);
    b = static_cast<uint8_t>(b & ~kStandardButtonBit);
    return detail == 0 ? b : static_cast<uint8_t>(b | (detail - 1));
}

int StoredDisplayDetail(const shell::SettingsRecord& block) { return DisplayDetailOf(block.userChart); }

void StoreDisplayDetail(shell::SettingsRecord& block, int detail) { block.userChart = WithDisplayDetail(block.userChart, detail); }

int UserDisplayDetail(uint8_t userChart) {
    if (userChart & kStandardBit) return 1;
    const int user = userChart & kUserSettingBits;
    return user == 0 ? 0 : user + 1;
}

std::vector<std::string> UserDisplayAioBases(uint8_t userChart, const std::vector<std::string>& installed) {
    std::vector<std::string> bases;
    if (userChart & kInt1Bit) return bases;
    for (const std::string& name : installed)
        if (chart::manager::IsAioBase(name)) bases.push_back(name);
    return bases;
}

int StoredOrientation(const shell::SettingsRecord& block) { return block.orientationItem < kOrientationItems ? block.orientationItem : 0; }

void StoreOrientation(shell::SettingsRecord& block, int item) {
    block.orientationItem = static_cast<uint8_t>(item >= 0 && item < kOrientationItems ? item : 0);
    block.orientationKept = 1;
}

bool TakeOverOlderDisplayDetail(shell::SettingsRecord& block, bool storedBlock) {
    if (block.orientationKept != 0) return false;
    const bool moved = storedBlock && block.orientationItem < kDisplayDetails;
    if (moved) block.userChart = WithDisplayDetail(block.userChart, block.orientationItem);
    block.orientationItem = 0;
    block.orientationKept = 1;
    return moved;
}

}  // namespace pelvo3
