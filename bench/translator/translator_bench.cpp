// Datagrams per second through the translator's whole main-thread path:
// capture ring (frame copy and UDP checksum), datagram and line checks, the
// rules, the output ring and the TCP output, to one or eight clients on
// 127.0.0.1 that read on their own threads. Also the added latency: from
// the moment a frame enters the capture ring to the moment a client has
// the sentence.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net450/capture_thread.h"
#include "nmea/tag_block.h"
#include "translator/translator_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kStampSlots = 1 << 20;

uint16_t Sum16(const uint8_t* p, size_t n, uint32_t sum) {
    for (size_t i = 0; i + 1 < n; i += 2) sum += static_cast<uint32_t>((p[i] << 8) | p[i + 1]);
    if (n & 1) sum += static_cast<uint32_t>(p[n - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::string Hex2(uint8_t v) {
    char t[3];
    std::snprintf(t, sizeof t, "%02X", v);
    return t;
}

// An Ethernet frame to 239.192.0.4:60004 carrying one 450 line with the
// sequence number in the sentence.
std::vector<uint8_t> Frame(uint32_t seq) {
    char body[64];
    std::snprintf(body, sizeof body, "$GPTXT,01,01,02,S%08u", seq);
    const std::string params = "g:1-1-1,s:GP0001,n:1";
    std::string line = "\\" + params + "*" + Hex2(NmeaXor(params.data(), params.data() + params.size())) + "\\" + body +
                       "*" + Hex2(NmeaXor(body + 1, body + std::strlen(body))) + "\r\n";
    std::vector<uint8_t> payload = {'U', 'd', 'P', 'b', 'C', 0};
    payload.insert(payload.end(), line.begin(), line.end());

    const size_t udpLength = 8 + payload.size();
    std::vector<uint8_t> f(14 + 20 + udpLength, 0);
    f[12] = 0x08;
    uint8_t* ip = f.data() + 14;
    ip[0] = 0x45;
    ip[2] = static_cast<uint8_t>((20 + udpLength) >> 8);
    ip[3] = static_cast<uint8_t>(20 + udpLength);
    ip[8] = 1;
    ip[9] = 17;
    const uint8_t src[4] = {10, 0, 0, 1}, dst[4] = {239, 192, 0, 4};
    std::memcpy(ip + 12, src, 4);
    std::memcpy(ip + 16, dst, 4);
    const uint16_t ipSum = Sum16(ip, 20, 0);
    ip[10] = static_cast<uint8_t>(ipSum >> 8);
    ip[11] = static_cast<uint8_t>(ipSum);
    uint8_t* udp = ip + 20;
    udp[0] = 0xC3;
    udp[1] = 0x50;
    udp[2] = 60004 >> 8;
    udp[3] = 60004 & 0xFF;
    udp[4] = static_cast<uint8_t>(udpLength >> 8);
    udp[5] = static_cast<uint8_t>(udpLength);
    std::memcpy(udp + 8, payload.data(), payload.size());
    std::vector<uint8_t> pseudo(src, src + 4);
    pseudo.insert(pseudo.end(), dst, dst + 4);
    pseudo.push_back(0);
    pseudo.push_back(17);
    pseudo.push_back(static_cast<uint8_t>(udpLength >> 8));
    pseudo.push_back(static_cast<uint8_t>(udpLength));
    pseudo.insert(pseudo.end(), udp, udp + udpLength);
    uint16_t s = Sum16(pseudo.data(), pseudo.size(), 0);
    if (s == 0) s = 0xFFFF;
    udp[6] = static_cast<uint8_t>(s >> 8);
    udp[7] = static_cast<uint8_t>(s);
    return f;
}

struct Reader {
    int fd = -1;
    std::thread thread;
    std::atomic<uint64_t> lines{0};
    std::vector<int64_t> latencies;  // ns, client 0 only
};

void ReadLoop(Reader* r, const std::atomic<int64_t>* stamps, bool measure) {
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

void BM_DatagramsToTcpClients(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int batch = static_cast<int>(state.range(1));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_translator";
    std::filesystem::create_directories(folder);

    translator_engine engine(folder);
    auto* ring = dynamic_cast<TPCapReceiveThread*>(engine.Capture());
    if (!ring) {
        state.SkipWithError("no capture ring");
        return;
    }
    nmea_rule all;
    all.output = 0;
    engine.manager.rules = {all};
    engine.manager.input_ports[0] = 60004;
    engine.settings.output_ip = "127.0.0.1";
    engine.settings.output_port[0] = 0;
    engine.settings.output_hi_speed[0] = true;
    engine.UpdateOutputEnables(false);
    if (!engine.OpenOutput(0)) {
        state.SkipWithError("output does not listen");
        return;
    }
    engine.ready = true;
    const int port = engine.Output(0).BoundPort();

    std::unique_ptr<std::atomic<int64_t>[]> stamps(new std::atomic<int64_t>[kStampSlots]);
    for (size_t i = 0; i < kStampSlots; ++i) stamps[i] = 0;
    std::vector<std::unique_ptr<Reader>> readers;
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
        for (int i = 0; i < 200 && engine.Output(0).ClientCount() < static_cast<size_t>(c + 1); ++i) {
            engine.PollOutputs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        r->thread = std::thread(ReadLoop, r.get(), stamps.get(), c == 0);
        readers.push_back(std::move(r));
    }

    // Frames prepared once; the sequence number cycles through the set.
    constexpr uint32_t kFrames = 4096;
    std::vector<std::vector<uint8_t>> frames;
    for (uint32_t i = 0; i < kFrames; ++i) frames.push_back(Frame(i));
    uint32_t seq = 0;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            const std::vector<uint8_t>& f = frames[seq % kFrames];
            stamps[seq % kFrames].store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
            ring->StorePacket(f.data(), static_cast<uint32_t>(f.size()));
            ++seq;
        }
        engine.ProcessCapturedData();
        engine.PollOutputs();
        sent += static_cast<uint64_t>(batch);
    }
    // Let the clients catch up, then count what arrived.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        engine.PollOutputs();
        bool all_in = true;
        for (auto& r : readers) all_in = all_in && r->lines.load() >= sent;
        if (all_in && !engine.Output(0).HasPending()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    uint64_t received = UINT64_MAX;
    for (auto& r : readers) received = std::min<uint64_t>(received, r->lines.load());
    const uint64_t dropped = engine.Output(0).SlowClientsDropped();
    nmea_counters counts;
    engine.manager.GetCounters(-1, counts);
    engine.CloseOutputs();
    for (auto& r : readers) {
        shutdown(r->fd, SHUT_RDWR);
        r->thread.join();
        close(r->fd);
    }
    std::vector<int64_t>& lat = readers.front()->latencies;
    std::sort(lat.begin(), lat.end());
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    state.counters["lost_per_client"] = static_cast<double>(sent - std::min(sent, received));
    state.counters["slow_clients_dropped"] = static_cast<double>(dropped);
    state.counters["ring_overflow"] = counts.out_buffer_overflow;
    state.counters["forwarded"] = counts.forwarded;
    if (!lat.empty()) {
        state.counters["latency_median_us"] = static_cast<double>(lat[lat.size() / 2]) / 1000.0;
        state.counters["latency_p99_us"] = static_cast<double>(lat[lat.size() * 99 / 100]) / 1000.0;
    }
    std::filesystem::remove_all(folder);
}

// The capture thread's side played by a thread that stores frames at a
// fixed rate for one second while the main thread drains the ring as the
// window does: the loss and the added latency at that rate.
void BM_PacedRate(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_translator_paced";
    std::filesystem::create_directories(folder);
    translator_engine engine(folder);
    auto* ring = dynamic_cast<TPCapReceiveThread*>(engine.Capture());
    nmea_rule all;
    all.output = 0;
    engine.manager.rules = {all};
    engine.manager.input_ports[0] = 60004;
    engine.settings.output_ip = "127.0.0.1";
    engine.settings.output_port[0] = 0;
    engine.settings.output_hi_speed[0] = true;
    engine.UpdateOutputEnables(false);
    if (!ring || !engine.OpenOutput(0)) {
        state.SkipWithError("no capture ring or output");
        return;
    }
    engine.ready = true;
    const int port = engine.Output(0).BoundPort();
    std::unique_ptr<std::atomic<int64_t>[]> stamps(new std::atomic<int64_t>[kStampSlots]);
    for (size_t i = 0; i < kStampSlots; ++i) stamps[i] = 0;
    std::vector<std::unique_ptr<Reader>> readers;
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
        for (int i = 0; i < 200 && engine.Output(0).ClientCount() < static_cast<size_t>(c + 1); ++i) {
            engine.PollOutputs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        r->thread = std::thread(ReadLoop, r.get(), stamps.get(), c == 0);
        readers.push_back(std::move(r));
    }
    constexpr uint32_t kFrames = 1 << 17;
    std::vector<std::vector<uint8_t>> frames;
    for (uint32_t i = 0; i < kFrames; ++i) frames.push_back(Frame(i));

    uint64_t sent = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        const uint64_t total = static_cast<uint64_t>(rate);
        const uint64_t first = sent;
        std::thread producer([&] {
            const auto start = Clock::now();
            for (uint64_t i = 0; i < total; ++i) {
                const auto due = start + std::chrono::nanoseconds(i * 1000000000ull / total);
                while (Clock::now() < due) {}
                const uint32_t seq = static_cast<uint32_t>((first + i) % kFrames);
                stamps[seq].store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
                ring->StorePacket(frames[seq].data(), static_cast<uint32_t>(frames[seq].size()));
            }
            done = true;
        });
        while (!done) {
            engine.ProcessCapturedData();
            engine.PollOutputs();
        }
        producer.join();
        engine.ProcessCapturedData();
        sent += total;
    }
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        engine.PollOutputs();
        bool all_in = true;
        for (auto& r : readers) all_in = all_in && r->lines.load() >= sent;
        if (all_in) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    uint64_t received = UINT64_MAX;
    for (auto& r : readers) received = std::min<uint64_t>(received, r->lines.load());
    nmea_counters counts;
    engine.manager.GetCounters(-1, counts);
    const uint64_t dropped = engine.Output(0).SlowClientsDropped();
    engine.CloseOutputs();
    for (auto& r : readers) {
        shutdown(r->fd, SHUT_RDWR);
        r->thread.join();
        close(r->fd);
    }
    std::vector<int64_t>& lat = readers.front()->latencies;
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
    std::filesystem::remove_all(folder);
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
