#pragma once

// Tagged info texts: a text may begin with tag lines ("{FR}" from, "{TO}" to,
// "{OW}" owner, "{TG}" tag, "{SW}" weather-routing reference, "{IM}" picture
// path), each a tag, its value and CR LF; the free text follows.

#include <string>
#include <string_view>

namespace userobjects {

inline constexpr const char* kTagFrom = "{FR}";
inline constexpr const char* kTagTo = "{TO}";
inline constexpr const char* kTagOwner = "{OW}";
inline constexpr const char* kTagTags = "{TG}";
inline constexpr const char* kTagWeatherRouting = "{SW}";
inline constexpr const char* kTagImage = "{IM}";

// The value of a tag: from after the tag to the first CR or LF or the end;
// empty when the tag is absent.
std::string TagValue(std::string_view text, std::string_view tag);

// The route header texts of a route's first info text.
struct RouteInfoTags {
    std::string from, to, owner, tags, weatherRouting, image;
};
RouteInfoTags ReadRouteTags(std::string_view text);

// The free text: what follows the line of the last of the given tags found
// (the whole text when none is found).
std::string FreeText(std::string_view text, bool routeTags);

// The tag lines of a route's first text, only the non-empty values, in
// order {FR} {TO} {OW} {TG} {SW} {IM}, each ending in CR LF.
std::string RouteTagLines(const RouteInfoTags& tags);

}  // namespace userobjects
