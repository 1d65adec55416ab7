#pragma once

// The program's palette in a colour scheme's window colours: every role the
// styles draw with (menus, lists, tool tips, bevels, disabled text).

#include <QPalette>

#include "mainwindow/window_colours.h"

namespace pelvo3 {

QPalette SchemePalette(const mainwindow::WindowColours& colours);

}  // namespace pelvo3
