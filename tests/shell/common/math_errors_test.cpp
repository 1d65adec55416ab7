#include "shell/common/math_errors.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <thread>

using namespace shell::common;

// Every error of the maths library gives 0.0; good arguments give the
// library's own answer.
TEST(MathErrors, AFailingFunctionGivesZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double result;
        double expected;
    };
    const Case cases[] = {
        {"sqrt(-1)", Sqrt(-1.0), 0.0},       {"log(0)", Log(0.0), 0.0},         {"log(-1)", Log(-1.0), 0.0},
        {"log10(0)", Log10(0.0), 0.0},       {"acos(2)", Acos(2.0), 0.0},       {"asin(-1.5)", Asin(-1.5), 0.0},
        {"pow(0,-1)", Pow(0.0, -1.0), 0.0},  {"pow(-8,1/3)", Pow(-8.0, 1.0 / 3.0), 0.0},
        {"pow(10,400)", Pow(10.0, 400.0), 0.0}, {"sqrt(nan)", Sqrt(std::nan("")), 0.0},
        {"log(inf)", Log(inf), 0.0},         {"sqrt(2.25)", Sqrt(2.25), 1.5},   {"log10(1000)", Log10(1000.0), 3.0},
        {"acos(-1)", Acos(-1.0), std::acos(-1.0)}, {"pow(2,10)", Pow(2.0, 10.0), 1024.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.result, c.expected) << c.what;
}

// A trap left on by anyone before the entry is switched off, in the thread
// and in the threads it starts, so a NaN never ends the process.
TEST(MathErrors, QuietMathErrorsSwitchesTheTrapsOffForLaterThreads) {
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    EXPECT_FALSE(MathErrorsQuiet());
    QuietMathErrors();
    EXPECT_TRUE(MathErrorsQuiet());
    bool quietThere = false;
    double there = -1.0;
    std::thread([&] {
        quietThere = MathErrorsQuiet();
        volatile double minusOne = -1.0;
        there = std::sqrt(minusOne);
    }).join();
    EXPECT_TRUE(quietThere);
    EXPECT_TRUE(std::isnan(there));
}
