#pragma once

// The bridge's 8-bit texts (code page bytes, the degree sign 0xB0) to and from Qt.

#include <QString>

#include <string>

namespace bridge::ui {

inline QString L1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string Str(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace bridge::ui
