#pragma once

// What the capture benches through the kernel share: 450 datagrams put on the
// loopback device as Ethernet frames at a fixed rate (each datagram carries
// its sequence number, each send is stamped), readers that take the lines a
// socket delivers and measure the added latency from the stamp, and the
// minimal reader (the capture straight to one socket) the figures are
// compared with. The frames come from 10.45.0.1 to 239.192.0.1:60001 and
// stay on the loopback device; every run is bounded in count and time.

#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/machine.h"
#include "net450/capture_thread.h"
#include "platform/capture/capture_library.h"
#include "tests/net450/datagram_builder.h"
#include "tests/net450/frame_builder.h"
#include "tests/net450/loopback_injector.h"

namespace benchsupport {

using FeedClock = std::chrono::steady_clock;

// Each datagram's mark: the number after it is the sequence number.
constexpr const char* kSequenceMark = "BSEQ";
constexpr uint16_t kFeedPort = 60001;

inline net450test::FrameOptions FeedAddresses() {
    net450test::FrameOptions to;
    to.src = {10, 45, 0, 1};
    to.dst = {239, 192, 0, 1};
    to.dstPort = kFeedPort;
    return to;
}

// The capture filter of the feed: the group, and the feed's source so that
// others' traffic on the loopback device stays out.
inline std::string FeedFilter() {
    return "ip and udp and src host 10.45.0.1 and ( ( dst port 60001 and dst host 239.192.0.1 ) )";
}

// Frames prepared before the run, sent at a fixed rate in 100 us steps (as a
// NIC's interrupts deliver them), each stamped as it goes.
class PacedFeed {
public:
    // `line(seq)` gives the line (TAG block and sentence) of datagram seq.
    template <class Line>
    PacedFeed(uint32_t count, Line line) : stamps_(new std::atomic<int64_t>[count]), count_(count) {
        const net450test::FrameOptions to = FeedAddresses();
        frames_.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            stamps_[i] = 0;
            frames_.push_back(net450test::UdpFrame(net450test::Datagram({line(i)}), to));
        }
    }
    bool Ready() const { return injector_.Ready(); }
    const std::string& Problem() const { return injector_.Problem(); }
    uint32_t Count() const { return count_; }

    // Sends all at `perSecond`, at most until `limit` has passed; how many
    // were sent.
    uint32_t Run(uint32_t perSecond, std::chrono::seconds limit) {
        pthread_setname_np(pthread_self(), "feed");
        const auto start = FeedClock::now();
        uint32_t i = 0;
        for (auto tick = start; i < count_ && tick - start < limit; tick += std::chrono::microseconds(100)) {
            std::this_thread::sleep_until(tick);
            const uint64_t elapsed = static_cast<uint64_t>((FeedClock::now() - start).count());
            const uint32_t due =
                static_cast<uint32_t>(std::min<uint64_t>(count_, elapsed * perSecond / 1000000000ull + 1));
            for (; i < due; ++i) {
                stamps_[i].store(FeedClock::now().time_since_epoch().count(), std::memory_order_relaxed);
                if (!injector_.Send(frames_[i])) return i;
            }
        }
        return i;
    }
    const std::atomic<int64_t>* Stamps() const { return stamps_.get(); }

private:
    net450test::LoopbackInjector injector_;
    std::unique_ptr<std::atomic<int64_t>[]> stamps_;
    uint32_t count_;
    std::vector<std::vector<uint8_t>> frames_;
};

// The feed sent on its own thread while the bench's loop reads what
// arrives; the loop is over once the feed has ended and all it sent is in,
// or 5 s after the feed ended.
class FeedRun {
public:
    FeedRun(PacedFeed& feed, uint32_t perSecond, std::chrono::seconds limit)
        : thread_([this, &feed, perSecond, limit] {
              sent_ = feed.Run(perSecond, limit);
              done_ = true;
          }) {}
    ~FeedRun() {
        if (thread_.joinable()) thread_.join();
    }
    FeedRun(const FeedRun&) = delete;
    FeedRun& operator=(const FeedRun&) = delete;

    // `allIn(sent)` says whether every datagram sent has arrived.
    template <class AllIn>
    bool Over(AllIn allIn) {
        if (!done_) return false;
        if (giveUp_ == FeedClock::time_point::max()) giveUp_ = FeedClock::now() + std::chrono::seconds(5);
        return allIn(sent_.load()) || FeedClock::now() > giveUp_;
    }
    // How many were sent, once the feed has ended.
    uint32_t Sent() {
        if (thread_.joinable()) thread_.join();
        return sent_;
    }

private:
    std::atomic<uint32_t> sent_{0};
    std::atomic<bool> done_{false};
    FeedClock::time_point giveUp_ = FeedClock::time_point::max();
    std::thread thread_;  // last: it starts at once and uses the members above
};

