#include "platform/net/sensor_read.h"

#include <algorithm>
#include <array>

namespace net {

namespace {

constexpr std::array<std::string_view, 3> kRadar1 = {"172.31.3.6", "192.168.31.101", "172.31.3.35"};
constexpr std::array<std::string_view, 3> kRadar2 = {"172.31.3.7", "192.168.31.102", "172.31.3.36"};

}  // namespace

RadarSource RadarSourceOf(std::string_view address) {
    if (std::find(kRadar1.begin(), kRadar1.end(), address) != kRadar1.end()) return RadarSource::kFirst;
    if (std::find(kRadar2.begin(), kRadar2.end(), address) != kRadar2.end()) return RadarSource::kSecond;
    return RadarSource::kNone;
}

std::string_view DatagramSentenceText(std::string_view datagram) {
    // The text ends at a terminating zero, as a C string would.
    datagram = datagram.substr(0, datagram.find('\0'));
    const std::size_t start = datagram.find_first_of("$!");
    if (start == std::string_view::npos) return {};
    return datagram.substr(start);
}

std::size_t AppendBounded(std::string& text, std::size_t& readPos, std::string_view data, std::size_t limit) {
    readPos = std::min(readPos, text.size());
    if (limit == 0) return data.size();
    std::size_t dropped = 0;
    if (data.size() >= limit) {
        // The new data alone fill the text: keep their newest part from a sentence start.
        dropped += text.size() - readPos;
        text.clear();
        readPos = 0;
        std::size_t from = data.find_first_of("$!", data.size() - limit);
        if (from == std::string_view::npos) from = data.size();
        dropped += from;
        text.append(data.substr(from));
        return dropped;
    }
    if (text.size() + data.size() > limit) {
        const std::size_t excess = text.size() + data.size() - limit;
        std::size_t cut = text.find_first_of("$!", excess);
        if (cut == std::string::npos) cut = text.size();
        if (cut > readPos) dropped += cut - readPos;
        text.erase(0, cut);
        readPos = cut >= readPos ? 0 : readPos - cut;
    }
    text.append(data);
    return dropped;
}

}  // namespace net
