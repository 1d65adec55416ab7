#pragma once

// Controls and windows asked for by a name that is not there: a handler
// that reaches for a control the window lacks did nothing, silently, and a
// caption or check state that should have changed did not. Each such name
// is logged once and every miss is counted, for the whole program; the
// program tests hold the count at zero. Any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

enum class LookupKind { Control, Window };

// Logs the name on its first miss and counts every miss.
void NoteMissedLookup(LookupKind kind, std::string_view name);

struct MissedLookups {
    uint64_t count = 0;                // every miss since the start (or the last reset)
    std::vector<std::string> names;    // "control <name>" / "window <name>", first miss first
};
MissedLookups MissedLookupsSoFar();
// Forgets the misses (a test's program starts afresh).
void ResetMissedLookups();

}  // namespace shell
