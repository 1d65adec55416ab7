// Sensor input throughput: sentences per second from a port buffer into the
// own-ship state (with heap allocations per sentence, which must be zero),
// and the whole 100 ms input step with six busy TCP inputs on loopback
// (goal: under 5 ms per step).

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "bench/support/allocation_count.h"
#include "sensors/input_readers.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace {

using benchsupport::HeapAllocations;

const char* const kBodies[] = {
    "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,121226,003.1,W,A,S",
    "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A",
    "$GPZDA,123519,12,12,2026,00,00",
    "$HEHDT,274.07,T",
    "$HEROT,1.5,A",
    "$VDVBW,11.5,0.2,A,11.0,0.1,A,0.0,V,0.0,V",
    "$SDDPT,25.4,0.5",
    "$YXMTW,8.5,C",
    "$WIMWV,045.0,R,15.0,N,A",
};
constexpr int kBodyCount = sizeof kBodies / sizeof kBodies[0];

// Sentences for one input slot, configured as the sources of that slot.
void ConfigureSources(int slot) {
    using namespace sensors;
    ResetSensorSources();
    shell::SettingsBlock.tcApType = 3;
    auto src = [slot](int f, int kind) {
        sensorSources[f].port = static_cast<uint8_t>(slot + 1);
        sensorSources[f].kind = static_cast<uint8_t>(kind);
    };
    src(kFnPosition1, 1);
    src(kFnCogSog1, 10);
    src(kFnHeading1, 20);
    src(kFnSpeedLog, 42);
    src(kFnDepth, 30);
    src(kFnWind, 0);
    InstallOwnShipHandlers();
}

// Whole sentences filling at most `limit` bytes; `sentences` counts them.
std::string Stream(std::size_t limit, int& sentences) {
    std::string out;
    sentences = 0;
    for (int i = 0;; ++i) {
        std::string s = kBodies[i % kBodyCount];
        sensors::AppendNmeaChecksum(s);
        if (out.size() + s.size() > limit) break;
        out += s;
        ++sentences;
    }
    return out;
}

void BM_PortBufferIntoOwnShip(benchmark::State& state) {
    ConfigureSources(0);
    int sentences = 0;
    const std::string buffer = Stream(sensors::kMaxReadBytes, sentences);
    sensors::ParseInputBytes(0, -1, buffer.data(), static_cast<int>(buffer.size()));  // warm up
    const int64_t before = HeapAllocations();
    for (auto _ : state) {
        std::memcpy(sensors::ReadBuffer(0), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(sensors::ParseInput(0, -1, static_cast<int>(buffer.size())));
    }
    const int64_t allocations = HeapAllocations() - before;
    state.SetItemsProcessed(state.iterations() * sentences);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
    state.counters["allocs/sentence"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * sentences);
    state.counters["heading"] = sensors::ownShip.heading;
}
BENCHMARK(BM_PortBufferIntoOwnShip);

int Listen(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 8);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

void BM_InputStepSixBusyTcpInputs(benchmark::State& state) {
    using namespace sensors;
    // Every TCP input feeds the own ship (the sources sit on input 1, the
    // others still run the whole dispatcher per sentence).
    ConfigureSources(kFirstTcpSlot);
    int listeners[kTcpInputCount], peers[kTcpInputCount];
    for (int i = 0; i < kTcpInputCount; ++i) {
        int port = 0;
        listeners[i] = Listen(port);
        TcpInputAt(i)->Configure("127.0.0.1", port);
    }
    RunInputStep();
    for (int i = 0; i < kTcpInputCount; ++i) {
        pollfd pfd{listeners[i], POLLIN, 0};
        poll(&pfd, 1, 2000);
        peers[i] = accept(listeners[i], nullptr, nullptr);
    }
    for (int i = 0; i < 20; ++i) RunInputStep();
    int sentences = 0;
    const std::string perCycle = Stream(TcpInput::kPollBytes, sentences);
    int64_t total = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTcpInputCount; ++i)
            if (send(peers[i], perCycle.data(), perCycle.size(), MSG_NOSIGNAL) < 0) state.SkipWithError("send");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const uint32_t before = SlotCounters(kFirstTcpSlot).sentences;
        const auto t0 = std::chrono::steady_clock::now();
        RunInputStep();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        total += SlotCounters(kFirstTcpSlot).sentences - before;
    }
    uint64_t dropped = 0;
    for (int i = 0; i < kTcpInputCount; ++i) {
        dropped += TcpInputAt(i)->BytesDropped();
        TcpInputAt(i)->Configure("", 0);
        close(peers[i]);
        close(listeners[i]);
    }
    state.SetItemsProcessed(total * kTcpInputCount);
    state.counters["sentences/step"] = static_cast<double>(sentences * kTcpInputCount);
    state.counters["dropped bytes"] = static_cast<double>(dropped);
}
BENCHMARK(BM_InputStepSixBusyTcpInputs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
