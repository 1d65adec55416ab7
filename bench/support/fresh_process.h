#pragma once

// Fresh processes for the benches that time from a process start: the
// parent reads the monotonic clock just before the spawn and passes it on,
// and the child answers its times from it on its standard output.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

// The monotonic clock in ns: the same clock in the parent and the child.
inline int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double MsSince(int64_t startNs) { return static_cast<double>(MonotonicNs() - startNs) / 1e6; }

// Processor time of every thread of the process (user and system), in ms.
inline double ProcessorMs() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// A child's answer: "<ms from the spawn> <ms from `startNs`> <processor ms>".
inline void PrintFreshTimes(int64_t spawnNs, int64_t startNs) {
    std::printf("%.2f %.2f %.2f\n", MsSince(spawnNs), MsSince(startNs), ProcessorMs());
    std::fflush(stdout);
}

// Runs `program` with `args` (after its name), every "{spawn}" in them
// replaced by the clock just before the spawn; answers what it wrote on its
// standard output, or empty when it could not start or did not exit with 0.
inline std::string RunFresh(const std::string& program, std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), program);
    const std::string now = std::to_string(MonotonicNs());
    for (std::string& a : args)
        if (a == "{spawn}") a = now;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    return spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

}  // namespace benchsupport
