#pragma once

// What the weather components answer for one queried quantity: nothing, a
// small or a plain integer, a real, a date (days since 30 December 1899) or
// a text. The typed form of the components' result VARIANT.

#include <cstdint>
#include <limits>
#include <string>

namespace weatherservice {

struct WeatherValue {
    enum class Type { Empty, Int16, Int32, Double, Date, Text };
    Type type = Type::Empty;
    int32_t integer = 0;
    double number = 0.0;
    std::string text;

    bool empty() const { return type == Type::Empty; }
    static WeatherValue Int16(int32_t v) { return {Type::Int16, v, 0.0, {}}; }
    static WeatherValue Int32(int32_t v) { return {Type::Int32, v, 0.0, {}}; }
    static WeatherValue Real(double v) { return {Type::Double, 0, v, {}}; }
    static WeatherValue Date(double v) { return {Type::Date, 0, v, {}}; }
    static WeatherValue Text(std::string v) { return {Type::Text, 0, 0.0, std::move(v)}; }
};

// A weather value that is not available.
inline constexpr double kNoValue = std::numeric_limits<double>::max();

}  // namespace weatherservice
