#pragma once

// What an edge caught (a thread's run, a drawing pass, a command), by kind,
// so every edge counts and logs its failures alike. Inside the logic,
// failures are result codes or typed exceptions caught by type.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace win {

enum class FailureKind : std::uint8_t { OutOfMemory, System, Standard, Other };
constexpr int kFailureKinds = 4;

struct CaughtFailure {
    FailureKind kind = FailureKind::Other;
    std::string what;
};

// The exception being handled: call only inside a catch block.
CaughtFailure CurrentFailure();
const char* FailureKindName(FailureKind kind);

// Failures by kind; the failing thread adds, any thread reads.
class FailureCounts {
public:
    // True for the first failure of its kind, which an edge that can fail on
    // every pass logs alone (a failure that stays must not flood the log).
    bool Add(FailureKind kind) {
        return counts_[static_cast<std::size_t>(kind)].fetch_add(1, std::memory_order_relaxed) == 0;
    }
    std::uint64_t Count(FailureKind kind) const {
        return counts_[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
    }
    std::uint64_t Total() const;

private:
    std::array<std::atomic<std::uint64_t>, kFailureKinds> counts_{};
};

// The failures caught at the named edges of one part of the program (the
// chart SDK layer, the chart installer): counted by kind, and each edge
// logged the first time it fails, so a failure that stays does not flood
// the log.
class EdgeFailures {
public:
    explicit EdgeFailures(const char* part) : part_(part) {}
    EdgeFailures(const EdgeFailures&) = delete;
    EdgeFailures& operator=(const EdgeFailures&) = delete;

    const FailureCounts& Counts() const { return counts_; }
    // Call only inside a catch block: counts the failure being handled and
    // logs it the first time `where` fails.
    void CountCurrent(const char* where) noexcept;

private:
    const char* part_;
    FailureCounts counts_;
    std::mutex mutex_;
    std::set<std::string> logged_;
};

// Runs the body of an edge: true when it ran to its end, false when it threw
// (counted and logged in `edges`).
template <class Body>
bool AtEdge(EdgeFailures& edges, const char* where, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        edges.CountCurrent(where);
        return false;
    }
}

// Runs the body of an edge that answers a result: what it returns, or
// `failed` when it threw.
template <class Result, class Body>
Result AtEdge(EdgeFailures& edges, const char* where, Result failed, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        edges.CountCurrent(where);
        return failed;
    }
}

}  // namespace win
