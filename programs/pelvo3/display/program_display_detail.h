#pragma once

// Where the settings keep the display detail (base, standard, user settings
// 1 to 3) and the chart orientation. The detail lives in the display state
// byte `user_chart` of the main settings file ([MenuSetup]): bits 0-1 the
// user setting 1 to 3, bit 4 (or bit 3, the standard button's) the standard
// display; bit 2 (INT 1 symbols) is not touched here. The orientation, the
// item of the orientation lists, lives in the block's `orientationItem`
// (the user settings files' "dispmode").
//
// Blocks saved before kept the detail in that byte; the block's
// `orientationKept` byte tells the two apart (0 in those blocks).

#include <cstdint>
#include <string>
#include <vector>

#include "shell/settings_block.h"

namespace pelvo3 {

// Display detail: 0 base, 1 standard, 2 to 4 user settings 1 to 3.
constexpr int kDisplayDetails = 5;

int DisplayDetailOf(uint8_t userChart);
// `userChart` with the detail changed; the other bits kept, except that a
// user setting or the base clears the standard button's bit as well (else
// the stored choice would read back as standard).
uint8_t WithDisplayDetail(uint8_t userChart, int detail);

int StoredDisplayDetail(const shell::SettingsRecord& block);
void StoreDisplayDetail(shell::SettingsRecord& block, int detail);

// The user display as the mariner chose it with the detail buttons: bit 4
// the standard display, otherwise bits 0-1 (0 the base, 1 to 3 the user
// settings). The standard button's bit 3 is not the mariner's choice here.
int UserDisplayDetail(uint8_t userChart);
// The chart databases among the installed ones whose Admiralty Information
// Overlay comes back with the user display (from the stored product state):
// the AIO bases, none while the choice holds the INT 1 bit (2).
std::vector<std::string> UserDisplayAioBases(uint8_t userChart, const std::vector<std::string>& installed);

// The orientation item to start with: the stored one, north up when out of range.
int StoredOrientation(const shell::SettingsRecord& block);
void StoreOrientation(shell::SettingsRecord& block, int item);

// After loading: a stored block from before has its detail moved to
// `user_chart` and starts north up; new-block values (no stored block) keep
// the detail the main settings file gave. Once; true when it moved anything.
bool TakeOverOlderDisplayDetail(shell::SettingsRecord& block, bool storedBlock);

}  // namespace pelvo3
