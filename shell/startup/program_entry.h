#pragma once

// The decisions of the program's entry before any window exists: whether it
// may run, whether it shows its splash, the one setting read this early, and
// what an exception that ends the start leaves behind.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

constexpr char kInstanceName[] = "Kestra";
constexpr char kSetupInstanceName[] = "Kestra Setup";
constexpr char kSetupRunningCaption[] = "Error !";
constexpr char kSetupRunningText[] = "Stop Setup and try again!";

// "/NOSPLASH" anywhere on the command line, in any letter case.
bool HasNoSplashOption(const std::vector<std::string>& arguments);

// [Options] win95_look_enabled of the main settings file; false when the
// file is missing or the value unreadable.
bool ReadFrameLook(const std::filesystem::path& mainSettingsFile);

// The marker the initial-state step sets while it applies the stored block.
constexpr int32_t kApplyingSettingsMarker = 99;

struct EntryFailure {
    std::string caption;
    std::string text;
    // Where the settings block was moved; empty when it was left alone.
    std::filesystem::path blockSetAside;
};

// An exception ended the start. While the stored block was being applied
// the block is suspect: it is moved aside (never deleted, so a maintainer
// can still read it) and the next start begins with defaults.
EntryFailure HandleEntryFailure(int32_t settingsMarker, std::string_view what,
                                const std::filesystem::path& programFolder);

}  // namespace startup
