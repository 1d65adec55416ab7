#pragma once

// The machine a figure is taken on: its cores, memory and load, to print
// beside the figure (machine.h adds them to a benchmark's counters).

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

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

// How long one core takes now for a fixed piece of work, in ms: a walk
// through 16 MB in a scattered order (the memory's latency) and a chain of
// arithmetic (the core's own speed). A shared machine's speed swings by up
// to two times within an hour while no load average or steal time shows it:
// two figures compare only where their probes agree.
inline double CoreProbeMs() {
    constexpr uint32_t kSlots = uint32_t{1} << 22;  // 16 MB of 4-byte links
    constexpr uint32_t kSteps = uint32_t{1} << 18;
    constexpr int kChain = 1 << 22;
    const auto start = std::chrono::steady_clock::now();
    // One cycle through every slot (Sattolo's shuffle, a fixed sequence).
    std::vector<uint32_t> next(kSlots);
    for (uint32_t i = 0; i < kSlots; ++i) next[i] = i;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    for (uint32_t i = kSlots - 1; i > 0; --i) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t j = static_cast<uint32_t>((seed >> 33) % i);
        std::swap(next[i], next[j]);
    }
    uint32_t at = 0;
    for (uint32_t k = 0; k < kSteps; ++k) at = next[at];
    double x = 1.0 + at * 1e-12;
    for (int k = 0; k < kChain; ++k) x = x * 1.0000001 + 1e-9;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Kept from being left out as unused.
    if (x < 0) std::fprintf(stderr, "%f\n", x);
    return ms;
}

}  // namespace benchsupport
