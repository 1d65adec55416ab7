#pragma once

// Checkable buttons the program adds to the top tool bar ("ToolBar1"), each
// bound to the command its click runs. Main thread only.

#include <span>

namespace mainwindow {

class MainWindow;

struct ToolButton {
    const char* name;
    const char* text;
    const char* hint;
    const char* command;  // run by a click
};

// Adds `buttons` to the top tool bar in their order, before the palette
// list: checkable, `down` at first, each click bound to its command. False
// without the bar.
bool AddToolBarButtons(MainWindow& window, std::span<const ToolButton> buttons, bool down);

}  // namespace mainwindow
