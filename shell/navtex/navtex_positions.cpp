#include "shell/navtex/navtex_positions.h"

#include <charconv>
#include <string>

namespace shell::navtex {

namespace {

// The text with blanks around it, read by 1-based index as the position forms
// are described; reads outside the text give a blank.
class PaddedText {
public:
    explicit PaddedText(std::string_view text) {
        padded_.reserve(text.size() + 14);
        padded_ =
            "\x01"
            "     ";                                          // index 0 is never read as text
        for (char c : text) padded_ += (c == ',') ? '.' : c;  // one decimal mark for all locales
        padded_ += "        ";
    }

    long Length() const { return static_cast<long>(padded_.size()) - 1; }

    char At(long index) const {
        return (index >= 1 && index <= Length()) ? padded_[static_cast<std::size_t>(index)] : ' ';
    }

    std::string_view Sub(long start, long count) const {
        if (count <= 0) return {};
        long end = start + count;
        if (start < 1) start = 1;
        if (end > Length() + 1) end = Length() + 1;
        if (start >= end) return {};
        return std::string_view(padded_).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }

private:
    std::string padded_;
};

// An unsigned decimal number, blanks around it allowed: "58", " 8", "32.3".
bool ParseNumber(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    if (digits == 0 || points > 1) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Degrees plus minutes / 60, minutes in single precision.
bool ParseDegreesMinutes(std::string_view degreesText, std::string_view minutesText, double limit, bool negative,
                         double& value) {
    double degrees = 0, minutes = 0;
    if (!ParseNumber(degreesText, degrees) || !ParseNumber(minutesText, minutes)) return false;
    value = degrees + static_cast<float>(minutes) / 60.0f;
    if (value > limit) return false;
    if (negative) value = -value;
    return true;
}

bool ParseDecimalDegrees(std::string_view text, double limit, bool negative, double& value) {
    if (!ParseNumber(text, value) || value > limit) return false;
    if (negative) value = -value;
    return true;
}

// Minutes length of the first hemisphere letter at the offsets where it may
// stand after the minutes; 0 when there is none.
int MinutesLengthAt(const PaddedText& p, long i, char letter) {
    static constexpr struct {
        long offset;
        int length;
    } kPlaces[] = {{3, 2}, {5, 4}, {6, 5}, {7, 6}, {8, 7}};
    for (const auto& place : kPlaces) {
        if (p.At(i + place.offset) == letter) return place.length;
    }
    return 0;
}

void Append(std::vector<GeoPoint>& positions, double latitude, double longitude) {
    positions.push_back(GeoPoint{deg2nrm(longitude), deg2nrm(latitude)});
}

// 58-32.3N 010-15.2E, 58 32.3N 010 15.2E, 58-32N 010-15E
void FindDegreesMinutesPairs(const PaddedText& p, std::vector<GeoPoint>& positions) {
    bool haveLatitude = false, haveLongitude = false;
    double latitude = 0, longitude = 0;
    for (long i = 8; i < p.Length() - 8; ++i) {
        const char c = p.At(i);
        if (!haveLatitude) {
            if ((c == '-' || c == ' ') && (p.At(i + 3) == '.' || p.At(i + 8) == '-')) {
                bool south = false;
                int length = MinutesLengthAt(p, i, 'N');
                if (length == 0) {
                    length = MinutesLengthAt(p, i, 'S');
                    south = true;
                }
                if (length > 0)
                    haveLatitude = ParseDegreesMinutes(p.Sub(i - 2, 2), p.Sub(i + 1, length), 90.0, south, latitude);
            }
        } else if (!haveLongitude) {
            if ((c == '-' || c == ' ') && (p.At(i + 3) == '.' || p.At(i - 8) == '-')) {
                bool west = false;
                int length = MinutesLengthAt(p, i, 'E');
                if (length == 0) {
                    length = MinutesLengthAt(p, i, 'W');
                    west = true;
                }
                if (length > 0)
                    haveLongitude = ParseDegreesMinutes(p.Sub(i - 3, 3), p.Sub(i + 1, length), 180.0, west, longitude);
            }
        }
        if (haveLatitude && haveLongitude) {
            Append(positions, latitude, longitude);
            haveLatitude = haveLongitude = false;
            i += 8;
        }
    }
}

// 58 32N - 010 15E
void FindSpacedPairs(const PaddedText& p, std::vector<GeoPoint>& positions) {
    for (long i = 8; i < p.Length() - 8; ++i) {
        if (p.At(i) != '-' || p.At(i - 1) != ' ' || p.At(i + 1) != ' ' || p.At(i + 5) != ' ') continue;
        const char latLetter = p.At(i - 2);
        if (latLetter != 'N' && latLetter != 'S') continue;
        long d = 0;
        for (long k = 5; k <= 10 && d == 0; ++k) {
            if (p.At(i - k) == ' ') d = k;
        }
        long c = 0;
        bool west = false;
        for (char letter : {'E', 'W'}) {
            for (long offset = 8; offset <= 13 && c == 0; ++offset) {
                if (p.At(i + offset) == letter) {
                    c = offset - 6;
                    west = letter == 'W';
                }
            }
            if (c != 0) break;
        }
        if (d == 0 || c == 0) continue;
        double latitude = 0, longitude = 0;
        if (!ParseDegreesMinutes(p.Sub(i - d - 2, 2), p.Sub(i - d + 1, d - 3), 90.0, latLetter == 'S', latitude) ||
            !ParseDegreesMinutes(p.Sub(i + 2, 3), p.Sub(i + 6, c), 180.0, west, longitude))
            continue;
        Append(positions, latitude, longitude);
        i += 8;
    }
}

// 58.54N - 010.25E
void FindDecimalDegreePairs(const PaddedText& p, std::vector<GeoPoint>& positions) {
    for (long i = 8; i < p.Length() - 8; ++i) {
        if (p.At(i) != '-' || p.At(i - 1) != ' ' || p.At(i + 1) != ' ') continue;
        const char latLetter = p.At(i - 2);
        const char lonLetter = p.At(i + 8);
        if ((latLetter != 'N' && latLetter != 'S') || (lonLetter != 'E' && lonLetter != 'W')) continue;
        double latitude = 0, longitude = 0;
        if (!ParseDecimalDegrees(p.Sub(i - 7, 5), 90.0, latLetter == 'S', latitude) ||
            !ParseDecimalDegrees(p.Sub(i + 2, 6), 180.0, lonLetter == 'W', longitude))
            continue;
        Append(positions, latitude, longitude);
        i += 8;
    }
}

}  // namespace

bool ExtractTextPositions(std::string_view text, std::vector<GeoPoint>& positions) {
    positions.clear();
    const PaddedText p(text);
    FindDegreesMinutesPairs(p, positions);
    if (positions.empty()) FindSpacedPairs(p, positions);
    if (positions.empty()) FindDecimalDegreePairs(p, positions);
    return !positions.empty();
}

}  // namespace shell::navtex
