#include "shell/startup/startup_values.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "shell/common/crc32.h"

namespace startup {

namespace {

// Up to four octets of a dotted text; nullopt when it is not one.
std::optional<std::vector<int>> Octets(std::string_view text, std::size_t maxOctets) {
    std::vector<int> octets;
    while (!text.empty()) {
        int value = -1;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || value < 0 || value > 255 || end == text.data()) return std::nullopt;
        octets.push_back(value);
        if (octets.size() > maxOctets) return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty()) break;
        if (text.front() != '.' || text.size() == 1) return std::nullopt;
        text.remove_prefix(1);
    }
    if (octets.empty()) return std::nullopt;
    return octets;
}

}  // namespace

std::optional<StartNotice> ScreenCheck(int width, int height) {
    if (width >= 1280 && height >= 1024) return std::nullopt;
    char caption[80];
    std::snprintf(caption, sizeof caption, "Detecded screen resolution = %dx%d", width, height);
    return StartNotice{caption, "Resolution below 1280x1024 is not supported !"};
}

bool VerticalToolBar(int32_t menuToolbar, int width, int height) {
    if (menuToolbar == 0) return false;
    if (menuToolbar == 1) return true;
    return height * 1.5 < width;
}

int32_t AlarmVolumeStep(int32_t alarmVolume) { return static_cast<int32_t>(alarmVolume * 0.0001 + 2); }

int32_t SystemNumber(std::string_view systemId) {
    if (systemId.empty()) return 0;
    // Kept below 50000 so that the route-id base, (number + 50000) x 10000,
    // is unique per number and fits 32 bits.
    const uint32_t crc = ~shell::common::Crc32Update(0xFFFFFFFFu, systemId.data(), systemId.size());
    return static_cast<int32_t>(crc % 50000u);
}

bool InNetwork(std::string_view address, std::string_view network) {
    const auto host = Octets(address, 4);
    const auto net = Octets(network, 4);
    if (!host || !net || host->size() != 4 || net->size() > 4) return false;
    for (std::size_t i = 0; i < net->size(); ++i)
        if ((*host)[i] != (*net)[i]) return false;
    return true;
}

std::string ChooseOwnAddress(const std::vector<std::string>& addresses, std::string_view network) {
    std::string own;
    for (const std::string& address : addresses) {
        own = address;
        if (InNetwork(address, network)) break;
    }
    return own;
}

}  // namespace startup
