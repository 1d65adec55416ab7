#pragma once
// The edges of the SDK layer: interface methods that answer a result code
// and must not throw, and the drawing passes of the SDK's renderers. An
// exception that reaches such an edge becomes the method's failure code; it
// is counted by kind in the layer's one failure count and logged the first
// time that edge fails. Inside the logic, failures are result codes.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/win/caught_failure.h"

namespace sdk {

// The SDK layer's edges (any thread).
win::EdgeFailures& Edges();
// Failures the SDK layer's edges caught, by kind.
const win::FailureCounts& BoundaryFailures();

// Call only inside a catch block: counts the failure being handled and logs
// it the first time `where` fails.
void CountBoundaryFailure(const char* where);

// Runs the body of an edge: what it returns, or `failed` when it threw.
template <class Result, class Body>
Result AtBoundary(const char* where, Result failed, Body&& body) noexcept {
    return win::AtEdge(Edges(), where, std::move(failed), std::forward<Body>(body));
}

}  // namespace sdk
