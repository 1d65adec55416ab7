#include "shell/common/math_errors.h"

#include <cfenv>
#include <cmath>

namespace shell::common {

void QuietMathErrors() {
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

bool MathErrorsQuiet() {
#if defined(__GLIBC__)
    return fegetexcept() == 0;
#else
    return true;
#endif
}

double MathResult(double value) { return std::isfinite(value) ? value : 0.0; }

double Sqrt(double x) { return MathResult(std::sqrt(x)); }
double Log(double x) { return MathResult(std::log(x)); }
double Log10(double x) { return MathResult(std::log10(x)); }
double Acos(double x) { return MathResult(std::acos(x)); }
double Asin(double x) { return MathResult(std::asin(x)); }
double Pow(double base, double exponent) { return MathResult(std::pow(base, exponent)); }

}  // namespace shell::common
