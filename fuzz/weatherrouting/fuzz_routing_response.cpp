// Reads arbitrary bytes as a routing response. No tree must come with an
// error, and whatever is accepted must print to a text that reads back; from
// then on printing and reading change nothing, and a deep copy prints the
// same.

#include "weatherrouting/documents/routing_xml.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string printTree(const xmlbind::xmlBBase& e) {
    xmlbind::xmlBStringBuffer b;
    e.Print(&b, nullptr, nullptr, 0);
    return b.c_str();
}

std::unique_ptr<SWRouting::Response> read(const std::string& text) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<SWRouting::Response> r(SWRouting::g_swRoutingAcceptor.AcceptResponse(&ctx));
    if (!r && !ctx.ErrorFlag()) std::abort();  // no tree must mean an error
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto first = read(std::string(reinterpret_cast<const char*>(data), size));
    if (!first) return 0;
    // The first print may round numbers finer than its 20 decimals.
    auto second = read(printTree(*first));
    if (!second) std::abort();
    const std::string text = printTree(*second);
    auto third = read(text);
    if (!third || printTree(*third) != text) std::abort();
    std::unique_ptr<xmlbind::xmlBBase> copy(second->DeepClone(nullptr));
    if (!copy || printTree(*copy) != text) std::abort();
    return 0;
}
