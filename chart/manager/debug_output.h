#pragma once
// The process's debug output (the debugger's log on the bridge PC): every
// log line of the chart manager goes here as well as to its callback.
#include <functional>
#include <string>

namespace chart::manager {

using DebugOutputSink = std::function<void(const std::string&)>;
// Null restores the default (standard error when PELVO_DEBUG_OUTPUT is set,
// else nothing). Returns the sink that was installed before.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
void DebugOutput(const std::string& text);

}  // namespace chart::manager
