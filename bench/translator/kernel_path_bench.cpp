// Datagrams through the kernel into the translator: Ethernet frames put on
// the loopback device (239.192.0.1:60001) at a fixed rate, through the
// kernel's capture buffer, the capture thread and its ring, the checks, the
// rules and the high-speed TCP output to eight clients reading on their own
// threads. Beside it, on the same frames, the minimal reader: the capture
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

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/kernel_feed.h"
#include "bench/support/machine.h"
#include "support/temp_dir.h"
#include "translator/translator_engine.h"

using benchsupport::FeedClock;
using benchsupport::LineReader;
using benchsupport::MinimalReader;
using benchsupport::PacedFeed;

using translator::nmea_counters;
using translator::nmea_rule;
using translator::translator_engine;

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

void BM_KernelPath(benchmark::State& state) {
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    const uint32_t count = rate * kFeedSeconds;
    PacedFeed feed(count, Line);
    if (!feed.Ready()) return Skip(state, feed.Problem() + " (run as root)");

    const testsupport::TempDir folder;

    MinimalReader minimal;
    std::string problem;
    if (!minimal.Open(problem)) return Skip(state, problem);

    auto engine = std::make_unique<translator_engine>(folder.path());
    if (!engine->captureLibraryLoaded) return Skip(state, "no capture library");
    nmea_rule all;
    all.output = 0;
    engine->manager.rules = {all};
    engine->manager.input_ports[0] = benchsupport::kFeedPort;
    engine->settings.output_ip = "127.0.0.1";
    engine->settings.output_port[0] = 0;
    engine->settings.output_hi_speed[0] = true;
    engine->UpdateOutputEnables(false);
    if (!engine->OpenOutput(0)) return Skip(state, "no output");

    std::vector<std::unique_ptr<LineReader>> clients;
    for (int c = 0; c < kClients; ++c) {
        const int fd = Connect(engine->Output(0).BoundPort());
        if (fd < 0) return Skip(state, "connect failed");
        for (int i = 0; i < 2000 && engine->Output(0).ClientCount() < static_cast<size_t>(c + 1); ++i) {
            engine->PollOutputs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        clients.push_back(std::make_unique<LineReader>(fd, feed.Stamps(), count));
    }
    LineReader minimalClient(minimal.ClientSocket(), feed.Stamps(), count);

    // The window's side: a notice wakes the main thread, which pumps.
    std::mutex lock;
    std::condition_variable wake;
    bool posted = false;
    engine->onCaptureMessage = [&] {
        std::lock_guard<std::mutex> hold(lock);
        posted = true;
        wake.notify_one();
    };
    engine->Capture()->Start("127.0.0.1", benchsupport::FeedFilter(), net450::CaptureLive, "");
    const auto openBy = FeedClock::now() + std::chrono::seconds(30);
    while (!engine->inputOpen && engine->inputAttempts == 0 && FeedClock::now() < openBy) {
        engine->PumpCaptureMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!engine->inputOpen) return Skip(state, "capture did not open: " + engine->StatusText());
    engine->ready = true;
    minimal.Start();

    uint32_t sent = 0;
    for (auto _ : state) {
        benchsupport::FeedRun run(feed, rate, std::chrono::seconds(4 * kFeedSeconds));
        // The window's loop, until every client has all or 5 s after the feed.
        auto nextPoll = FeedClock::now() + std::chrono::milliseconds(20);
        for (;;) {
            {
                const auto until = std::min(nextPoll, engine->FlushDue().value_or(nextPoll));
                std::unique_lock<std::mutex> hold(lock);
                wake.wait_until(hold, until, [&] { return posted; });
                posted = false;
            }
            engine->PumpCaptureMessages();
            engine->FlushDueOutputs();
            if (FeedClock::now() >= nextPoll) {
                engine->PollOutputs();
                engine->Tick100ms();
                nextPoll += std::chrono::milliseconds(20);
            }
            const bool over = run.Over([&](uint32_t all) {
                bool allIn = minimalClient.Received() >= all;
                for (auto& c : clients) allIn = allIn && c->Received() >= all;
                return allIn;
            });
            if (over) break;
        }
        sent = run.Sent();
    }
    // Losses the capture saw after the last notice.
    engine->Capture()->StopCapture();
    const auto stopBy = FeedClock::now() + std::chrono::seconds(2);
    while (engine->inputOpen && FeedClock::now() < stopBy) {
        engine->PumpCaptureMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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
        minimalP99, std::thread::hardware_concurrency(), benchsupport::MemoryGb(), load);
    std::fflush(stdout);
    engine->onCaptureMessage = nullptr;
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
