#pragma once

// The machine a figure is taken on: its cores, memory and load, to print
// beside the figure (machine.h adds them to a benchmark's counters).

#include <sched.h>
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

// The cores the process may run on: a run pinned to some of a larger
// machine's (taskset) tells those, not the machine's.
inline unsigned Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

}  // namespace benchsupport
