#pragma once

// What a maths error does in this program: nothing visible. A domain error
// (the square root of -1), a pole (the logarithm of 0), an overflow or an
// underflow never stops the run and shows no message; the failing function
// gives 0.0 and the computation that asked for it goes on.
//
// The C library answers such errors with NaN or an infinity and a raised
// floating-point flag; it only stops the process with SIGFPE where a trap
// for the flag is switched on. The program's entry switches every trap off,
// and the functions below give 0.0 where the library would give NaN or an
// infinity.

namespace shell::common {

// Switches off the floating-point traps of the calling thread (threads it
// starts afterwards inherit its setting) and clears the raised flags. The
// program's entry calls it before any other thread exists.
void QuietMathErrors();
// True when no floating-point trap is on in the calling thread.
bool MathErrorsQuiet();

// 0.0 for NaN or an infinity, else the value.
double MathResult(double value);

// The maths library's functions with the program's rule for their errors.
double Sqrt(double x);
double Log(double x);
double Log10(double x);
double Acos(double x);
double Asin(double x);
double Pow(double base, double exponent);

}  // namespace shell::common
