// Datagrams per second through the translator's whole main-thread path:
// capture ring (frame copy and UDP checksum), datagram and line checks, the
// rules, the output ring and the TCP output, to one or eight clients on
// 127.0.0.1 that read on their own threads. Also the added latency: from
// the moment a frame enters the capture ring to the moment a client has
// the sentence; median and 99th percentile.
//
// BM_PacedRate drives the engine as the program does: a thread in the
// capture thread's place stores frames at a fixed rate and posts the
// capture notice; the main thread sleeps until a notice or the flush time
// comes, pumps the notices as the window does and polls the outputs on the
// window's 20 ms timer. Run it on a loaded machine: the figures that count
// are those the translator reaches while other programs keep the processors
// busy.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <pthread.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net450/capture_thread.h"
#include "tests/net450/datagram_builder.h"
#include "tests/net450/frame_builder.h"
#include "translator/translator_engine.h"

using net450::TPCapReceiveThread;
using net450::WM_CAPTURE_PACKET;

using translator::nmea_counters;
using translator::nmea_rule;
using translator::translator_engine;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kStampSlots = 1 << 20;

// An Ethernet frame to 239.192.0.4:60004 carrying one 450 line with the
// sequence number in the sentence.
std::vector<uint8_t> Frame(uint32_t seq) {
    char body[64];
    std::snprintf(body, sizeof body, "$GPTXT,01,01,02,S%08u", seq);
    net450test::FrameOptions to;
    to.src = {10, 0, 0, 1};
    return net450test::UdpFrame(net450test::Datagram({net450test::Line("g:1-1-1,s:GP0001,n:1", body)}), to);
}

struct Reader {
    int fd = -1;
    std::thread thread;
    std::atomic<uint64_t> lines{0};
    std::vector<int64_t> latencies;  // ns, client 0 only
};

void ReadLoop(Reader* r, const std::atomic<int64_t>* stamps, bool measure) {
    pthread_setname_np(pthread_self(), "client");
    std::string pending;
    char buffer[65536];
    if (measure) r->latencies.reserve(1 << 21);
    for (;;) {
        const ssize_t n = recv(r->fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        pending.append(buffer, static_cast<size_t>(n));
        size_t start = 0;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            const char* s = std::strstr(pending.c_str() + start, ",S");
            if (s && s < pending.c_str() + end) {
                r->lines.fetch_add(1, std::memory_order_relaxed);
                if (measure && r->latencies.size() < r->latencies.capacity()) {
                    const uint32_t seq = static_cast<uint32_t>(std::strtoul(s + 2, nullptr, 10));
                    const int64_t sent = stamps[seq % kStampSlots].load(std::memory_order_relaxed);
                    const int64_t now = Clock::now().time_since_epoch().count();
                    if (sent > 0) r->latencies.push_back(now - sent);
                }
            }
            start = end + 1;
        }
        pending.erase(0, start);
    }
}

