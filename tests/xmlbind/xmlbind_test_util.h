#pragma once

// Helpers shared by the XML binding tests: parse a text, print a tree, and
// split a recorded error into its message and its excerpt.

#include "xmlbind/weather_xml.h"

#include <memory>
#include <string>

namespace xmlbtest {

inline std::string printed(const xmlbind::xmlBBase* element) {
    xmlbind::xmlBStringBuffer buffer;
    element->Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

// The excerpt SetError appends: up to 40 characters either side of the error
// position, "^" before the character at it.
inline std::string excerptOf(const std::string& text, int position, size_t messageLength) {
    int start = position - 40 < 0 ? 0 : position - 40;
    int end = position + 40;
    if (end > static_cast<int>(text.size())) end = static_cast<int>(text.size());
    if ((end - start) + static_cast<int>(messageLength) > 256) end = start + 256 - static_cast<int>(messageLength);
    std::string out;
    for (int i = start; i < end; ++i) {
        if (i == position) out += '^';
        out += text[static_cast<size_t>(i)];
    }
    return out;
}

// The recorded message without its excerpt; "<excerpt mismatch>" when the
// field does not end in the excerpt the text gives.
inline std::string messageOf(const xmlbind::xmlBContext& ctx, const std::string& text) {
    std::string full = ctx.ErrorMessage();
    for (size_t len = 0; len <= full.size(); ++len) {
        std::string excerpt = excerptOf(text, ctx.ErrorPosition(), len);
        if (len + excerpt.size() == full.size() && full.compare(len, std::string::npos, excerpt) == 0)
            return full.substr(0, len);
    }
    return "<excerpt mismatch>";
}

struct Result {
    std::unique_ptr<xmlbind::xmlBBase> root;
    std::string message;  // empty when the parse succeeded
};

// Parses text with one of the acceptor's entries (a member pointer).
template <class Root>
Result parseWith(Root* (WeatherxmlAcceptor_::*entry)(xmlbind::xmlBContext*), const std::string& text) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    Root* root = (WeatherxmlAcceptor.*entry)(&ctx);
    Result r;
    r.root.reset(root);
    if (ctx.ErrorFlag()) r.message = messageOf(ctx, text);
    return r;
}

inline Result parseDocument(const std::string& text) { return parseWith(&WeatherxmlAcceptor_::AcceptDocument, text); }

template <class T>
T* as(const Result& r) {
    return dynamic_cast<T*>(r.root.get());
}

}  // namespace xmlbtest
