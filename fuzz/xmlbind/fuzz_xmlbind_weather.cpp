// Reads arbitrary bytes as a weather-service document. Whatever is accepted
// must print to a text that reads back to the same tree, and its deep copy
// must print the same.

#include "xmlbind/weather_xml.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string printTree(const xmlbind::xmlBBase* e) {
    xmlbind::xmlBStringBuffer b;
    e->Print(&b, nullptr, nullptr, 0);
    return b.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    xmlbind::xmlBBase* root = WeatherxmlAcceptor.AcceptDocument(&ctx);
    if (!root) {
        if (!ctx.ErrorFlag()) std::abort();  // no tree must mean an error
        return 0;
    }
    if (ctx.ErrorFlag()) std::abort();

    std::string printed = printTree(root);
    xmlbind::xmlBStringContext again;
    again.AppendText(printed.c_str());
    xmlbind::xmlBBase* reread = WeatherxmlAcceptor.AcceptDocument(&again);
    if (!reread || printTree(reread) != printed) std::abort();

    xmlbind::xmlBBase* clone = root->DeepClone(nullptr);
    if (!clone || printTree(clone) != printed) std::abort();

    delete clone;
    delete reread;
    delete root;
    return 0;
}
