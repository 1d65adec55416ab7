#pragma once

// The pass of written RTZ text through HTML Tidy: XML in and out, indented
// by two, lines up to 1000 characters. Every step's result is tested; the
// first failing step ends the pass with its message.

#include <string>

namespace rtz {

struct TidyOutcome {
    bool ok = false;
    std::string error;        // the failing step's message when not ok
    int saveResult = 0;       // above 0: Tidy reported warnings or errors
    std::string output;       // the indented text
    std::string diagnostics;  // Tidy's report
};

// text: UTF-8. The messages name RTZManager::SaveRTZ, whose step this is.
TidyOutcome TidyRtzText(const std::string& text);

}  // namespace rtz
