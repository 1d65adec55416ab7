#include "platform/iso8211/ddf_subfield_defn.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace iso8211 {

namespace {

// Text of a fixed or variable value, trimmed of the blanks text formats pad with.
std::string_view trimmedNumberText(const char* data, int length) {
    std::string_view text(data, static_cast<size_t>(length));
    while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return text;
}

// The width in "(n)" after a format letter; -1 when malformed, 0 when absent.
int parenWidth(std::string_view rest) {
    if (rest.empty()) return 0;
    if (rest.front() != '(' || rest.back() != ')' || rest.size() < 3) return -1;
    std::string_view digits = rest.substr(1, rest.size() - 2);
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value < 0) return -1;
    return value;
}

// Appends the text of a number: unit-terminated when variable, else zero-padded
// after the sign to the width; false when it does not fit.
bool appendNumberText(std::string& out, std::string_view digits, bool variable, int width) {
    if (variable) {
        out.append(digits);
        out.push_back(DDF_UNIT_TERMINATOR);
        return true;
    }
    if (static_cast<int>(digits.size()) > width) return false;
    size_t pad = static_cast<size_t>(width) - digits.size();
    if (!digits.empty() && digits.front() == '-') {
        out.push_back('-');
        digits.remove_prefix(1);
    }
    out.append(pad, '0');
    out.append(digits);
    return true;
}

// Rounds half away from zero; false outside what an int64_t holds.
bool roundToInt64(double value, int64_t* out) {
    const double rounded = value < 0 ? value - 0.5 : value + 0.5;
    if (!(rounded > -9.3e18 && rounded < 9.3e18)) return false;
    *out = static_cast<int64_t>(rounded);
    return true;
}

// A real read as an integer: the fraction cut; false for a value no
// int64_t holds (then the nearer limit, 0 for NaN).
bool truncatedToInt64(double value, int64_t* out) {
    if (value > -9.2e18 && value < 9.2e18) {
        *out = static_cast<int64_t>(value);
        return true;
    }
    *out = value > 0 ? std::numeric_limits<int64_t>::max() : value < 0 ? std::numeric_limits<int64_t>::min() : 0;
    return false;
}

}  // namespace

bool DDFSubfieldDefn::SetFormat(std::string_view format, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = "subfield " + name_ + ": format \"" + std::string(format) + "\" " + why;
        return false;
    };
    // Fixed widths beyond this can never fit a record.
    constexpr int kMaxWidth = 1 << 24;

    format_ = format;
    binaryFormat_ = NotBinary;
    bigEndian_ = false;
    variable_ = true;
    width_ = 0;
    if (format.empty()) return fail("is empty");

    const char kind = format.front();
    switch (kind) {
        case 'A':
        case 'C':
        case 'I':
        case 'R':
        case 'S': {
            const int w = parenWidth(format.substr(1));
            if (w < 0 || w > kMaxWidth) return fail("has a bad width");
            width_ = w;
            variable_ = w == 0;
            type_ = kind == 'I' ? DDFInt : (kind == 'R' || kind == 'S') ? DDFFloat : DDFString;
            return true;
        }
        case 'B': {
            const int bits = parenWidth(format.substr(1));
            if (bits <= 0 || bits % 8 != 0 || bits / 8 > kMaxWidth)
                return fail("needs a bit count that is a multiple of 8");
            width_ = bits / 8;
            variable_ = false;
            bigEndian_ = true;
            binaryFormat_ = UInt;
            type_ = width_ <= 4 ? DDFInt : DDFBinaryString;
            return true;
        }
        case 'b': {
            if (format.size() != 3 || format[1] < '1' || format[1] > '5' || format[2] < '1' || format[2] > '8')
                return fail("is not a binary form bXY");
            binaryFormat_ = static_cast<DDFBinaryFormat>(format[1] - '0');
            width_ = format[2] - '0';
            variable_ = false;
            if (binaryFormat_ == UInt || binaryFormat_ == SInt) {
                if (width_ != 1 && width_ != 2 && width_ != 4 && width_ != 8)
                    return fail("has an integer width other than 1, 2, 4 or 8");
                type_ = DDFInt;
            } else if (binaryFormat_ == FloatReal) {
                if (width_ != 4 && width_ != 8) return fail("has a float width other than 4 or 8");
                type_ = DDFFloat;
            } else {
                return fail("uses a binary form that is not supported");
            }
            return true;
        }
        default: return fail("has an unknown type");
    }
}

int DDFSubfieldDefn::GetDataLength(const char* data, int maxBytes, int* consumed) const {
    if (maxBytes < 0) maxBytes = 0;
    if (!variable_) {
        const int length = width_ <= maxBytes ? width_ : maxBytes;
        if (consumed) *consumed = length;
        return length;
    }
    int length = 0;
    while (length < maxBytes && data[length] != DDF_UNIT_TERMINATOR && data[length] != DDF_FIELD_TERMINATOR) ++length;
    if (consumed) {
        // A field terminator ends the field, not this value: it is left for the field.
        *consumed = length < maxBytes && data[length] == DDF_UNIT_TERMINATOR ? length + 1 : length;
    }
    return length;
}

std::string DDFSubfieldDefn::ExtractStringData(const char* data, int maxBytes, int* consumed, bool* ok) const {
    int used = 0;
    const int length = GetDataLength(data, maxBytes, &used);
    if (consumed) *consumed = used;
    const bool complete = variable_ || length == width_;
    if (ok) *ok = complete;
    return std::string(data, static_cast<size_t>(length));
}

