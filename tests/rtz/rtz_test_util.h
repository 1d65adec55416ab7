#pragma once

// Helpers of the RTZ tests: parse a text with one entry of the acceptor,
// print a tree, and take the message of a failed parse without its excerpt.

#include "rtz/rtz_xml.h"

#include <algorithm>
#include <memory>
#include <string>

namespace rtztest {

inline std::string printed(const xmlbind::xmlBBase* element) {
    xmlbind::xmlBStringBuffer buffer;
    element->Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

struct Parsed {
    std::unique_ptr<xmlbind::xmlBBase> root;
    std::string message;  // the first error's message, empty on success
};

// The recorded error text is the message followed by an excerpt of the
// document that begins with up to 40 characters before the error position;
// the excerpt is cut off by finding where those characters start.
inline std::string messageOf(const xmlbind::xmlBContext& ctx, const std::string& text) {
    const std::string full = ctx.ErrorMessage();
    const size_t pos = static_cast<size_t>(ctx.ErrorPosition());
    const size_t start = std::min(pos < 40 ? 0 : pos - 40, text.size());
    const size_t at = std::min(pos, text.size());
    const std::string marked = text.substr(start, at - start) + "^" + text.substr(at);
    for (size_t len = 0; len <= full.size(); ++len)
        if (marked.compare(0, full.size() - len, full, len) == 0) return full.substr(0, len);
    return full;
}

template <class Root>
Parsed parseWith(Root* (RTZ::RTZAcceptor_::*entry)(xmlbind::xmlBContext*), const std::string& text) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    Parsed p;
    p.root.reset((RTZ::RTZAcceptor.*entry)(&ctx));
    if (ctx.ErrorFlag()) p.message = messageOf(ctx, text);
    return p;
}

inline Parsed parseRoute(const std::string& text) { return parseWith(&RTZ::RTZAcceptor_::AcceptRoot_route, text); }

template <class T>
T* as(const Parsed& p) {
    return dynamic_cast<T*>(p.root.get());
}

}  // namespace rtztest
