#pragma once

// Small steps shared by the document writers and readers of the weather
// download.

#include <memory>
#include <string>
#include <string_view>

#include "xmlbind/weather_xml.h"

namespace weatherdl {

inline constexpr const char* kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";
inline constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Every occurrence of from replaced by to, left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
bool EndsWith(std::string_view text, std::string_view end);
// A line break (CR LF) after every '>'.
std::string BreakAfterTags(std::string_view text);

// The element's printed text.
std::string PrintElement(const xmlbind::xmlBBase& element);

// An owned copy for the binding's setters.
inline char* Dup(const std::string& text) { return xmlbind::xmlBStrDup(text.c_str()); }
inline std::string Text(const char* value) { return value ? std::string(value) : std::string(); }

// One plain file or folder name: not empty, not "." or "..", no '/'. A
// name that comes from a document must be one before it goes into a path.
bool PlainName(const std::string& name);

// The binding's factory; null when there is none.
WeatherxmlFactory* Factory();

// Parses text with one of the acceptor's root entries; null on any error.
template <typename Root>
std::unique_ptr<Root> ParseRoot(const std::string& text, Root* (WeatherxmlAcceptor_::*accept)(xmlbind::xmlBContext*)) {
    xmlbind::xmlBStringContext context;
    if (!context.AppendText(text.c_str())) return nullptr;
    return std::unique_ptr<Root>((WeatherxmlAcceptor.*accept)(&context));
}

}  // namespace weatherdl
