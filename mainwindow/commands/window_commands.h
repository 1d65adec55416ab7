#pragma once

namespace mainwindow {

class CommandRegistry;
class MainWindow;

// The tool bar's commands that show the program's windows.

// Registers the handlers and binds the tool bar's buttons to them.
void RegisterWindowCommands(CommandRegistry& commands);
void BindWindowCommands(MainWindow& window);

}  // namespace mainwindow