// The engine with one high-speed output that every rule feeds, its clients
// reading on their own threads, and frames prepared beforehand.
class Translator {
public:
    Translator(benchmark::State& state, const char* name, int clients, uint32_t frames)
        : folder_(std::filesystem::temp_directory_path() / (name + std::to_string(getpid()))),
          stamps_(new std::atomic<int64_t>[kStampSlots]) {
        std::filesystem::create_directories(folder_);
        engine = std::make_unique<translator_engine>(folder_);
        ring = dynamic_cast<TPCapReceiveThread*>(engine->Capture());
        nmea_rule all;
        all.output = 0;
        engine->manager.rules = {all};
        engine->manager.input_ports[0] = 60004;
        engine->settings.output_ip = "127.0.0.1";
        engine->settings.output_port[0] = 0;
        engine->settings.output_hi_speed[0] = true;
        engine->UpdateOutputEnables(false);
        if (!ring || !engine->OpenOutput(0)) {
            state.SkipWithError("no capture ring or output");
            return;
        }
        engine->ready = true;
        for (size_t i = 0; i < kStampSlots; ++i) stamps_[i] = 0;
        const int port = engine->Output(0).BoundPort();
        for (int c = 0; c < clients; ++c) {
            auto r = std::make_unique<Reader>();
            r->fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(r->fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                state.SkipWithError("connect failed");
                return;
            }
            for (int i = 0; i < 200 && engine->Output(0).ClientCount() < static_cast<size_t>(c + 1); ++i) {
                engine->PollOutputs();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            r->thread = std::thread(ReadLoop, r.get(), stamps_.get(), c == 0);
            readers_.push_back(std::move(r));
        }
        for (uint32_t i = 0; i < frames; ++i) frames_.push_back(Frame(i));
        ok = true;
    }
    ~Translator() {
        if (engine) engine->CloseOutputs();
        for (auto& r : readers_) {
            shutdown(r->fd, SHUT_RDWR);
            if (r->thread.joinable()) r->thread.join();
            close(r->fd);
        }
        engine.reset();
        std::filesystem::remove_all(folder_);
    }

    // Frame seq into the capture ring, stamped.
    void Store(uint64_t seq) {
        const uint32_t at = static_cast<uint32_t>(seq % frames_.size());
        stamps_[at].store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        ring->StorePacket(frames_[at].data(), static_cast<uint32_t>(frames_[at].size()));
    }

    // Lets the clients catch up, then fills in the figures.
    void Report(benchmark::State& state, uint64_t sent) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            engine->Tick100ms();
            bool allIn = true;
            for (auto& r : readers_) allIn = allIn && r->lines.load() >= sent;
            if (allIn && !engine->Output(0).HasPending()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        uint64_t received = UINT64_MAX;
        for (auto& r : readers_) received = std::min<uint64_t>(received, r->lines.load());
        nmea_counters counts;
        engine->manager.GetCounters(-1, counts);
        const uint64_t dropped = engine->Output(0).SlowClientsDropped();
        engine->CloseOutputs();
        for (auto& r : readers_) {
            shutdown(r->fd, SHUT_RDWR);
            r->thread.join();
        }
        std::vector<int64_t>& lat = readers_.front()->latencies;
        std::sort(lat.begin(), lat.end());
        state.SetItemsProcessed(static_cast<int64_t>(sent));
        state.counters["lost_per_client"] = static_cast<double>(sent - std::min(sent, received));
        state.counters["capture_ring_dropped"] = counts.udp_buffer_overflow;
        state.counters["ring_overflow"] = counts.out_buffer_overflow;
        state.counters["slow_clients_dropped"] = static_cast<double>(dropped);
        if (!lat.empty()) {
            state.counters["latency_median_us"] = static_cast<double>(lat[lat.size() / 2]) / 1000.0;
            state.counters["latency_p99_us"] = static_cast<double>(lat[lat.size() * 99 / 100]) / 1000.0;
        }
    }

    std::unique_ptr<translator_engine> engine;
    TPCapReceiveThread* ring = nullptr;
    bool ok = false;

private:
    std::filesystem::path folder_;
    std::unique_ptr<std::atomic<int64_t>[]> stamps_;
    std::vector<std::unique_ptr<Reader>> readers_;
    std::vector<std::vector<uint8_t>> frames_;
};

// Stores `batch` frames, then runs the drain and the output poll at once:
// the cost of the path per datagram.
void BM_DatagramsToTcpClients(benchmark::State& state) {
    const int batch = static_cast<int>(state.range(1));
    Translator t(state, "bench_translator", static_cast<int>(state.range(0)), 4096);
    if (!t.ok) return;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) t.Store(sent++);
        t.engine->ProcessCapturedData();
        t.engine->PollOutputs();
    }
    state.counters["forwarded"] = static_cast<double>(sent);
    t.Report(state, sent);
}

void BM_PacedRate(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(1));
    Translator t(state, "bench_translator_paced", static_cast<int>(state.range(0)), 1 << 17);
    if (!t.ok) return;

    // The window's side: a notice wakes the main thread, which pumps.
    std::mutex lock;
    std::condition_variable wake;
    bool posted = false;
    t.engine->onCaptureMessage = [&] {
        std::lock_guard<std::mutex> hold(lock);
        if (!posted) {
            posted = true;
            wake.notify_one();
        }
    };
    uint64_t sent = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        const uint64_t total = static_cast<uint64_t>(rate);
        const uint64_t first = sent;
        // The network delivers in small bursts, as a NIC's interrupts do:
        // every 100 us the frames due by then.
        std::thread producer([&] {
            pthread_setname_np(pthread_self(), "capture");
            const auto start = Clock::now();
            uint64_t i = 0;
            for (auto tick = start; i < total; tick += std::chrono::microseconds(100)) {
                std::this_thread::sleep_until(tick);
                const uint64_t due = std::min<uint64_t>(
                    total, static_cast<uint64_t>((Clock::now() - start).count()) * total / 1000000000ull + 1);
                for (; i < due; ++i) {
                    t.Store(first + i);
                    t.engine->PostCaptureMessage(WM_CAPTURE_PACKET);
                }
            }
            done = true;
        });
        auto nextPoll = Clock::now() + std::chrono::milliseconds(20);
        while (!done) {
            {
                // Until a notice, the socket timer or the flush timer.
                const auto until = std::min(nextPoll, t.engine->FlushDue().value_or(nextPoll));
                std::unique_lock<std::mutex> hold(lock);
                wake.wait_until(hold, until, [&] { return posted; });
                posted = false;
            }
            t.engine->PumpCaptureMessages();
            t.engine->FlushDueOutputs();
            if (Clock::now() >= nextPoll) {
                t.engine->PollOutputs();
                nextPoll += std::chrono::milliseconds(20);
            }
        }
        producer.join();
        t.engine->PumpCaptureMessages();
        t.engine->ProcessCapturedData();
        sent += total;
    }
    t.engine->onCaptureMessage = nullptr;
    t.Report(state, sent);
}

BENCHMARK(BM_PacedRate)
    ->ArgNames({"clients", "per_second"})
    ->Args({1, 100000})
    ->Args({8, 100000})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DatagramsToTcpClients)
    ->ArgNames({"clients", "batch"})
    ->Args({1, 1})
    ->Args({1, 32})
    ->Args({8, 1})
    ->Args({8, 32})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
