// Datagrams through the kernel into the translator: Ethernet frames put on
// the loopback device (239.192.0.1:60001) at a fixed rate, through the
// kernel's capture buffer, the capture thread and its ring, the checks, the
// rules and the high-speed TCP output to eight clients reading on their own
// threads. The translator runs as the program does: its main window on the
// Qt event loop, started by its own settings and timers, its notices and
// flushes on the window's own timers (offscreen). Beside it, on the same frames, the minimal reader: the capture
// with the same settings straight to one socket, what the machine itself
// allows. Per rate: datagrams sent, received by the slowest and the fastest
// client, lost, counted as overflow, p50/p99 added latency from the send to
// a client (client 0), the same of the minimal reader, the cores, memory
// and load, and where the lost datagrams went: dropped by the kernel before
// the capture read them, refused by the ring between the capture and main
// threads, refused by the output's ring, or slow clients cut off.
//
// Needs the right to open raw packet sockets (run as root); without it the
// bench says so and skips. Run by hand: build/bench/translator/bench_translator
// --benchmark_filter=KernelPath
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/kernel_feed.h"
#include "bench/support/machine.h"
#include "support/temp_dir.h"
#include "translator/translator_engine.h"
#include "translator/ui/main_window.h"

using benchsupport::FeedClock;
using benchsupport::LineReader;
using benchsupport::MinimalReader;
using benchsupport::PacedFeed;

using translator::nmea_counters;
using translator::translator_engine;
using translator::ui::TMainWin;

namespace {

constexpr int kClients = 8;
constexpr int kFeedSeconds = 2;

// A text sentence, one of a group as its TAG block says.
std::string Line(uint32_t seq) {
    char body[64];
    std::snprintf(body, sizeof body, "$GPTXT,01,01,02,%s%08u", benchsupport::kSequenceMark, seq);
    return net450test::Line("g:1-1-" + std::to_string(seq % 99 + 1) + ",s:GP0001,n:" + std::to_string(seq % 999 + 1),
                            body);
}

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

void Skip(benchmark::State& state, const std::string& why) { benchsupport::SkipBench(state, "kernel path", why); }

// The program's application object, offscreen without a display.
QApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "OrdanTranslator";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds or `limit` has passed.
bool RunLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    check.start(5);
    if (!done()) loop.exec();
    return done();
}

// The translator's settings: the feed's group in, text sentences to the
// first output at high speed, on 127.0.0.1.
void WriteSettings(const testsupport::TempDir& folder, int port) {
    folder.write("OrdanTranslator.ini", "[OrdanTranslator]\r\nfirst_output_port=" + std::to_string(port) +
                                            "\r\n[TTInput]\r\n" + std::to_string(benchsupport::kFeedPort) +
                                            "=1\r\n[TTOutput]\r\noutput_1_hi_speed=1\r\n[Rules]\r\nrule_count=1\r\n"
                                            "rule_0=" +
                                            net450test::Sentence("$PODNNRL,,,,,TXT,1") + "\r\n");
    folder.write("Network.ini",
                 "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\nbackup_iec_ip=\r\n"
                 "kestra_ip=127.0.0.1\r\n");
}

// A free port for the output (the program listens where its settings say).
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

