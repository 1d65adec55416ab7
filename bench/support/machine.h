#pragma once

// The machine a figure was taken on, printed beside it: a figure from a
// shared machine means little without the cores, the memory and the load.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace benchsupport {

// The machine's load average of the last minute (-1 when it cannot be read).
inline double LoadAverage() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

// The machine's memory in GB.
inline double MemoryGb() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) / 1e9 : -1;
}

// Cores, memory and load as counters of the figure.
inline void AddMachineCounters(benchmark::State& state) {
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["mem_GB"] = MemoryGb();
    state.counters["load"] = LoadAverage();
}

}  // namespace benchsupport
