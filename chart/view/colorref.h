#pragma once

// Palette entries and kernel colours are COLORREF values (0x00BBGGRR).

#include <QColor>
#include <cstdint>

namespace chart::view {

inline QColor ColorRefColour(uint32_t colorref) {
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

}  // namespace chart::view
