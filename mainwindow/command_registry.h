#pragma once

// The main window's command handlers by name. A handler is a free function
// (mainwindow/commands/<group>.cpp) that gets the program context and the
// window's controls; the window runs one when a control fires, the program
// runs one without a sender. Running is a command's edge: a handler that
// throws ends only itself, and the failure is counted by kind.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/caught_failure.h"

namespace pelvo3 {
struct ProgramContext;
}  // namespace pelvo3

namespace mainwindow {

class Controls;
// Handlers get the program's context: the records and parts they work on.
using ProgramContext = pelvo3::ProgramContext;

using CommandHandler = void (*)(ProgramContext& context, Controls& controls);

class CommandRegistry {
public:
    // False (and nothing registered) for an empty name, a name already taken or no handler.
    bool Register(std::string name, CommandHandler handler);
    bool Has(std::string_view name) const;
    // Runs the handler; false when none has the name or the handler threw.
    bool Run(std::string_view name, pelvo3::ProgramContext& context, Controls& controls);
    std::vector<std::string> Names() const;

    // Handlers that ended by an exception, by kind, and the last one's text.
    struct Failures {
        uint64_t standard = 0;  // std::exception (out of memory and system errors too)
        uint64_t other = 0;
        std::string last;  // "<handler>: <what>"
    };
    Failures failures() const;

private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;
    win::FailureCounts failureCounts_;
    std::string lastFailure_;
};

}  // namespace mainwindow
