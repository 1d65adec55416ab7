// A stranger's connect storm at a translator output, on loopback only:
// one thread connects from 127.0.0.3 (not an address of the network file)
// as fast as it can, keeping up to 500 connections open, for a bounded
// number of connects; meanwhile 15 good clients from 127.0.0.2 connect at
// once, each given 10 s. Figures: how many good clients got in and how
// long their connects took (median and widest), and the storm's rate.
//
// BM_ConnectStorm/0 accepts as the program does: when the listening socket
// is readable (the window's watch), with the window's 20 ms poll beside it.
// BM_ConnectStorm/1 is the old behaviour for comparison: accepts only on
// the engine's 100 ms tick, the listening queue set back to 5.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include "bench/support/machine.h"
#include "support/temp_dir.h"
#include "translator/translator_engine.h"
#include "translator/ui/listen_watch.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGoodClients = 15;
constexpr int kStormConnects = 100000;
constexpr auto kStormLimit = std::chrono::seconds(12);
constexpr int kStormOpen = 500;
constexpr auto kConnectLimit = std::chrono::seconds(10);

// A non-blocking socket from `from` connecting to the port; -1 on failure.
int StartConnect(const char* from, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = inet_addr(from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "bench_translator";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_ConnectStorm(benchmark::State& state) {
    App();
    const bool tickOnly = state.range(0) == 1;
    for (auto _ : state) {
        testsupport::TempDir dir;
        translator::translator_engine engine(dir.path());
        engine.settings.output_ip = "127.0.0.1";
        engine.settings.output_port[0] = 0;
        std::unique_ptr<translator::ui::ListenWatch> watch;
        if (!tickOnly) watch = std::make_unique<translator::ui::ListenWatch>(engine);
        if (!engine.OpenOutput(0)) {
            state.SkipWithError("the output does not listen");
            return;
        }
        engine.Output(0).SetAllowedPeers({inet_addr("127.0.0.2")}, false);
        const int port = engine.Output(0).BoundPort();
        if (tickOnly) listen(engine.Output(0).ListenFd(), 5);  // the old queue

        std::atomic<bool> stop{false};
        std::atomic<int> stormConnects{0};
        double stormSeconds = 0;
        std::thread storm([&] {
            const auto start = Clock::now();
            std::deque<int> open;
            for (int i = 0; i < kStormConnects && !stop && Clock::now() - start < kStormLimit; ++i) {
                const int fd = StartConnect("127.0.0.3", port);
                if (fd >= 0) {
                    open.push_back(fd);
                    ++stormConnects;
                }
                if (open.size() > static_cast<size_t>(kStormOpen)) {
                    close(open.front());
                    open.pop_front();
                }
            }
            stormSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            for (int fd : open) close(fd);
        });

        // The good clients connect once the storm runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::vector<double> connectMs;
        int goodIn = 0;
        std::thread good([&] {
            std::vector<pollfd> waits;
            std::vector<Clock::time_point> started;
            for (int i = 0; i < kGoodClients; ++i) {
                waits.push_back(pollfd{StartConnect("127.0.0.2", port), POLLOUT, 0});
                started.push_back(Clock::now());
            }
            std::vector<bool> done(waits.size(), false);
            const auto until = Clock::now() + kConnectLimit;
            while (Clock::now() < until && std::count(done.begin(), done.end(), true) < kGoodClients) {
                poll(waits.data(), waits.size(), 10);
                for (size_t i = 0; i < waits.size(); ++i) {
                    if (done[i] || waits[i].fd < 0 || waits[i].revents == 0) continue;
                    int error = 0;
                    socklen_t length = sizeof error;
                    getsockopt(waits[i].fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    done[i] = true;
                    if (error == 0) {
                        ++goodIn;
                        connectMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started[i]).count());
                    }
                    waits[i].events = 0;
                }
            }
            for (const pollfd& p : waits)
                if (p.fd >= 0) close(p.fd);
        });

        // The main thread as the window runs it.
        auto nextPoll = Clock::now();
        const auto limit = Clock::now() + kConnectLimit + std::chrono::seconds(5);
        while (Clock::now() < limit) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (Clock::now() >= nextPoll) {
                if (tickOnly)
                    engine.Tick100ms();
                else
                    engine.PollOutputs();
                nextPoll += std::chrono::milliseconds(tickOnly ? 100 : 20);
            }
            // The good clients' thread ends by itself within its limit.
            if (engine.Output(0).ClientsAccepted() >= static_cast<uint64_t>(kGoodClients)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        good.join();
        stop = true;
        storm.join();

        std::sort(connectMs.begin(), connectMs.end());
        state.counters["good_in"] = goodIn;
        state.counters["good_of"] = kGoodClients;
        state.counters["connect_median_ms"] = connectMs.empty() ? -1 : connectMs[connectMs.size() / 2];
        state.counters["connect_widest_ms"] = connectMs.empty() ? -1 : connectMs.back();
        state.counters["storm_connects"] = stormConnects.load();
        state.counters["storm_per_s"] = stormSeconds > 0 ? stormConnects.load() / stormSeconds : 0;
        state.counters["refused"] = static_cast<double>(engine.Output(0).ClientsRefused());
    }
    benchsupport::AddMachineCounters(state);
}
BENCHMARK(BM_ConnectStorm)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
