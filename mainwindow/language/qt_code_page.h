#pragma once

// The program's 8-bit texts where they meet Qt's Unicode strings.

#include <QString>
#include <string>
#include <string_view>

#include "platform/win/code_page.h"

namespace language {

inline QString FromCodePage(std::string_view text) { return QString::fromStdString(win::Cp1252ToUtf8(text)); }
inline std::string ToCodePage(const QString& text) { return win::Utf8ToCp1252(text.toStdString(), false); }

}  // namespace language
