#pragma once

// The chart's editing tool bars: the Route, Track, Symbol and Tools buttons
// of the main tool bar, the route tool bar "RouteBar", the symbol tool bar
// "SymbBar" with its picture selection "SymbSelection", and the line and
// area tool bar "LineBar". Their handlers hand every command by name to the
// running chart interaction (ProgramContext::interaction).

#include <string_view>
#include <vector>

namespace mainwindow {

class CommandRegistry;
class MainWindow;

// Every handler name of the group.
std::vector<std::string_view> EditToolbarCommandNames();
// Registers the handlers; names already taken stay with their owner.
void RegisterEditToolbarCommands(CommandRegistry& commands);
// Adds the buttons (once) and binds them to their handlers.
void BuildEditToolbars(MainWindow& window);

}  // namespace mainwindow
