// The handlers' own scanf: for every format the sentence handlers use, over
// random converted lines, it stores what the C library's sscanf stores and
// returns what it returns; numbers in forms NMEA never writes are refused.

#include "sensors/line_scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using sensors::ScanLine;

// The formats of the own-ship handlers.
const char* const kFormats[] = {
    "%*5s%*f%167s%d%d%*s%*f%*f%*f%f",
    "%*5s%d%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s",
    "%*6s   %f      %f      %1s  %f      %f      %1s  %f     %1s  %f      %1s",
    "%*6s %f %1s  %f %1s %f %1s %*f %*f %1s",
    "%*6s%*6s%*6s%*f%*1s%*f%*1s%1s%1s%1s%1s",
    "%*6s%*d%*d%f   %f    %*f   %f    %f",
    "%*6s%*d%2ld%lf%1s%3ld%lf%1s",
    "%*6s%*f%*f%f",
    "%*6s%*f%*s%*f%*s%*f%*s%*f%*s%1s    %1s    %1s    %1s    %1s",
    "%*6s%*f%*s%f",
    "%*6s%*s%*s%*s %d %f %f %f %f %167s",
    "%*6s%*s%*s%*s%d%1s",
    "%*6s%*s%*s%d %f %f %f %f %167s",
    "%*6s%*s%*s%d%*d%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
    "%*6s%*s%*s%f %f %f",
    "%*6s%*s%d%*d%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
    "%*6s%*s%f %f %f",
    "%*6s%167s",
    "%*6s%167s%167s",
    "%*6s%1s%1s%f%*s%f%*s%f",
    "%*6s%2d%2d%f%1s%2ld%f%1s%3ld%f%1s%f%f%2d%2d%2d%*s%*s%1s%1s",
    "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%167s%d%f",
    "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%167s%d%f%*s%*s%*s%*s%1s",
    "%*6s%2d%2d%f%d%d%d",
    "%*6s%2ld%f%1s%3ld%f%1s%2d%2d%f%1s%1s",
    "%*6s%f",
    "%*6s%f%*1s%*f%*1s%f%1s",
    "%*6s%f%*1s%f%*1s%f",
    "%*6s%f%*1s%f%*1s%f%1s%*f%*1s%1s",
    "%*6s%f%167s",
    "%*6s%f%1s",
    "%*6s%f%1s%*f%*s%f%1s",
    "%*6s%f%1s%f%1s",
    "%*6s%f%1s%f%1s%1s",
    "%*6s%f%f",
    "%*8s%*f%*s%*f%*s%f",
    "%*8s%*f%*s%*f%*s%f%f",
    "%*8s%1s%167s",
    "%*8s%1s%1s%*s%*s%*s%1s%*s%167s%d",
    "%*8s%f%1s%f%1s%f%f",
};

// Storage for the values of one format, filled with the same marks before
// each run.
struct Values {
    struct Value {
        char type;  // d, l (long), f, g (double), s
        int i = 0;
        long l = 0;
        float f = 0;
        double g = 0;
        char s[168] = {};
    };
    std::vector<Value> values;
    void* args[32] = {};

    explicit Values(const char* format) {
        for (const char* p = format; *p; ++p) {
            if (*p != '%') continue;
            ++p;
            if (*p == '*') continue;
            while (*p >= '0' && *p <= '9') ++p;
            const bool isLong = *p == 'l';
            if (isLong) ++p;
            values.push_back({*p == 'd' ? (isLong ? 'l' : 'd') : *p == 'f' ? (isLong ? 'g' : 'f') : 's'});
        }
        for (std::size_t k = 0; k < values.size(); ++k) {
            Value& v = values[k];
            v.i = -77;
            v.l = -88;
            v.f = -9.5f;
            v.g = -10.5;
            std::strcpy(v.s, "MARK");
            args[k] = v.type == 'd'   ? static_cast<void*>(&v.i)
                      : v.type == 'l' ? static_cast<void*>(&v.l)
                      : v.type == 'f' ? static_cast<void*>(&v.f)
                      : v.type == 'g' ? static_cast<void*>(&v.g)
                                      : static_cast<void*>(v.s);
        }
    }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat"
template <typename Scan>
int ScanWith(Scan scan, const std::string& line, const char* format, Values& v) {
    void** a = v.args;
    return scan(line.c_str(), format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23], a[24], a[25], a[26], a[27],
                a[28], a[29], a[30], a[31]);
}
#pragma GCC diagnostic pop

bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Fields as sensors send them, and as they come out of the line conversion
// (empty fields "0", blanks inside a field '_'), but no number in a form
// that NMEA never writes.
const char* const kTokens[] = {
    "0",
    "1",
    "08",
    "007",
    "-0",
    "-3.5",
    "+3.25",
    "5.",
    ".5",
    "-.5",
    ".",
    "-",
    "+",
    "12.5.6",
    "123519",
    "123519.00",
    "235959.999",
    "4807.038",
    "01131.000",
    "4916.45",
    "274.07",
    "022.4",
    "545.4",
    "1.5",
    "-10001",
    "99999999999999999999",
    "4294967296",
    "-1000000000000000000000000000000000000000000",
    "0.0000000000000000000000000000000000000000000001",
    "N",
    "S",
    "E",
    "W",
    "A",
    "V",
    "T",
    "M",
    "K",
    "R",
    "D",
    "P",
    "12A",
    "A12",
    "_",
    "1.5_",
    "W84",
    "DFSTD",
    "GN",
    "ND",
    "$GPGGA",
    "$PRHO",
    "$HEHDT",
    "$GP",
    "UTC",
    "12:30",
};

TEST(LineScanner, StoresAndReturnsWhatSscanfDoes) {
    std::mt19937 random(2024);
    for (const char* format : kFormats) {
        for (int n = 0; n < 600; ++n) {
            std::string line = random() % 2 ? "$GPXXX" : kTokens[random() % std::size(kTokens)];
            const int fields = static_cast<int>(random() % 36);
            for (int k = 0; k < fields; ++k) {
                line += random() % 5 ? " " : (random() % 2 ? "  " : "\t");
                line += kTokens[random() % std::size(kTokens)];
            }
            if (random() % 4 == 0) line.resize(random() % (line.size() + 1));
            Values ours(format), theirs(format);
            const int got = ScanWith(ScanLine, line, format, ours);
            const int want = ScanWith(std::sscanf, line, format, theirs);
            ASSERT_EQ(got, want) << format << " on \"" << line << "\"";
            for (std::size_t k = 0; k < ours.values.size(); ++k) {
                const Values::Value &a = ours.values[k], &b = theirs.values[k];
                ASSERT_TRUE(a.i == b.i && a.l == b.l && Same(a.f, b.f) && Same(a.g, b.g) && std::strcmp(a.s, b.s) == 0)
                    << "value " << k << " of " << format << " on \"" << line << "\": " << a.i << "/" << b.i << " "
                    << a.l << "/" << b.l << " " << a.f << "/" << b.f << " " << a.g << "/" << b.g << " " << a.s << "/"
                    << b.s;
            }
        }
    }
}

// What sscanf would read with an exponent, in hexadecimal or as infinity or
// not-a-number is no NMEA number: the read fails and the value stays.
TEST(LineScanner, RefusesNumbersNmeaNeverWrites) {
    for (const char* field : {"1e5", "2E-3", "5e", "0x1A", "-0X2", "inf", "INFINITY", "nan", "NaN(1)"}) {
        float value = -1.0f;
        char letter[2] = "?";
        const std::string line = std::string("$HEHDT ") + field + " T";
        EXPECT_EQ(ScanLine(line.c_str(), "%*6s%f%1s", &value, letter), 0) << field;
        EXPECT_EQ(value, -1.0f) << field;
        EXPECT_STREQ(letter, "?") << field;
    }
    // Digits that merely precede a letter still read as the number.
    float value = 0;
    char letter[2] = {};
    EXPECT_EQ(ScanLine("$HEHDT 00x T", "%*6s%f%1s", &value, letter), 2);
    EXPECT_EQ(value, 0.0f);
    EXPECT_STREQ(letter, "x");
}

}  // namespace
