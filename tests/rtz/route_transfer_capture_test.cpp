// The route transfer window's capture through the 450 capture thread: a
// pcap file the test writes is replayed through the window's filter, and,
// where the rights allow, traffic on the loopback interface is captured live.

#include "platform/capture/capture_library.h"
#include "transfer_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <condition_variable>
#include <mutex>

using net450::CaptureOwner;
using net450::OwnerRouteTransfer;
using net450::TPCapReceiveThread;

namespace {

using namespace transfertest;

const std::string kOwn = "EI0101", kOther = "EI0102";

// Capture files stand in for the adapter that carries 127.0.0.1.
class FileLibrary : public capture::CaptureLibrary {
public:
    explicit FileLibrary(std::string file) : file_(std::move(file)) {}
    bool ListAdapters(std::vector<capture::Adapter>& out, std::string&) override {
        out = {{capture::kFileSourcePrefix + file_, "capture file", {{127, 0, 0, 1}}}};
        return true;
    }
    std::unique_ptr<capture::CaptureSource> Open(const std::string& source, int snap, bool promiscuous, int timeout,
                                                 int bufferBytes, std::string& error) override {
        return pcap_->Open(source, snap, promiscuous, timeout, bufferBytes, error);
    }

private:
    std::string file_;
    std::shared_ptr<capture::CaptureLibrary> pcap_ = capture::MakePcapLibrary();
};

// Takes the capture thread's messages and reports over to the test's thread.
class Owner : public CaptureOwner {
public:
    void PostCaptureMessage(int message) noexcept override {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(message);
    }
    void CaptureReport(const std::string& text, bool, bool) override { reports.push_back(text); }
    std::vector<int> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<int> out(messages_.begin(), messages_.end());
        messages_.clear();
        return out;
    }
    std::vector<std::string> reports;

private:
    std::mutex mutex_;
    std::deque<int> messages_;
};

