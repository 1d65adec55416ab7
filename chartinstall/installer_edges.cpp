#include "chartinstall/installer_edges.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace chartinstall {

namespace {

win::FailureCounts gFailures;

struct LoggedEdges {
    std::mutex mutex;
    std::set<std::string> names;
};

}  // namespace

const win::FailureCounts& InstallerFailures() { return gFailures; }

void CountInstallerFailure(const char* where) {
    const win::CaughtFailure failure = win::CurrentFailure();
    gFailures.Add(failure.kind);
    static LoggedEdges logged;
    bool first = false;
    try {
        std::lock_guard lock(logged.mutex);
        first = logged.names.insert(where ? where : "?").second;
    } catch (const std::bad_alloc&) {
        first = false;  // no memory to remember it: counted, not logged
    }
    if (first)
        std::fprintf(stderr, "chart installer: %s failed: %s (%s); further failures there are only counted\n",
                     where ? where : "?", win::FailureKindName(failure.kind), failure.what.c_str());
}

}  // namespace chartinstall
