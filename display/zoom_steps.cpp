#include "display/zoom_steps.h"

namespace display {

int32_t MiniZoomStepOf(int32_t mainStep) {
    static constexpr int32_t kMini[] = {8, 9, 10, 11, 12, 13, 14, 14, 15, 16, 16, 16, 17, 17, 17, 18};
    if (mainStep < 0) mainStep = 0;
    if (mainStep >= static_cast<int32_t>(std::size(kMini))) return 20;
    return kMini[mainStep];
}

int32_t ZoomStepAtOrAbove(double scale, int32_t highest) {
    for (int32_t step = 0; step < highest && step < kZoomSteps; ++step)
        if (ZoomStepScales[static_cast<size_t>(step)] >= scale) return step;
    return highest;
}

const std::array<UsageBandButton, kUsageBands> kUsageBandButtons = {{
    {"Wbtn", "Wbtn2", "Global", "Global", 8, 8, 18, 17, "GlobalExecute", false},
    {"Abtn", "Abtn2", "World", "Zone", 9, 27, 16, 16, "WorldExecute", false},
    {"Bbtn", "Bbtn2", "Overview", "Overview", 10, 28, 15, 15, "OverviewExecute", false},
    {"Cbtn", "Cbtn2", "Crossing", "General", 11, 29, 13, 13, "CrossingExecute", true},
    {"Dbtn", "Dbtn2", "Coastal", "Coastal", 12, 30, 10, 10, "CoastalExecute", true},
    {"Ebtn", "Ebtn2", "Approach", "Approach", 13, 31, 7, 7, "ApproachExecute", true},
    {"Fbtn", "Fbtn2", "Harbour", "Harbour", 14, 32, 4, 4, "HarbourExecute", true},
    {"Gbtn", "Gbtn2", "Plan", "Berthing", 15, 33, 1, 1, "PlanExecute", true},
}};

}  // namespace display
