#pragma once

// What an edge caught (a thread's run, a drawing pass, a command), by kind,
// so every edge counts and logs its failures alike. Inside the logic,
// failures are result codes or typed exceptions caught by type.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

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

}  // namespace win
