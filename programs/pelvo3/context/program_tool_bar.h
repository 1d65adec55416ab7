#pragma once

// Buttons the program's parts add to the main window's top tool bar, each
// click bound to a command of the command registry.

#include <span>

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ToolButton {
    const char* name;
    const char* text;
    const char* hint;
    const char* command;  // run by a click
};

// Adds `buttons` to the top tool bar ("ToolBar1") in their order, before
// the palette list: checkable, `down` at first, each click bound to its
// command. False without the bar.
bool AddToolBarButtons(mainwindow::MainWindow& window, std::span<const ToolButton> buttons, bool down);

}  // namespace pelvo3
