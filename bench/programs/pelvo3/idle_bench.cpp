// The program idle: the real pelvo3 started as its own process in a fresh
// program folder, left to settle, then its processor time sampled for a
// fixed time from /proc. Reported as % of one core for the whole process
// and for its main thread, with the busiest threads printed, the resident
// memory and the machine (cores, memory, load) beside the figures.
//
// Arg 0: a plain start, no sensor input. Arg 1: the demo voyage (the
// replayed log and its monitored route, as ./scripts/run.sh starts it).
// Without a display the program runs offscreen on a 1920x1080 screen; run
// it under xvfb-run with QT_QPA_PLATFORM=xcb for the X paint path.
// PELVO3_IDLE_SETTLE_S and PELVO3_IDLE_SAMPLE_S change the 30 s settle and
// the 60 s sample; PELVO3_IDLE_PROGRAM names another build of the program
// (an earlier one, for a figure before a change).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/machine.h"

namespace {

namespace fs = std::filesystem;

int Seconds(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}

struct ThreadTime {
    std::string name;
    long long ticks = 0;
};

// utime + stime of one /proc/.../stat file, with the thread's name.
bool ReadStat(const fs::path& file, ThreadTime& out) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return false;
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    out.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    long long utime = 0, stime = 0;
    for (int index = 3; index <= 15 && rest >> field; ++index) {
        if (index == 14) utime = std::atoll(field.c_str());
        if (index == 15) stime = std::atoll(field.c_str());
    }
    out.ticks = utime + stime;
    return true;
}

std::map<int, ThreadTime> Threads(pid_t pid) {
    std::map<int, ThreadTime> threads;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", ec)) {
        ThreadTime time;
        if (ReadStat(entry.path() / "stat", time)) threads[std::atoi(entry.path().filename().c_str())] = time;
    }
    return threads;
}

double ResidentMb(pid_t pid) {
    std::ifstream in(fs::path("/proc") / std::to_string(pid) / "status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

void WriteScreen(const fs::path& file) {
    std::ofstream(file) << R"({"screens":[{"name":"idle","x":0,"y":0,"width":1920,"height":1080,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
}

pid_t StartProgram(const fs::path& folder, bool voyage, int runMs) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setenv("PELVO3_HOME", folder.c_str(), 1);
    ::setenv("PELVO3_RUNTIME_DIR", folder.c_str(), 1);
    ::setenv("PELVO3_EXIT_AFTER_MS", std::to_string(runMs).c_str(), 1);
    ::setenv("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE, 1);
    if (voyage)
        ::setenv("PELVO3_DEMO_VOYAGE", PELVO_DEMO_VOYAGE_DIR, 1);
    else
        ::unsetenv("PELVO3_DEMO_VOYAGE");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform || std::string(platform) == "offscreen") {
        const fs::path screen = folder / "screen.json";
        WriteScreen(screen);
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    }
    // The program's own output would only clutter the figures.
    if (std::FILE* null = std::fopen("/dev/null", "w")) {
        ::dup2(fileno(null), 1);
        ::dup2(fileno(null), 2);
    }
    const char* program = std::getenv("PELVO3_IDLE_PROGRAM");
    ::execl(program && *program ? program : PELVO3_BINARY, "pelvo3", "/NOSPLASH", static_cast<char*>(nullptr));
    ::_exit(127);
}

// Waits for the program to close itself; kills it when it does not.
void EndProgram(pid_t pid, std::chrono::seconds grace) {
    const auto end = std::chrono::steady_clock::now() + grace;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

void BM_ProgramIdle(benchmark::State& state) {
    const bool voyage = state.range(0) != 0;
    const int settle = Seconds("PELVO3_IDLE_SETTLE_S", 30), sample = Seconds("PELVO3_IDLE_SAMPLE_S", 60);
    std::string folderName = (fs::temp_directory_path() / "pelvo3-idle-XXXXXX").string();
    if (!::mkdtemp(folderName.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = folderName;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (auto _ : state) {
        const pid_t pid = StartProgram(folder, voyage, (settle + sample + 5) * 1000);
        std::this_thread::sleep_for(std::chrono::seconds(settle));
        const auto before = Threads(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(sample));
        const auto after = Threads(pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rss = ResidentMb(pid);
        benchsupport::AddMachineCounters(state);
        EndProgram(pid, std::chrono::seconds(60));
        if (after.empty()) {
            state.SkipWithError("the program ended before the sample");
            break;
        }
        // Per thread: the time spent in the sample (threads that ended in it are not counted).
        std::vector<std::pair<double, std::string>> spent;
        double total = 0, mainThread = 0;
        for (const auto& [tid, time] : after) {
            const auto was = before.find(tid);
            const double pct = 100.0 * static_cast<double>(time.ticks - (was == before.end() ? 0 : was->second.ticks)) /
                               tick / wall;
            total += pct;
            if (tid == pid) mainThread = pct;
            spent.emplace_back(pct, time.name + (tid == pid ? " (main)" : ""));
        }
        std::sort(spent.rbegin(), spent.rend());
        std::printf("%s, %d s after %d s settle, %zu threads; busiest:", voyage ? "demo voyage" : "plain start",
                    sample, settle, after.size());
        for (std::size_t i = 0; i < spent.size() && i < 5; ++i)
            std::printf(" %s %.2f%%", spent[i].second.c_str(), spent[i].first);
        std::printf("\n");
        state.counters["core_pct"] = total;
        state.counters["main_thread_pct"] = mainThread;
        state.counters["rss_MB"] = rss;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_ProgramIdle)->ArgName("voyage")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
