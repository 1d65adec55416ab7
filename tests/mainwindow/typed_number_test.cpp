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
        const auto v = mainwindow::commands::ReadTypedNumber(c.typed, {"kn"});
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value);
        }
    }
}

}  // namespace

namespace {

// The edits are rewritten from their values only when more than 800 ms
// have passed since the last key.
TEST(EditHoldOff, RewritesOnlyAfterTheLastKeyHasRested) {
    using namespace std::chrono_literals;
    mainwindow::commands::EditHoldOff holdOff;
    const auto t0 = mainwindow::commands::EditHoldOff::Clock::now();
    EXPECT_TRUE(holdOff.MayRewrite(t0));  // nothing typed yet
    holdOff.KeyReleased(t0);
    EXPECT_FALSE(holdOff.MayRewrite(t0 + 100ms));
    EXPECT_FALSE(holdOff.MayRewrite(t0 + 800ms));
    EXPECT_TRUE(holdOff.MayRewrite(t0 + 801ms));
}

}  // namespace
