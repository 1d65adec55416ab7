// The one reading of typed numbers every edit of the main window shares.

#include "mainwindow/commands/typed_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TypedNumber, EitherSeparatorUnitsAndBlanksIncompleteAndForeignTexts) {
    struct Case {
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12,5", 12.5},     {"12.5", 12.5},   {" 3 kn ", 3.0}, {"-4,25", -4.25}, {"7.", 7.0},
        {"", std::nullopt}, {".5", std::nullopt}, {",5", std::nullopt}, {"5,", std::nullopt},
        {" kn", std::nullopt}, {"1,2,3", std::nullopt}, {"abc", std::nullopt}, {"5x", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto v = commands::ReadTypedNumber(c.typed, {"kn"});
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) EXPECT_DOUBLE_EQ(*v, *c.value);
    }
}

}  // namespace
