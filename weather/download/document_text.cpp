#include "weather/download/document_text.h"

#include "weather/download/received_names.h"

namespace weatherdl {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos || from.empty()) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string BreakAfterTags(std::string_view text) { return ReplaceAll(text, ">", ">\r\n"); }

std::string PrintElement(const xmlbind::xmlBBase& element) {
    xmlbind::xmlBStringBuffer buffer;
    element.Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

WeatherxmlFactory* Factory() { return WeatherxmlAcceptor.GetFactory(); }

bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool HasDataMark(const std::string& name) {
    return name.find(kGribMark) != std::string::npos || name.find(kCycloneMark) != std::string::npos;
}

std::string StripDataMarks(std::string name) {
    for (const std::string_view mark : {std::string_view(kGribMark), std::string_view(kCycloneMark)}) {
        size_t at;
        while ((at = name.find(mark)) != std::string::npos) name.erase(at, mark.size());
    }
    return name;
}

}  // namespace weatherdl
