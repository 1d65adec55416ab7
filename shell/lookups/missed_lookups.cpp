#include "shell/lookups/missed_lookups.h"

#include <syslog.h>

#include <mutex>
#include <set>

namespace shell {

namespace {

struct Misses {
    std::mutex lock;
    MissedLookups seen;
    std::set<std::string, std::less<>> logged;
};

Misses& State() {
    static Misses* misses = new Misses;  // never destroyed: a window closed at exit may still ask
    return *misses;
}

}  // namespace

void NoteMissedLookup(LookupKind kind, std::string_view name) {
    std::string entry = kind == LookupKind::Control ? "control " : "window ";
    entry.append(name);
    Misses& m = State();
    std::lock_guard guard(m.lock);
    ++m.seen.count;
    if (!m.logged.insert(entry).second) return;
    m.seen.names.push_back(entry);
    syslog(LOG_ERR, "pelvo3: no %s named \"%.*s\"", kind == LookupKind::Control ? "control" : "window",
           static_cast<int>(name.size()), name.data());
}

MissedLookups MissedLookupsSoFar() {
    Misses& m = State();
    std::lock_guard guard(m.lock);
    return m.seen;
}

void ResetMissedLookups() {
    Misses& m = State();
    std::lock_guard guard(m.lock);
    m.seen = {};
    m.logged.clear();
}

}  // namespace shell
