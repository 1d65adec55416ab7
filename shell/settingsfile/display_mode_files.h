#pragma once

// The per-display-mode files of the chart kernel: "ViewGroups.ini" (the
// viewing-group switches) and "MapConfig.ini" (the chart display
// configuration), one section per display mode "0".."4". Only with chart
// kernel version 502 or later.

#include <filesystem>
#include <string>

namespace settingsfile {

constexpr int kDisplayModes = 5;
constexpr int kViewGroupsMinKernelVersion = 502;
constexpr const char* kViewGroupsFileName = "ViewGroups.ini";
constexpr const char* kMapConfigFileName = "MapConfig.ini";

// The five viewing-group trees and chart configurations, kept by their
// owners; these are the calls the settings steps make on them.
class DisplayModeTables {
public:
    virtual ~DisplayModeTables() = default;
    virtual void BuildDefaultTree(int mode) = 0;
    // Switches a group with all its descendants.
    virtual void SwitchGroup(int mode, int groupId, bool on) = 0;
    virtual void LoadTree(int mode, const std::filesystem::path& file, const std::string& section) = 0;
    virtual void SaveTree(int mode, const std::filesystem::path& file, const std::string& section) = 0;
    virtual void LoadConfig(int mode, const std::filesystem::path& file, const std::string& section) = 0;
    virtual void SaveConfig(int mode, const std::filesystem::path& file, const std::string& section) = 0;
    // Brings the configuration's viewing-group settings in line with the tree.
    virtual void SyncConfigFromTree(int mode) = 0;
};

constexpr int kDisplayBaseGroup = 10000;
constexpr int kStandardDisplayGroup = 20000;
constexpr int kOtherGroup = 30000;

// Builds each mode's default tree with its top groups switched by mode (0:
// display base; 1: display base and standard; 2..4: all three), then reads
// the tree and the configuration of each mode. Nothing below version 502.
void ReadDisplayModeFiles(const std::filesystem::path& programFolder, int chartKernelVersion,
                          DisplayModeTables& tables);

// Writes the five trees and configurations when `changed` is set (and clears
// it). Nothing below version 502.
void WriteDisplayModeFiles(const std::filesystem::path& programFolder, int chartKernelVersion,
                           DisplayModeTables& tables, bool& changed);

}  // namespace settingsfile
