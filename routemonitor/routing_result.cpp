#include "routemonitor/routing_result.h"

#include "userobjects/info_text.h"

namespace routemonitor {

std::optional<std::filesystem::path> RoutingResponsePath(const std::filesystem::path& programFolder,
                                                         const std::string& name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return std::nullopt;
    }
    return programFolder / "Routing" / (name + ".rsp");
}

std::string LoadRoutingResult(RoutingResultSlots* slots, int32_t primaryId, int32_t secondaryId,
                              const RoutingResultHost& host) {
    std::string lastInfo;
    if (!slots) return lastInfo;
    const int32_t ids[2] = {primaryId, secondaryId};
    for (int slot = 1; slot <= 2; ++slot) {
        const int32_t id = ids[slot - 1];
        const bool held = slots->HasRoute(slot);
        if (id == 0 && held) {
            slots->LoadResponse({}, slot);
            if (host.hideRoutingWindow) host.hideRoutingWindow();
            continue;
        }
        if (id == 0 || held) continue;
        lastInfo = host.readInfoText ? host.readInfoText(id) : std::string();
        const std::string name = userobjects::TagValue(lastInfo, userobjects::kTagWeatherRouting);
        if (name.empty()) continue;
        const std::optional<std::filesystem::path> file = RoutingResponsePath(host.programFolder, name);
        if (!file) {
            if (host.showFailure)
                host.showFailure("Failed to load routing data. Reason:",
                                 "The routing response name \"" + name + "\" is not a file name.");
            continue;
        }
        if (!slots->LoadResponse(*file, slot) && host.showFailure)
            host.showFailure("Failed to load routing data. Reason:", slots->GetLastError());
    }
    return lastInfo;
}

}  // namespace routemonitor
