#pragma once

// Reads the values of a converted sentence line (fields separated by
// blanks, empty fields as "0") the way the C library's sscanf reads them
// with %d, %f and %s, at a fraction of its cost: each read skips blanks
// first and takes the longest run that forms its value; the first read that
// fails ends the scan and every later read leaves its target as it was.
//
// Numbers are plain decimals, as NMEA writes them: a sign, digits and one
// point. A number that sscanf would read with an exponent, in hexadecimal or
// as "inf" or "nan" is a failed read here.

#include <cstddef>

namespace sensors {

// sscanf for the directives the sentence handlers use: blanks, %d, %ld,
// %f, %lf and %s, each with an optional width and '*'. Returns the values
// stored, or -1 when the line ended before the first one, as sscanf does.
int ScanLine(const char* line, const char* format, ...) __attribute__((format(scanf, 2, 3)));

class LineScanner {
public:
    explicit LineScanner(const char* line) : p_(line) {}

    // %*s, %*Ns: skips a word (at most width characters; 0 no limit).
    LineScanner& Skip(int width = 0);
    // %*f, %*d.
    LineScanner& SkipNumber();
    LineScanner& SkipInt();
    // %d, %Nd, %ld, %Nld.
    LineScanner& Int(int& value, int width = 0);
    LineScanner& Int(long& value, int width = 0);
    // %f, %lf.
    LineScanner& Number(float& value);
    LineScanner& Number(double& value);
    // %s, %Ns: out takes at most width characters (0 no limit) and the
    // terminator.
    LineScanner& Text(char* out, int width);

    // Values stored so far.
    int Assigned() const { return assigned_; }
    bool Failed() const { return failed_; }
    // The line ended before a read (rather than a read not matching).
    bool EndedEarly() const { return ended_; }
    // An ordinary character of a format: it must stand next, blanks not
    // skipped.
    LineScanner& Literal(char c);

private:
    // Skips blanks; false (and the scan failed) at the end of the line.
    bool Start();
    // The extent of a decimal number at p_; 0 when there is none.
    std::size_t NumberLength(bool allowPoint) const;
    template <typename T>
    LineScanner& ReadInt(T& value, int width, bool store);
    template <typename T>
    LineScanner& ReadNumber(T& value, bool store);

    const char* p_;
    int assigned_ = 0;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace sensors
