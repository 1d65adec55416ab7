#include "platform/win/caught_failure.h"

#include <cstdio>
#include <exception>
#include <new>
#include <system_error>

namespace win {

CaughtFailure CurrentFailure() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {FailureKind::OutOfMemory, "out of memory"};
    } catch (const std::system_error& e) { return {FailureKind::System, e.what()}; } catch (const std::exception& e) {
        return {FailureKind::Standard, e.what()};
    } catch (...) { return {FailureKind::Other, "unknown exception"}; }
}

const char* FailureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::OutOfMemory: return "out of memory";
        case FailureKind::System: return "system error";
        case FailureKind::Standard: return "error";
        case FailureKind::Other: return "unknown failure";
    }
    return "unknown failure";
}

std::uint64_t FailureCounts::Total() const {
    std::uint64_t total = 0;
    for (const auto& count : counts_) total += count.load(std::memory_order_relaxed);
    return total;
}

void EdgeFailures::CountCurrent(const char* where) noexcept {
    const CaughtFailure failure = CurrentFailure();
    counts_.Add(failure.kind);
    const char* edge = where ? where : "?";
    bool first = false;
    try {
        std::lock_guard lock(mutex_);
        first = logged_.insert(edge).second;
    } catch (const std::exception&) {
        first = false;  // no memory to remember it: counted, not logged
    }
    if (first)
        std::fprintf(stderr, "%s: %s failed: %s (%s); further failures there are only counted\n", part_, edge,
                     FailureKindName(failure.kind), failure.what.c_str());
}

}  // namespace win