int64_t DDFSubfieldDefn::ExtractIntData(const char* data, int maxBytes, int* consumed, bool* ok) const {
    int used = 0;
    const int length = GetDataLength(data, maxBytes, &used);
    if (consumed) *consumed = used;
    if (!variable_ && length < width_) {
        if (ok) *ok = false;
        return 0;
    }
    if (ok) *ok = true;

    if (binaryFormat_ == NotBinary) {
        std::string_view text = trimmedNumberText(data, length);
        if (text.empty()) return 0;
        // Integer text may carry a decimal part in real-world files; it is cut.
        int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        if (type_ != DDFFloat) return value;
    }
    if (type_ == DDFFloat || binaryFormat_ == FloatReal) {
        int64_t whole = 0;
        if (!truncatedToInt64(ExtractFloatData(data, maxBytes, nullptr), &whole) && ok) *ok = false;
        return whole;
    }

    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const int n = width_ > 8 ? 8 : width_;
    uint64_t raw = 0;
    for (int i = 0; i < n; ++i) {
        const int index = bigEndian_ ? i : n - 1 - i;
        raw = (raw << 8) | bytes[index];
    }
    if (binaryFormat_ == SInt && n < 8) {
        const uint64_t sign = uint64_t{1} << (8 * n - 1);
        if (raw & sign) raw |= ~((sign << 1) - 1);
    }
    return static_cast<int64_t>(raw);
}

double DDFSubfieldDefn::ExtractFloatData(const char* data, int maxBytes, int* consumed, bool* ok) const {
    int used = 0;
    const int length = GetDataLength(data, maxBytes, &used);
    if (consumed) *consumed = used;
    if (!variable_ && length < width_) {
        if (ok) *ok = false;
        return 0.0;
    }
    if (ok) *ok = true;

    if (binaryFormat_ == NotBinary) {
        std::string_view text = trimmedNumberText(data, length);
        double value = 0.0;
        if (!text.empty()) std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    if (binaryFormat_ == FloatReal) {
        unsigned char bytes[8];
        for (int i = 0; i < width_; ++i) bytes[i] = static_cast<unsigned char>(data[i]);
        if (width_ == 4) {
            uint32_t bits = 0;
            for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes[i];
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    return static_cast<double>(ExtractIntData(data, maxBytes, nullptr));
}

bool DDFSubfieldDefn::FormatStringValue(std::string& out, std::string_view value) const {
    if (variable_) {
        // A terminator inside the text would split the value on reading.
        if (value.find(DDF_UNIT_TERMINATOR) != std::string_view::npos ||
            value.find(DDF_FIELD_TERMINATOR) != std::string_view::npos)
            return false;
        out.append(value);
        out.push_back(DDF_UNIT_TERMINATOR);
        return true;
    }
    if (static_cast<int>(value.size()) > width_) return false;
    out.append(value);
    out.append(static_cast<size_t>(width_) - value.size(), binaryFormat_ == NotBinary ? ' ' : '\0');
    return true;
}

bool DDFSubfieldDefn::FormatIntValue(std::string& out, int64_t value) const {
    if (binaryFormat_ == NotBinary) {
        if (type_ == DDFFloat) return FormatFloatValue(out, static_cast<double>(value));
        char text[24];
        auto [end, ec] = std::to_chars(text, text + sizeof text, value);
        (void)ec;
        return appendNumberText(out, std::string_view(text, static_cast<size_t>(end - text)), variable_, width_);
    }
    if (binaryFormat_ == FloatReal) return FormatFloatValue(out, static_cast<double>(value));

    const int n = width_;
    if (n < 8) {
        const int bits = 8 * n;
        if (binaryFormat_ == UInt && (value < 0 || value > static_cast<int64_t>((uint64_t{1} << bits) - 1)))
            return false;
        if (binaryFormat_ == SInt && (value < -(int64_t{1} << (bits - 1)) || value > (int64_t{1} << (bits - 1)) - 1))
            return false;
    } else if (n == 8 && binaryFormat_ == UInt && value < 0) {
        return false;
    }
    const auto raw = static_cast<uint64_t>(value);
    const size_t start = out.size();
    out.append(static_cast<size_t>(n), '\0');
    for (int i = 0; i < n && i < 8; ++i) {
        const int index = bigEndian_ ? n - 1 - i : i;
        out[start + static_cast<size_t>(index)] = static_cast<char>((raw >> (8 * i)) & 0xff);
    }
    return true;
}

bool DDFSubfieldDefn::FormatFloatValue(std::string& out, double value) const {
    if (binaryFormat_ == FloatReal) {
        unsigned char bytes[8];
        if (width_ == 4) {
            const float f = static_cast<float>(value);
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        } else {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
        }
        out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(width_));
        return true;
    }
    if (binaryFormat_ != NotBinary || type_ == DDFInt) {
        int64_t whole = 0;
        return roundToInt64(value, &whole) && FormatIntValue(out, whole);
    }
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return false;
    return appendNumberText(out, std::string_view(text, static_cast<size_t>(end - text)), variable_, width_);
}

void DDFSubfieldDefn::FormatDefaultValue(std::string& out) const {
    if (variable_) {
        out.push_back(DDF_UNIT_TERMINATOR);
        return;
    }
    out.append(static_cast<size_t>(width_), binaryFormat_ == NotBinary ? ' ' : '\0');
}

}  // namespace iso8211
