#pragma once

// The machine a figure was taken on, printed beside it: a figure from a
// shared machine means little without the cores, the memory and the load.

#include <benchmark/benchmark.h>

#include "bench/support/machine_facts.h"

namespace benchsupport {

// Cores, memory, load and one core's speed now as counters of the figure.
inline void AddMachineCounters(benchmark::State& state) {
    state.counters["cores"] = static_cast<double>(Cores());
    state.counters["mem_GB"] = MemoryGb();
    state.counters["load"] = LoadAverage();
    state.counters["probe_ms"] = CoreProbeMs();
}

}  // namespace benchsupport
