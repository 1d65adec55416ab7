#pragma once

// For the wiring test: when "PELVO3_WIRING_FILE" names a file, the running
// program writes its wiring report there once the initial state is in,
// after making every window so that the hooks their making binds are seen.

#include "shell/cycles/hook_list.h"

namespace language {
class Language;
}
namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;
class ProgramCycles;

class WiringReportWriter {
public:
    WiringReportWriter(ProgramContext& context, ProgramCycles& cycles, language::Language& language,
                       mainwindow::MainWindow& window);

private:
    cycles::ListedHook hook_;
    bool written_ = false;
};

}  // namespace pelvo3
