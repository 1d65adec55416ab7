// pelvo3's 450 input through the kernel: position datagrams (GGA of GP0001,
// 239.192.0.1:60001) put on the loopback device at a fixed rate, through the
// kernel's capture buffer, the capture thread and its ring, the network
// input's drain and the receiver into the position queue, read as the sensor
// input reads it (1023 bytes a read). Beside it, on the same frames, the
// minimal reader (the capture straight to one socket). Per rate: datagrams
// sent, accepted by the receiver, lost, counted as overflow, p50/p99 age of
// the newest position the queue hands on, the minimal reader's figures and
// the load. The sensor input reads every 100 ms on board; here it reads
// after every drain, so the age is the input's own share.
//
// Needs the right to open raw packet sockets (run as root); without it the
// bench says so and skips. Run by hand: build/bench/net450/bench_net450
// --benchmark_filter=KernelInput
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/kernel_feed.h"
#include "support/temp_dir.h"
#include "net450/capture_thread.h"
#include "net450/network_input_controller.h"
#include "platform/capture/capture_library.h"

using benchsupport::FeedClock;
using benchsupport::LineReader;
using benchsupport::MinimalReader;
using benchsupport::PacedFeed;

using net450::NetworkInputController;

namespace {

constexpr int kFeedSeconds = 2;

// The sequence number is the time of the fix in hundredths of a second.
std::string Line(uint32_t seq) {
    char body[96];
    std::snprintf(body, sizeof body, "$GPGGA,%02u%02u%02u.%02u,5330.000,N,01030.000,E,1,08,0.9,10.0,M,45.0,M,,",
                  seq / 360000 % 24, seq / 6000 % 60, seq / 100 % 60, seq % 100);
    // The minimal reader finds the number in the TAG block's text.
    char tag[64];
    std::snprintf(tag, sizeof tag, "s:GP0001,n:%u,t:%s%08u", seq % 999 + 1, benchsupport::kSequenceMark, seq);
    return net450test::Line(tag, body);
}

// The sequence number of the GGA at the start of `text`, or -1.
int64_t SequenceOfFix(const char* text) {
    unsigned h, m, s, c;
    if (std::sscanf(text, "$GPGGA,%2u%2u%2u.%2u", &h, &m, &s, &c) != 4) return -1;
    return ((static_cast<int64_t>(h) * 60 + m) * 60 + s) * 100 + c;
}

// The window's part: capture messages queued for the main thread.
class Owner : public net450::CaptureOwner {
public:
    void PostCaptureMessage(int message) noexcept override {
        std::lock_guard<std::mutex> hold(lock_);
        messages_.push_back(message);
        wake_.notify_one();
    }
    void CaptureReport(const std::string& text, bool toLog, bool inputFailed) override {
        if (controller) controller->CaptureReport(text, toLog, inputFailed);
    }
    // Waits for messages until `until` and dispatches them.
    void Pump(FeedClock::time_point until) {
        std::deque<int> taken;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait_until(hold, until, [&] { return !messages_.empty(); });
            taken.swap(messages_);
        }
        for (const int m : taken) controller->Dispatch(m);
    }
    NetworkInputController* controller = nullptr;

private:
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<int> messages_;
};

void Skip(benchmark::State& state, const std::string& why) { benchsupport::SkipBench(state, "kernel input", why); }