void BM_KernelPath(benchmark::State& state) {
    Application();
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    const uint32_t count = rate * kFeedSeconds;
    PacedFeed feed(count, Line);
    if (!feed.Ready()) return Skip(state, feed.Problem() + " (run as root)");

    const testsupport::TempDir folder;
    const int port = FreePort();
    if (port <= 0) return Skip(state, "no free port");
    WriteSettings(folder, port);

    MinimalReader minimal;
    std::string problem;
    if (!minimal.Open(problem)) return Skip(state, problem);

    auto engine = std::make_unique<translator_engine>(folder.path());
    if (!engine->captureLibraryLoaded) return Skip(state, "no capture library");
    auto window = std::make_unique<TMainWin>(*engine);
    window->windowsShuttingDown = true;
    // The program's start-up: settings, the output, then the input.
    if (!RunLoopUntil([&] { return engine->OutputListening(0); }, std::chrono::seconds(30)))
        return Skip(state, "no output: " + engine->StatusText());

    std::vector<std::unique_ptr<LineReader>> clients;
    for (int c = 0; c < kClients; ++c) {
        const int fd = Connect(port);
        if (fd < 0) return Skip(state, "connect failed");
        RunLoopUntil([&] { return engine->Output(0).ClientCount() >= static_cast<size_t>(c + 1); },
                     std::chrono::seconds(5));
        clients.push_back(std::make_unique<LineReader>(fd, feed.Stamps(), count));
    }
    LineReader minimalClient(minimal.ClientSocket(), feed.Stamps(), count);
    if (!RunLoopUntil([&] { return engine->ready; }, std::chrono::seconds(30)))
        return Skip(state, "capture did not open: " + engine->StatusText());
    minimal.Start();

    uint32_t sent = 0;
    for (auto _ : state) {
        benchsupport::FeedRun run(feed, rate, std::chrono::seconds(4 * kFeedSeconds));
        // The window's loop, until every client has all or 5 s after the feed.
        RunLoopUntil(
            [&] {
                return run.Over([&](uint32_t all) {
                    bool allIn = minimalClient.Received() >= all;
                    for (auto& c : clients) allIn = allIn && c->Received() >= all;
                    return allIn;
                });
            },
            std::chrono::seconds(4 * kFeedSeconds + 10));
        sent = run.Sent();
    }
    // Losses the capture saw after the last notice.
    engine->Capture()->StopCapture();
    RunLoopUntil([&] { return !engine->inputOpen; }, std::chrono::seconds(2));
    const net450::CaptureInput::Losses losses = engine->Capture()->LossTotals();
    const uint32_t minimalDropped = minimal.Dropped();
    minimal.Stop();
    nmea_counters counts;
    engine->manager.GetCounters(-1, counts);
    const uint64_t slowCut = engine->Output(0).SlowClientsDropped();
    engine->CloseOutputs();

    uint32_t fewest = UINT32_MAX, most = 0;
    for (auto& c : clients) {
        c->Stop();
        fewest = std::min(fewest, c->Received());
        most = std::max(most, c->Received());
    }
    minimalClient.Stop();
    double p50 = -1, p99 = -1, minimalP50 = -1, minimalP99 = -1;
    benchsupport::Percentiles(clients.front()->Latencies(), p50, p99);
    benchsupport::Percentiles(minimalClient.Latencies(), minimalP50, minimalP99);
    const double load = benchsupport::LoadAverage();

    state.counters["sent"] = sent;
    state.counters["client_fewest"] = fewest;
    state.counters["client_most"] = most;
    state.counters["lost"] = sent - std::min(sent, fewest);
    state.counters["overflow_counted"] = counts.udp_buffer_overflow;
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["minimal_received"] = minimalClient.Received();
    state.counters["minimal_dropped"] = minimalDropped;
    state.counters["minimal_p99_ms"] = minimalP99;
    state.counters["p99_ratio"] = minimalP99 > 0 ? p99 / minimalP99 : -1;
    state.counters["lost_kernel"] = static_cast<double>(losses.kernel);
    state.counters["lost_ring"] = static_cast<double>(losses.ring);
    state.counters["lost_refused"] = static_cast<double>(losses.refused);
    state.counters["lost_output"] = counts.out_buffer_overflow;
    state.counters["slow_clients_cut"] = static_cast<double>(slowCut);
    benchsupport::AddMachineCounters(state);
    std::printf(
        "%6u/s: sent %u, per client %u..%u, lost %u (overflow counted %d: kernel %llu, ring %llu, refused %llu; "
        "output overflow %d, slow clients cut %llu), p50 %.2f ms, p99 %.2f ms | minimal reader: received %u, kernel "
        "dropped %u, p50 %.2f ms, p99 %.2f ms | %u cores, %.1f GB, load %.1f\n",
        rate, sent, fewest, most, sent - std::min(sent, fewest), counts.udp_buffer_overflow,
        static_cast<unsigned long long>(losses.kernel), static_cast<unsigned long long>(losses.ring),
        static_cast<unsigned long long>(losses.refused), counts.out_buffer_overflow,
        static_cast<unsigned long long>(slowCut), p50, p99, minimalClient.Received(), minimalDropped, minimalP50,
        minimalP99, benchsupport::Cores(), benchsupport::MemoryGb(), load);
    std::fflush(stdout);
    window.reset();
    engine.reset();
}

BENCHMARK(BM_KernelPath)
    ->ArgNames({"per_second"})
    ->Arg(20000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
