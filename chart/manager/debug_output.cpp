#include "chart/manager/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace chart::manager {

namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
DebugOutputSink& Sink() {
    static DebugOutputSink sink;
    return sink;
}
}  // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard lock(SinkMutex());
    DebugOutputSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void DebugOutput(const std::string& text) {
    DebugOutputSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink) {
        sink(text);
        return;
    }
    static const bool toStderr = std::getenv("PELVO_DEBUG_OUTPUT") != nullptr;
    if (toStderr) std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace chart::manager
