#pragma once

// The program's 8-bit texts where they meet Qt.

#include <QString>
#include <string>

#include "platform/win/code_page.h"

namespace manualupdate::ui {

inline QString FromCp(const std::string& s) { return QString::fromStdString(win::Cp1252ToUtf8(s)); }
inline std::string ToCp(const QString& s) { return win::Utf8ToCp1252(s.toStdString(), false); }

}  // namespace manualupdate::ui
