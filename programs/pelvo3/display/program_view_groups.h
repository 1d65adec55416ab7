#pragma once

// The viewing groups of the five display modes: read from
// "ViewGroups.ini" at start, the tree of the display mode in use given to
// the main chart view, and written back at exit when a group was switched.

#include <filesystem>

#include "programs/pelvo3/context/program_steps.h"
#include "chart/viewing_group_modes.h"


namespace pelvo3 {

struct ProgramContext;

class ProgramViewGroups {
public:
    explicit ProgramViewGroups(ProgramContext& context);

    // Reads the trees (with a chart kernel that has them) and applies the
    // display mode's tree to the main view when there is one.
    void Start(const std::filesystem::path& programFolder);
    // The display mode's tree to the main view again (after a switch).
    void ApplyToMainView();
    // Writes the trees when `changed` is set; once Start ran.
    void Save();

    chart::TViewingGroupModeTables& Tables() { return tables_; }
    bool changed = false;

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    chart::TViewingGroupModeTables tables_;
    std::filesystem::path folder_;
    bool started_ = false;
};

}  // namespace pelvo3
