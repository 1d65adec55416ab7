#pragma once

// Where the main window's command group of the chart's edit toolbars sends
// its commands: the running chart interaction, by handler name.

#include <string_view>

namespace interaction {

class CommandSink {
public:
    virtual ~CommandSink() = default;
    // False when the interaction has no command of that name.
    virtual bool RunInteractionCommand(std::string_view name) = 0;
};

}  // namespace interaction
