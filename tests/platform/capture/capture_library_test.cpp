#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net450/frame_builder.h"
#include "platform/capture/capture_library.h"
#include "support/temp_dir.h"

namespace {

using net450test::FrameOptions;
using net450test::UdpFrame;

std::string WriteCapture(const testsupport::TempDir& dir, const std::vector<std::vector<uint8_t>>& frames) {
    const std::string path = dir.file("in.pcap").string();
    capture::CaptureFileWriter writer;
    EXPECT_TRUE(writer.Open(path)) << writer.Error();
    timeval ts{1700000000, 0};
    for (const auto& f : frames) {
        EXPECT_TRUE(writer.Write(f.data(), static_cast<uint32_t>(f.size()), ts));
        ts.tv_usec += 1000;
    }
    writer.Close();
    return path;
}

TEST(CaptureLibrary, CaptureFileRoundTripWithFilter) {
    testsupport::TempDir dir;
    FrameOptions other;
    other.dstPort = 60002;
    other.dst = {239, 192, 0, 2};
    const std::vector<uint8_t> payload = {'U', 'd', 'P', 'b', 'C', 0, 'x'};
    const std::string path = WriteCapture(dir, {UdpFrame(payload), UdpFrame(payload, other), UdpFrame(payload)});

    auto library = capture::MakePcapLibrary();
    std::string error;
    auto source = library->Open(capture::kFileSourcePrefix + path, 65536, true, 100, 0, error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->DataLink(), capture::kLinkEthernet);
    EXPECT_LT(source->CompileFilter("ip and udp and ( ( "), 0);
    ASSERT_GE(source->CompileFilter("ip and udp and ( ( dst port 60004 and dst host 239.192.0.4 ) )"), 0);
    ASSERT_GE(source->InstallFilter(), 0);

    // The dump written from this source is a capture file in its own right.
    const std::string copy = dir.file("copy.pcap").string();
    auto dump = source->OpenDump(copy);
    ASSERT_TRUE(dump);
    int packets = 0;
    capture::Packet p;
    int rc;
    while ((rc = source->Next(p)) == capture::kNextPacket) {
        EXPECT_EQ(p.capturedLength, UdpFrame(payload).size());
        dump->Write(p);
        ++packets;
    }
    EXPECT_EQ(rc, capture::kNextEndOfFile);
    EXPECT_EQ(packets, 2);
    dump.reset();

    auto again = library->Open(capture::kFileSourcePrefix + copy, 65536, false, 100, 0, error);
    ASSERT_TRUE(again) << error;
    packets = 0;
    while (again->Next(p) == capture::kNextPacket) ++packets;
    EXPECT_EQ(packets, 2);

    EXPECT_FALSE(
        library->Open(capture::kFileSourcePrefix + dir.file("missing.pcap").string(), 65536, false, 100, 0, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(library->Open("no-such-adapter-xyz", 65536, false, 100, 0, error));
}

TEST(CaptureLibrary, BindingIsCountedAndShared) {
    ASSERT_FALSE(capture::CaptureLibraryBound());
    EXPECT_TRUE(capture::BindCaptureLibrary());
    EXPECT_TRUE(capture::BindCaptureLibrary());
    EXPECT_TRUE(capture::UnbindCaptureLibrary());
    EXPECT_TRUE(capture::CaptureLibraryBound());  // the other owner still holds it
    EXPECT_TRUE(capture::BoundCaptureLibrary());
    EXPECT_TRUE(capture::UnbindCaptureLibrary());
    EXPECT_FALSE(capture::CaptureLibraryBound());
    EXPECT_FALSE(capture::BoundCaptureLibrary());
}

TEST(CaptureLibrary, LoopbackAdapterOpensLiveAsEthernet) {
    auto library = capture::MakePcapLibrary();
    std::vector<capture::Adapter> adapters;
    std::string error;
    if (!library->ListAdapters(adapters, error)) GTEST_SKIP() << "adapter list not available: " << error;
    std::string loopback;
    for (const auto& a : adapters) {
        for (const auto& ip : a.ipv4) {
            if (capture::FormatIpv4(ip) == "127.0.0.1") loopback = a.name;
        }
    }
    if (loopback.empty()) GTEST_SKIP() << "no adapter with 127.0.0.1 visible to the capture library";
    auto source = library->Open(loopback, 65536, false, 100, 0, error);
    if (!source) GTEST_SKIP() << "live capture not permitted here: " << error;
    EXPECT_EQ(source->DataLink(), capture::kLinkEthernet);
    ASSERT_GE(source->CompileFilter("ip and udp and dst host 127.0.0.1 and dst port 9"), 0);
    ASSERT_GE(source->InstallFilter(), 0);
    // Nothing is sent to that port: the read comes back after its timeout.
    capture::Packet p;
    EXPECT_EQ(source->Next(p), capture::kNextTimeout);
}

}  // namespace