// Says on the console why a bench is skipped, and tells the library.
inline void SkipBench(benchmark::State& state, const char* bench, const std::string& why) {
    std::printf("%s bench skipped: %s\n", bench, why.c_str());
    state.SkipWithError(why.c_str());
}

// The sequence number after the mark in [p, end), or -1.
inline int64_t SequenceIn(const char* p, const char* end) {
    const size_t markLength = std::strlen(kSequenceMark);
    for (; p + markLength < end; ++p) {
        if (std::memcmp(p, kSequenceMark, markLength) == 0) return std::strtoll(p + markLength, nullptr, 10);
    }
    return -1;
}

// A client socket read on its own thread: distinct sequence numbers seen and
// the latency of each from its stamp.
class LineReader {
public:
    LineReader(int fd, const std::atomic<int64_t>* stamps, uint32_t count)
        : fd_(fd), stamps_(stamps), seen_(count, 0) {
        latencies_.reserve(count);
        thread_ = std::thread([this] { Loop(); });
    }
    ~LineReader() { Stop(); }
    // Ends reading (the socket is shut down) and joins the thread.
    void Stop() {
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    uint32_t Received() const { return received_.load(); }
    std::vector<int64_t>& Latencies() { return latencies_; }

private:
    void Loop() {
        pthread_setname_np(pthread_self(), "client");
        std::string pending;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            const int64_t now = FeedClock::now().time_since_epoch().count();
            pending.append(buffer, static_cast<size_t>(n));
            size_t start = 0;
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
                const int64_t seq = SequenceIn(pending.data() + start, pending.data() + end);
                if (seq >= 0 && static_cast<size_t>(seq) < seen_.size() && !seen_[static_cast<size_t>(seq)]) {
                    seen_[static_cast<size_t>(seq)] = 1;
                    received_.fetch_add(1, std::memory_order_relaxed);
                    const int64_t sent = stamps_[seq].load(std::memory_order_relaxed);
                    if (sent > 0) latencies_.push_back(now - sent);
                }
                start = end + 1;
            }
            pending.erase(0, start);
        }
    }

    int fd_;
    const std::atomic<int64_t>* stamps_;
    std::vector<uint8_t> seen_;
    std::vector<int64_t> latencies_;
    std::atomic<uint32_t> received_{0};
    std::thread thread_;
};

// Median and 99th percentile in milliseconds; -1 without values.
inline void Percentiles(std::vector<int64_t>& ns, double& p50, double& p99) {
    p50 = p99 = -1;
    if (ns.empty()) return;
    std::sort(ns.begin(), ns.end());
    p50 = static_cast<double>(ns[ns.size() / 2]) / 1e6;
    p99 = static_cast<double>(ns[ns.size() * 99 / 100]) / 1e6;
}

// A TCP connection on 127.0.0.1: both ends' descriptors, or -1.
inline bool LoopbackPair(int& server, int& client) {
    server = client = -1;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
        if (listener >= 0) ::close(listener);
        return false;
    }
    client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client >= 0 && ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    return server >= 0;
}

// The least a program can do with the feed: the capture with the same
// settings as the 450 capture (snap length, buffer, read timeout, filter),
// each datagram's payload written at once to one TCP socket.
class MinimalReader {
public:
    bool Open(std::string& problem) {
        auto library = capture::MakePcapLibrary();
        std::string error;
        source_ = library->Open("lo", net450::TPCapReceiveThread::kSnapLength, true,
                                net450::TPCapReceiveThread::kReadTimeoutMs,
                                net450::TPCapReceiveThread::kDefaultBufferBytes, error);
        if (!source_ || source_->CompileFilter(FeedFilter()) < 0 || source_->InstallFilter() < 0) {
            problem = "minimal reader: cannot capture on lo: " + (source_ ? source_->LastError() : error);
            return false;
        }
        return LoopbackPair(out_, in_);
    }
    int ClientSocket() const { return in_; }
    void Start() {
        thread_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "minimal");
            while (!stop_) {
                capture::Packet p;
                const int rc = source_->Next(p);
                if (rc < 0) return;
                if (rc != capture::kNextPacket || p.capturedLength < p.wireLength || p.capturedLength < 42) continue;
                const uint32_t payload = p.capturedLength - 42;
                (void)!::send(out_, p.data + 42, payload, MSG_NOSIGNAL);
            }
        });
    }
    // Kernel drops since the open.
    uint32_t Dropped() {
        capture::KernelDropCounts d;
        return source_ && source_->KernelDrops(d) ? d.buffer + d.interface : 0;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }
    ~MinimalReader() { Stop(); }

private:
    std::unique_ptr<capture::CaptureSource> source_;
    int out_ = -1, in_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace benchsupport
