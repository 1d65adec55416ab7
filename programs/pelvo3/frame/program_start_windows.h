#pragma once

// "--window=name" on the command line opens that window once the chart side
// has started, through the parts that open their windows by name.

#include "programs/pelvo3/context/program_steps.h"

namespace pelvo3 {

struct ProgramContext;

class ProgramStartWindows {
public:
    explicit ProgramStartWindows(ProgramContext& context);
    ProgramStartWindows(const ProgramStartWindows&) = delete;
    ProgramStartWindows& operator=(const ProgramStartWindows&) = delete;

    // Each "--window=" argument's window; a name no part knows is told on the status line.
    void Open();

private:
    ProgramContext& context_;
    PartSteps steps_;
};

}  // namespace pelvo3
