#include "userobjects/info_text.h"

namespace userobjects {

std::string TagValue(std::string_view text, std::string_view tag) {
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos) return {};
    const std::size_t start = at + tag.size();
    const std::size_t end = text.find_first_of("\r\n", start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

RouteInfoTags ReadRouteTags(std::string_view text) {
    RouteInfoTags t;
    t.from = TagValue(text, kTagFrom);
    t.to = TagValue(text, kTagTo);
    t.owner = TagValue(text, kTagOwner);
    t.tags = TagValue(text, kTagTags);
    t.weatherRouting = TagValue(text, kTagWeatherRouting);
    t.image = TagValue(text, kTagImage);
    return t;
}

std::string FreeText(std::string_view text, bool routeTags) {
    std::size_t after = 0;
    bool found = false;
    const char* all[] = {kTagFrom, kTagTo, kTagOwner, kTagTags, kTagWeatherRouting, kTagImage};
    for (const char* tag : all) {
        if (!routeTags && std::string_view(tag) != kTagImage) continue;
        const std::size_t at = text.find(tag);
        if (at == std::string_view::npos) continue;
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        if (!found || end > after) after = end;
        found = true;
    }
    return std::string(found ? text.substr(after) : text);
}

std::string RouteTagLines(const RouteInfoTags& t) {
    std::string out;
    auto line = [&](const char* tag, const std::string& value) {
        if (!value.empty()) out += std::string(tag) + value + "\r\n";
    };
    line(kTagFrom, t.from);
    line(kTagTo, t.to);
    line(kTagOwner, t.owner);
    line(kTagTags, t.tags);
    line(kTagWeatherRouting, t.weatherRouting);
    line(kTagImage, t.image);
    return out;
}

}  // namespace userobjects