void BM_KernelInput(benchmark::State& state) {
    const uint32_t rate = static_cast<uint32_t>(state.range(0));
    const uint32_t count = rate * kFeedSeconds;
    PacedFeed feed(count, Line);
    if (!feed.Ready()) return Skip(state, feed.Problem() + " (run as root)");
    MinimalReader minimal;
    std::string problem;
    if (!minimal.Open(problem)) return Skip(state, problem);

    const testsupport::TempDir folder;

    net450::StaticNet450Environment environment;
    environment.settings.systemFunctionId = "EI0001";
    environment.settings.iecIp = "127.0.0.1";
    environment.sensorSlots[0].port = benchsupport::kFeedPort;
    std::strcpy(environment.sensorSlots[0].sfi, "GP0001");
    const bool bound = capture::BindCaptureLibrary();
    struct Unbind {
        bool bound;
        ~Unbind() {
            if (bound) capture::UnbindCaptureLibrary();
        }
    } unbind{bound};
    Owner owner;
    auto input = std::make_unique<NetworkInputController>(
        environment, folder.file("T450Receiver.log").string(),
        std::make_unique<net450::TPCapReceiveThread>(&owner, net450::OwnerNetworkWindow), bound);
    owner.controller = input.get();
    // The one-second ticks of the start, without their seconds.
    const auto openBy = FeedClock::now() + std::chrono::seconds(30);
    while (!input->InputReady() && input->InputFailures() == 0 && FeedClock::now() < openBy) {
        input->Timer1SecTimer();
        owner.Pump(FeedClock::now() + std::chrono::milliseconds(50));
    }
    if (!input->InputReady()) return Skip(state, "the input did not open: " + input->StatusCaption());
    LineReader minimalClient(minimal.ClientSocket(), feed.Stamps(), count);
    minimal.Start();

    net450::T450Receiver& receiver = input->Receiver();
    const int32_t accepted0 = receiver.Statistics().forwarded;
    std::vector<int64_t> ages;
    ages.reserve(count);
    int64_t newest = -1;
    uint32_t sent = 0;
    for (auto _ : state) {
        benchsupport::FeedRun run(feed, rate, std::chrono::seconds(4 * kFeedSeconds));
        auto nextSecond = FeedClock::now() + std::chrono::seconds(1);
        for (;;) {
            owner.Pump(std::min(nextSecond, FeedClock::now() + std::chrono::milliseconds(100)));
            // The sensor input's read of the position queue.
            if (receiver.QueueHasData(0)) {
                char buffer[1024];
                int32_t n = 1023;
                if (receiver.ReadQueue(0, buffer, n) && n > 0) {
                    buffer[n] = '\0';
                    const int64_t seq = SequenceOfFix(buffer);
                    if (seq >= 0 && static_cast<uint32_t>(seq) < count) {
                        newest = std::max(newest, seq);
                        const int64_t stamp = feed.Stamps()[seq].load(std::memory_order_relaxed);
                        if (stamp > 0) ages.push_back(FeedClock::now().time_since_epoch().count() - stamp);
                    }
                }
            }
            if (FeedClock::now() >= nextSecond) {
                input->Timer1SecTimer();
                nextSecond += std::chrono::seconds(1);
            }
            const bool over = run.Over([&](uint32_t all) {
                return receiver.Statistics().forwarded - accepted0 >= static_cast<int32_t>(all) &&
                       minimalClient.Received() >= all;
            });
            if (over) break;
        }
        sent = run.Sent();
    }
    input->StopInput();
    const auto stopBy = FeedClock::now() + std::chrono::seconds(2);
    while (input->InputConnected() && FeedClock::now() < stopBy)
        owner.Pump(FeedClock::now() + std::chrono::milliseconds(50));
    const uint32_t minimalDropped = minimal.Dropped();
    minimal.Stop();
    minimalClient.Stop();

    const int32_t accepted = receiver.Statistics().forwarded - accepted0;
    const int32_t overflow = receiver.Statistics().udp_buffer_overflow;
    double p50 = -1, p99 = -1, minimalP50 = -1, minimalP99 = -1;
    benchsupport::Percentiles(ages, p50, p99);
    benchsupport::Percentiles(minimalClient.Latencies(), minimalP50, minimalP99);
    const double load = benchsupport::LoadAverage();
    const uint32_t lost = sent - std::min<uint32_t>(sent, static_cast<uint32_t>(std::max(accepted, 0)));
    state.counters["sent"] = sent;
    state.counters["accepted"] = accepted;
    state.counters["lost"] = lost;
    state.counters["overflow_counted"] = overflow;
    state.counters["newest_is_last"] = newest == static_cast<int64_t>(sent) - 1 ? 1 : 0;
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["minimal_received"] = minimalClient.Received();
    state.counters["minimal_p99_ms"] = minimalP99;
    state.counters["load"] = load;
    std::printf(
        "%6u/s: sent %u, accepted %d, lost %u (overflow counted %d), last fix read %s, age p50 %.2f ms, p99 %.2f "
        "ms | minimal reader: received %u, kernel dropped %u, p50 %.2f ms, p99 %.2f ms | load %.1f\n",
        rate, sent, accepted, lost, overflow, newest == static_cast<int64_t>(sent) - 1 ? "yes" : "no", p50, p99,
        minimalClient.Received(), minimalDropped, minimalP50, minimalP99, load);
    std::fflush(stdout);
    input.reset();
}

BENCHMARK(BM_KernelInput)
    ->ArgNames({"per_second"})
    ->Arg(20000)
    ->Arg(50000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
