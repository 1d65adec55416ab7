// The display modes' viewing groups: read at start, written back when a
// group was switched, and the display mode's tree given to the main view.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "platform/chartsdk/chart_versions.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "shell/settingsfile/display_mode_files.h"
#include "support/temp_dir.h"

using namespace pelvo3;

namespace {

TEST(ProgramViewGroups, ASwitchedGroupIsWrittenAndReadBack) {
    // A chart kernel that keeps the files (the chart side's start reads it).
    const int32_t kernel = std::exchange(ChartKernelVersion, settingsfile::kViewGroupsMinKernelVersion);
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    {
        ProgramViewGroups groups(context);
        groups.Start(folder.path());
        EXPECT_TRUE(groups.Tables().Tree(2).IsOn(settingsfile::kOtherGroup, true));
        groups.Save();  // nothing switched: nothing written
        EXPECT_FALSE(std::filesystem::exists(folder.file(settingsfile::kViewGroupsFileName)));
        groups.Tables().SwitchGroup(2, settingsfile::kOtherGroup, false);
        groups.changed = true;
        groups.Save();
        EXPECT_FALSE(groups.changed);
    }
    ProgramViewGroups again(context);
    again.Start(folder.path());
    EXPECT_TRUE(again.Tables().Tree(2).IsOff(settingsfile::kOtherGroup, true));
    EXPECT_TRUE(again.Tables().Tree(3).IsOn(settingsfile::kOtherGroup, true)) << "the other modes keep theirs";
    ChartKernelVersion = kernel;
}

}  // namespace
