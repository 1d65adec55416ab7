#include "platform/net/line_request.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace net {

namespace {

// The chunk's fields after "$PODNx,d": commas and blanks separate, empty
// fields count as fields only between commas.
std::vector<std::string_view> Fields(std::string_view chunk) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= chunk.size(); ++i) {
        if (i == chunk.size() || chunk[i] == ',' || chunk[i] == ' ' || chunk[i] == '\r' || chunk[i] == '\n' ||
            chunk[i] == '\0') {
            if (i > start) fields.push_back(chunk.substr(start, i - start));
            start = i + 1;
            if (i < chunk.size() && chunk[i] == '\0') break;
        }
    }
    return fields;
}

int Int(const std::vector<std::string_view>& f, std::size_t i) {
    if (i >= f.size()) return 0;
    int value = 0;
    std::string_view s = f[i];
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? value : 0;
}

double Real(const std::vector<std::string_view>& f, std::size_t i) {
    if (i >= f.size()) return 0;
    double value = 0;
    std::string_view s = f[i];
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(value) ? value : 0;
}

// ddmm.mmm (or dddmm.mmm) to degrees.
double DegreesMinutes(double value) {
    const double degrees = std::trunc(value / 100.0);
    return degrees + (value - degrees * 100.0) / 60.0;
}

std::vector<int32_t> AcknowledgedIds(std::string_view chunk) {
    std::vector<int32_t> ids;
    constexpr std::string_view kAck = "$PODNZ,8";
    std::size_t at = chunk.find(kAck);
    while (at != std::string_view::npos) {
        std::size_t p = at + kAck.size();
        while (p < chunk.size() && (chunk[p] == ',' || chunk[p] == ' ')) ++p;
        int32_t id = 0;
        const auto r = std::from_chars(chunk.data() + p, chunk.data() + chunk.size(), id);
        if (r.ec == std::errc()) ids.push_back(id);
        at = chunk.find(kAck, at + kAck.size());
    }
    return ids;
}

}  // namespace

LineRequest ParseLineRequest(std::string_view chunk) {
    LineRequest r;
    chunk = chunk.substr(0, chunk.find('\0'));
    if (chunk.size() > kMaxLineChunk || chunk.substr(0, 5) != "$PODN" || chunk.size() < 8) return r;
    const char kind = chunk[5];
    const char digit = chunk[7];
    const std::vector<std::string_view> f = Fields(chunk);
    // f[0] is "$PODNx", f[1] the digit; values follow from f[2].
    if (kind == 'Q' && digit == '1') {
        r.kind = LineRequestKind::kScreenshot;
    } else if (kind == 'Q' && digit == '2') {
        r.kind = LineRequestKind::kCentre;
        r.positionMode = Int(f, 2);
        r.latitude = DegreesMinutes(Real(f, 3));
        if (f.size() > 4 && f[4] == "S") r.latitude = -r.latitude;
        r.longitude = DegreesMinutes(Real(f, 5));
        if (f.size() > 6 && f[6] == "W") r.longitude = -r.longitude;
        r.latitude = std::clamp(r.latitude, -90.0, 90.0);
        r.longitude = std::clamp(r.longitude, -180.0, 180.0);
    } else if (kind == 'Z' && digit == '1') {
        r.kind = LineRequestKind::kSetup;
        r.symbolization = Int(f, 2);
        r.colourScheme = std::clamp(Int(f, 3), 0, 2);
        r.width = std::clamp(Int(f, 5), kMinViewSide, kMaxViewSide);
        r.height = std::clamp(Int(f, 6), kMinViewSide, kMaxViewSide);
        r.scale = Int(f, 7);
        r.rotation = Int(f, 8);
    } else if (kind == 'Z' && digit == '2') {
        r.kind = LineRequestKind::kDisplay;
        for (std::size_t i = 0; i < r.reals.size(); ++i) r.reals[i] = Real(f, 2 + i);
        for (std::size_t i = 0; i < r.integers.size(); ++i) r.integers[i] = Int(f, 6 + i);
    } else if (kind == 'Z' && digit == '3') {
        r.kind = LineRequestKind::kRecentre;
        r.x = Int(f, 2);
        r.y = Int(f, 3);
        r.scaleFlag = Int(f, 4);
        r.newScale = Int(f, 5);
    } else if (kind == 'Z' && digit == '8') {
        r.kind = LineRequestKind::kAcknowledge;
    }
    // Acknowledgements may stand in any chunk that starts as a message.
    r.acknowledgedIds = AcknowledgedIds(chunk);
    if (r.kind == LineRequestKind::kNone && !r.acknowledgedIds.empty()) r.kind = LineRequestKind::kAcknowledge;
    return r;
}

}  // namespace net
