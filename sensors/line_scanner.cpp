#include "sensors/line_scanner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <limits>

namespace sensors {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool LineScanner::Start() {
    if (failed_) return false;
    while (IsBlank(*p_)) ++p_;
    if (*p_ == '\0') failed_ = ended_ = true;
    return !failed_;
}

LineScanner& LineScanner::Literal(char c) {
    if (failed_) return *this;
    if (*p_ == c) {
        ++p_;
    } else {
        failed_ = true;
        ended_ = *p_ == '\0';
    }
    return *this;
}

LineScanner& LineScanner::Skip(int width) {
    if (!Start()) return *this;
    for (int n = 0; *p_ != '\0' && !IsBlank(*p_) && (width <= 0 || n < width); ++n) ++p_;
    return *this;
}

LineScanner& LineScanner::Text(char* out, int width) {
    if (!Start()) return *this;
    int n = 0;
    while (*p_ != '\0' && !IsBlank(*p_) && (width <= 0 || n < width)) out[n++] = *p_++;
    out[n] = '\0';
    ++assigned_;
    return *this;
}

template <typename T>
LineScanner& LineScanner::ReadInt(T& value, int width, bool store) {
    if (!Start()) return *this;
    const int limit = width > 0 ? width : INT_MAX;
    const char* q = p_;
    int n = 0;
    const bool negative = *q == '-';
    if ((*q == '-' || *q == '+') && n < limit) {
        ++q;
        ++n;
    }
    // Accumulated as the C library does: in a long, held at its limits.
    unsigned long magnitude = 0;
    bool overflow = false;
    const char* digits = q;
    for (; n < limit && IsDigit(*q); ++q, ++n) {
        const unsigned d = static_cast<unsigned>(*q - '0');
        if (magnitude > (ULONG_MAX - d) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + d;
    }
    if (q == digits) {
        failed_ = true;
        return *this;
    }
    p_ = q;
    if (!store) return *this;
    long v;
    if (!negative)
        v = overflow || magnitude > static_cast<unsigned long>(LONG_MAX) ? LONG_MAX : static_cast<long>(magnitude);
    else if (overflow || magnitude > static_cast<unsigned long>(LONG_MAX) + 1)
        v = LONG_MIN;
    else
        v = static_cast<long>(0 - magnitude);
    value = static_cast<T>(v);
    ++assigned_;
    return *this;
}

std::size_t LineScanner::NumberLength(bool allowPoint) const {
    const char* q = p_;
    if (*q == '-' || *q == '+') ++q;
    bool digits = false;
    while (IsDigit(*q)) {
        ++q;
        digits = true;
    }
    if (allowPoint && *q == '.') {
        ++q;
        while (IsDigit(*q)) {
            ++q;
            digits = true;
        }
    }
    return digits ? static_cast<std::size_t>(q - p_) : 0;
}

template <typename T>
LineScanner& LineScanner::ReadNumber(T& value, bool store) {
    if (!Start()) return *this;
    const std::size_t length = NumberLength(true);
    const char* end = p_ + length;
    // What scanf would go on reading as an exponent or a hexadecimal number
    // is no NMEA number.
    const bool hexadecimal = length > 0 && end[-1] == '0' && (end[0] == 'x' || end[0] == 'X') &&
                             NumberLength(false) == length && (length == 1 || !IsDigit(end[-2]));
    if (length == 0 || *end == 'e' || *end == 'E' || hexadecimal) {
        failed_ = true;
        return *this;
    }
    const char* from = *p_ == '+' ? p_ + 1 : p_;
    p_ = end;
    if (!store) return *this;
    T v{};
    const auto [stop, error] = std::from_chars(from, end, v, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity, too small zero, as the C library does.
        bool whole = false;
        for (const char* c = from; c < end && *c != '.'; ++c) whole = whole || (*c >= '1' && *c <= '9');
        v = whole ? std::numeric_limits<T>::infinity() : T{0};
        if (*from == '-') v = -v;
    } else if (error != std::errc{} || stop != end) {
        failed_ = true;
        return *this;
    }
    value = v;
    ++assigned_;
    return *this;
}

LineScanner& LineScanner::SkipNumber() {
    float ignored = 0;
    return ReadNumber(ignored, false);
}

LineScanner& LineScanner::SkipInt() {
    long ignored = 0;
    return ReadInt(ignored, 0, false);
}

LineScanner& LineScanner::Int(int& value, int width) { return ReadInt(value, width, true); }
LineScanner& LineScanner::Int(long& value, int width) { return ReadInt(value, width, true); }
LineScanner& LineScanner::Number(float& value) { return ReadNumber(value, true); }
LineScanner& LineScanner::Number(double& value) { return ReadNumber(value, true); }

int ScanLine(const char* line, const char* format, ...) {
    LineScanner scan(line);
    std::va_list args;
    va_start(args, format);
    for (const char* f = format; *f != '\0' && !scan.Failed(); ++f) {
        if (IsBlank(*f)) continue;  // the reads skip blanks themselves
        if (*f != '%' || f[1] == '%') {
            scan.Literal(*f == '%' ? *++f : *f);
            continue;
        }
        ++f;
        const bool suppressed = *f == '*';
        if (suppressed) ++f;
        int width = 0;
        while (IsDigit(*f)) width = width * 10 + (*f++ - '0');
        const bool isLong = *f == 'l';
        if (isLong) ++f;
        switch (*f) {
            case 'd':
                if (suppressed)
                    scan.SkipInt();
                else if (isLong)
                    scan.Int(*va_arg(args, long*), width);
                else
                    scan.Int(*va_arg(args, int*), width);
                break;
            case 'f':
                if (suppressed)
                    scan.SkipNumber();
                else if (isLong)
                    scan.Number(*va_arg(args, double*));
                else
                    scan.Number(*va_arg(args, float*));
                break;
            case 's':
                if (suppressed)
                    scan.Skip(width);
                else
                    scan.Text(va_arg(args, char*), width);
                break;
            default: va_end(args); return -1;  // a directive the handlers never use
        }
        if (*f == '\0') break;
    }
    va_end(args);
    return scan.Assigned() > 0 || !scan.EndedEarly() ? scan.Assigned() : -1;
}

}  // namespace sensors
