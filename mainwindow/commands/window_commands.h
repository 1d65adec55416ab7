#pragma once

// The tool bar's commands that show the program's windows.

class CommandRegistry;
class MainWindow;

// Registers the handlers and binds the tool bar's buttons to them.
void RegisterWindowCommands(CommandRegistry& commands);
void BindWindowCommands(MainWindow& window);