// A station whose capture is the 450 capture thread.
struct CapturingStation {
    CapturingStation() : manager(dir.path()), host(manager) {
        dir.write("Network.ini", NetworkIni(kOwn, kOther));
        rtz::RouteTransfer::Parts parts;
        parts.programFolder = dir.path();
        parts.manager = &manager;
        parts.host = &host;
        parts.imageSocket = std::make_unique<RecordingSocket>();
        parts.sentenceSocket = std::make_unique<RecordingSocket>();
        parts.capture = std::make_unique<TPCapReceiveThread>(&owner, OwnerRouteTransfer);
        parts.post = [this](std::function<void()> call) { posted.push_back(std::move(call)); };
        transfer = std::make_unique<rtz::RouteTransfer>(std::move(parts));
    }
    // Receive steps every 200 ms, as the window's timer makes them, with
    // the thread's messages handled between them, until done.
    template <class Done>
    bool RunUntil(Done done, int ms = 8000) {
        QElapsedTimer t;
        t.start();
        qint64 nextStep = 0;
        while (!done() && t.elapsed() < ms) {
            if (t.elapsed() >= nextStep) {
                transfer->ReceiveStep();
                nextStep += 200;
            }
            for (int m : owner.Take()) transfer->OnCaptureMessage(m);
            while (!posted.empty()) {
                auto call = std::move(posted.front());
                posted.pop_front();
                call();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done();
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : rtz::ReadTransferLog(transfer->LogPath()))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDir dir;
    Owner owner;
    rtz::RTZManager manager;
    FakeHost host;
    std::deque<std::function<void()>> posted;
    std::unique_ptr<rtz::RouteTransfer> transfer;
};

// The image datagrams of a small route file from the other station.
std::vector<std::string> ImageOfRoute(const testsupport::TempDir& dir, int32_t number) {
    auto r = std::make_unique<shell::R_typ>();
    MakeRoute(*r, number, "Replayed", 4);
    rtz::RTZManager m(dir.path());
    m.RTYPtoRTZ(r.get());
    const std::string file = (dir.path() / "route.rtz").string();
    m.SaveRTZ(file);
    rtz::RTZ450Sender other;
    other.system_function_id = kOther;
    other.destination_sfi = kOwn;
    other.PrepareTransfer(file);
    std::vector<std::string> out;
    rtz::udp_packet p;
    bool finished = false;
    while (other.GetNextPacket(p, finished))
        out.emplace_back(reinterpret_cast<const char*>(p.data), static_cast<size_t>(p.length));
    return out;
}

TEST(RouteTransferCapture, AReplayedCaptureFileBringsTheRouteAndItsAnnouncement) {
    App();
    testsupport::TempDir files;
    const std::string pcap = (files.path() / "exchange.pcap").string();
    capture::CaptureFileWriter writer;
    ASSERT_TRUE(writer.Open(pcap));
    timeval ts{1800000000, 0};
    auto write = [&](const std::string& payload, uint8_t group, uint16_t port) {
        net450test::FrameOptions o;
        o.dst = {239, 192, 0, group};
        o.dstPort = port;
        const std::vector<uint8_t> f = net450test::UdpFrame(std::vector<uint8_t>(payload.begin(), payload.end()), o);
        ASSERT_TRUE(writer.Write(f.data(), static_cast<uint32_t>(f.size()), ts));
        ts.tv_usec += 1000;
    };
    for (const std::string& d : ImageOfRoute(files, 44)) write(d, 21, 60021);
    write("RaUdP not for this group", 22, 60022);  // the filter leaves it out
    rtz::RTZ450Sender other;
    other.system_function_id = kOther;
    other.destination_sfi = kOwn;
    write(std::string("UdPbC\0", 6) + other.FormatSentence("$EIRRT,A,44 Replayed,26.01.01 00:00:00,,,", true, true) +
              std::string(1, '\0'),
          4, 60004);
    writer.Close();

    ASSERT_TRUE(capture::BindCaptureLibrary(std::make_shared<FileLibrary>(pcap)));
    {
        CapturingStation s;
        // The file is played once through: the route arrives; its
        // announcement is answered when a receive step falls while the
        // replay runs, else it waits in the sentence queue for the next one.
        ASSERT_TRUE(s.RunUntil([&] { return !s.transfer->ReceivedList().empty(); })) << s.transfer->RecvStatus();
        EXPECT_EQ(s.transfer->ReceivedList()[0].routeStatus, 'A');
        EXPECT_TRUE(s.Logged("Route file received: 44 Replayed"));
        s.RunUntil([&] { return !s.transfer->CaptureRunning(); });
        EXPECT_TRUE(s.transfer->ReceivedList()[0].reported ||
                    s.transfer->Receiver()->sentence_receiver.Queue(0)->Pending() == 1);
        EXPECT_EQ(s.transfer->Receiver()->image_block_errors + s.transfer->Receiver()->header_errors, 0u);
    }
    capture::UnbindCaptureLibrary();
}

TEST(RouteTransferCapture, LiveCaptureOnTheLoopbackInterface) {
    App();
    if (!capture::BindCaptureLibrary()) GTEST_SKIP() << "no capture library";
    testsupport::TempDir files;
    {
        CapturingStation s;
        if (!s.RunUntil([&] { return s.transfer->CaptureRunning() || !s.owner.reports.empty(); })) {
            capture::UnbindCaptureLibrary();
            GTEST_SKIP() << "the capture did not start";
        }
        if (!s.transfer->CaptureRunning()) {
            const std::string why = s.owner.reports.empty() ? "" : s.owner.reports.front();
            capture::UnbindCaptureLibrary();
            GTEST_SKIP() << "no live capture here: " << why;
        }
        std::unique_ptr<net::MulticastSocket> out = net::MakeMulticastSocket();
        std::string error;
        ASSERT_TRUE(out->Open({"239.192.0.21", 60021, "127.0.0.1", 0, 1}, error)) << error;
        const std::vector<std::string> image = ImageOfRoute(files, 45);
        for (const std::string& d : image) ASSERT_TRUE(out->Send(d.data(), d.size(), error));
        // Datagrams sent on this host carry their checksum unfinished (left
        // to the device); the capture takes them whole, so the image becomes
        // the route file as on a ship's network.
        const rtz::RTZ450Receiver& rx = *s.transfer->Receiver();
        EXPECT_TRUE(s.RunUntil([&] { return !s.transfer->ReceivedList().empty(); }))
            << rx.checksum_errors << " checksum errors of " << image.size() << " datagrams, " << rx.dropped_packets
            << " lost; " << s.transfer->RecvStatus();
        EXPECT_EQ(rx.checksum_errors + rx.dropped_packets, 0u);
        EXPECT_EQ(rx.header_errors + rx.image_block_errors, 0u);
    }
    capture::UnbindCaptureLibrary();
}

}  // namespace
