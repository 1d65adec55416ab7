#pragma once

// The minor page faults the process has taken so far: a test that a list
// keeps its pages from pass to pass counts them around the refill. Not
// under the address sanitizer, whose shadow memory faults on its own.

#include <sys/resource.h>

namespace testsupport {

inline long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

}  // namespace testsupport
