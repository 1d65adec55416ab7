#pragma once

// Text of a fixed character field, never read past it.

#include <cstddef>
#include <string>

namespace sensors::ui {

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string(field, n);
}

}  // namespace sensors::ui
