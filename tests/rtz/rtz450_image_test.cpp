// Route file images: the sender's settings, datagrams and sentences, and the
// receiver's checks, counters and reassembly.

#include "rtz/rtz450_config.h"
#include "rtz/rtz450_receiver.h"
#include "rtz/rtz450_sender.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using rtz::RTZ450Receiver;
using rtz::RTZ450Sender;
using rtz::udp_packet;
namespace image = rtz::image;

const std::string kNetwork = "[Network]\r\nsystem_function_id=EI0001\r\niec_ip=127.0.0.1\r\n";
const std::string kRtz =
    "[RTZ]\r\nmulticast_port=60021\r\ndestination_sfi=EI0002\r\nimage_device=3\r\nimage_channel=4\r\n";

TEST(Rtz450Config, IpAddresses) {
    for (const char* good : {"0.0.0.0", "255.255.255.255", " 10.1.2.3 ", "127.0.0.1"})
        EXPECT_TRUE(rtz::IsValidIpAddress(good)) << good;
    for (const char* bad : {"1.2.3", "1.2.3.4.5", "1..2.3", "1.2.3.256", "1.2.3.x", "", "0000.0000.0.0001", "1.2.3.4."})
        EXPECT_FALSE(rtz::IsValidIpAddress(bad)) << bad;
}

TEST(Rtz450Config, SenderKeysAndTheirMessages) {
    struct Case {
        std::string file, error;
    };
    const Case cases[] = {
        {kNetwork + kRtz, ""},
        {"[Network]\r\niec_ip=1.2.3.4\r\n", "Error MCET-207: Missing system_function_id value"},
        {"[Network]\r\nsystem_function_id=EI001\r\n", "Error MCET-208: Illegal system_function_id value 'EI001'"},
        {"[Network]\r\nsystem_function_id=EI0001\r\n",
         "Error MCET-227: Please configure IEC 61162-450 network settings"},
        {"[Network]\r\nsystem_function_id=EI0001\r\niec_ip=1.2.3\r\n",
         "Error MCET-230: local_ip '1.2.3' is not a valid IP address"},
        {kNetwork + "backup_iec_ip=x\r\n", "Error MCET-231: backup_iec_ip 'x' is not a valid IP address"},
        {kNetwork, "Error MCET-205: Missing multicast_port value"},
        {kNetwork + "[RTZ]\r\nmulticast_port=60026\r\n", "Error MCET-206: Illegal multicast_port value '60026'"},
        {kNetwork + "[RTZ]\r\nmulticast_port=60021\r\ndestination_sfi=\r\n",
         "Error MCET-209: Missing destination_sfi value"},
        {kNetwork + "[RTZ]\r\nmulticast_port=60021\r\ndestination_sfi=EIxxxx\r\n",
         "Error MCET-210: Illegal destination_sfi value 'EIxxxx'"},
        {kNetwork + "[RTZ]\r\nmulticast_port=60021\r\ndestination_sfi=XXXXXX\r\n",
         "Error MCET-211: Missing image_device value"},
        {kNetwork + kRtz + "image_device=0\r\n", ""},  // the first key of a name wins
        {kNetwork + "[RTZ]\r\nmulticast_port=60021\r\ndestination_sfi=XXXXXX\r\nimage_device=256\r\n",
         "Error MCET-212: image_device '256' outside 1-255 range"},
        {kNetwork + kRtz + "block_interval_ms=\r\n", "Error MCET-215: Missing block_interval_ms value"},
        {kNetwork + kRtz + "block_interval_ms=1001\r\n",
         "Error MCET-216: block_interval_ms '1001' outside 1-1000 range"},
        {kNetwork + kRtz + "max_log_lines=19\r\n", "Error MCET-220: max_log_lines '19' outside 20-10000 range"},
        {kNetwork + kRtz + "log_trunc_time=16:3\r\n",
         "Error MCET-222: Illegal log_trunc_time value '16:3' (correct format hh:mm)"},
        {kNetwork + kRtz + "log_trunc_time=16-30\r\n", ""},  // the third character is not looked at
        {kNetwork + kRtz + "log_trunc_time=25:00\r\n", "Error MCET-202: '25:00' is no time of day"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("Network.ini", c.file).string();
        RTZ450Sender s;
        EXPECT_EQ(s.LoadConfig(path), c.error.empty()) << c.file;
        EXPECT_EQ(s.TakeLastError(), c.error) << c.file;
    }
    RTZ450Sender s;
    EXPECT_FALSE(s.LoadConfig(dir.file("none.ini").string()));
    EXPECT_EQ(s.TakeLastError(), "Error MCET-203: File '" + dir.file("none.ini").string() + "' missing");
    ASSERT_TRUE(s.LoadConfig(
        dir.write("Network.ini", kNetwork + kRtz + "log_trunc_time=16-30\r\nblock_interval_ms=250\r\n").string()));
    EXPECT_EQ(s.system_function_id, "EI0001");
    EXPECT_EQ(s.destination_sfi, "EI0002");
    EXPECT_EQ(s.image_device, 3);
    EXPECT_EQ(s.GetBlockInterval(), 250);
    EXPECT_EQ(s.GetMaxLogLines(), 1000);
    EXPECT_EQ(s.log_trunc_hour * 60 + s.log_trunc_minute, 16 * 60 + 30);
}

TEST(Rtz450Config, ReceiverKeysAndTheirMessages) {
    struct Case {
        std::string file, error;
    };
    const std::string sfi = "[Network]\r\nsystem_function_id=EI0001\r\n";
    const Case cases[] = {
        {sfi + kRtz, ""},  // iec_ip absent reads as 0.0.0.0
        {sfi + "iec_ip=\r\n" + kRtz, "Error MCER-227: Missing local_ip value"},
        {sfi + "iec_ip=x\r\n" + kRtz, "Error MCER-227b: Invalid local_ip value"},
        {sfi + kRtz + "rrt_multicast_port=60017\r\n", "Error MCER-206b: Illegal rrt_multicast_port value '60017'"},
        {sfi + kRtz + "rrt_multicast_port=\r\n", "Error MCER-205: Missing rrt_multicast_port value"},
        {sfi + kRtz + "log_trunc_time=1650\r\n",
         "Error MCER-222: Illegal log_trunc_time value '1650' (correct format hh:mm)"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        RTZ450Receiver r;
        EXPECT_EQ(r.LoadConfig(dir.write("Network.ini", c.file).string()), c.error.empty()) << c.file;
        EXPECT_EQ(r.TakeLastError(), c.error) << c.file;
    }
    RTZ450Receiver r;
    ASSERT_TRUE(r.LoadConfig(dir.write("Network.ini", sfi + kRtz).string()));
    EXPECT_EQ(r.GetIecIp(), "0.0.0.0");
    EXPECT_EQ(r.rrt_multicast_port, 60004);
    std::string group;
    int port = 0;
    ASSERT_TRUE(r.GetSentenceGroupAddress(group));
    EXPECT_EQ(group, "239.192.0.4");
    r.multicast_port = 60026;
    EXPECT_FALSE(r.GetImagePort(port));
    EXPECT_EQ(r.TakeLastError(), "Error MCER-105: Illegal port number '60026'");
    EXPECT_TRUE(r.GetImageGroupAddress(group));  // 60021..60030 have groups
    EXPECT_EQ(group, "239.192.0.26");
}

// ---- images ----

struct Image {
    std::vector<udp_packet> packets;
    bool prepared = false;
};

Image Prepare(RTZ450Sender& s, const std::string& file) {
    Image im;
    im.prepared = s.PrepareTransfer(file);
    udp_packet p;
    bool finished = false;
    while (s.GetNextPacket(p, finished)) im.packets.push_back(p);
    EXPECT_TRUE(finished);
    return im;
}

void Configure(RTZ450Sender& s) {
    s.system_function_id = "EI0002";
    s.destination_sfi = "EI0001";
    s.image_device = 3;
    s.image_channel = 4;
    s.next_block_id = 0x01020304;
}

TEST(Rtz450Sender, HeaderAndDescriptorByteForByte) {
    testsupport::TempDir dir;
    RTZ450Sender s;
    Configure(s);
    const std::string body(1500, 'b');
    Image im = Prepare(s, dir.write("a.rtz", body).string());
    ASSERT_TRUE(im.prepared);
    ASSERT_EQ(im.packets.size(), 2u);
    const std::string head(reinterpret_cast<const char*>(im.packets[0].data), 73);
    const std::string expected = std::string("RaUdP\0\0\x01", 8) + "EI0002" + "EI0001" + std::string("\0\x01", 2) +
                                 std::string("\x01\x02\x03\x04", 4) + std::string("\0\0\0\x01", 4) +
                                 std::string("\0\0\0\x02", 4) + std::string("\0\0\0\x27", 4) +  // descriptor length 39
                                 std::string("\0\0\x05\xdc", 4) +                               // data length 1500
                                 std::string("\0\0\x03\x04\x10", 5) +  // status, device, channel, type length
                                 std::string("application/xml\0RTZ/1.0\r\n\0", 26);
    EXPECT_EQ(head, expected);
    EXPECT_EQ(im.packets[0].length, 34 + 39 + 1024);
    EXPECT_EQ(im.packets[1].length, 34 + 476);
    EXPECT_EQ(image::Read32(im.packets[1].data + image::kSequence), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(im.packets[1].data) + 34, 476), std::string(476, 'b'));
    EXPECT_EQ(s.next_block_id, 0x01020305u);
}

TEST(Rtz450Sender, SizesAndErrorImages) {
    testsupport::TempDir dir;
    struct Case {
        std::string name;
        size_t size;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {"one.rtz", 1, {34 + 39 + 1}},  {"k.rtz", 1024, {1097}},  {"k1.RTZ", 1025, {1097, 35}},
        {"k2.rtz", 2048, {1097, 1058}}, {"p.RtZp", 1024, {1098}},  // "application/zip" and "RTZP/1.0\r\n"
    };
    for (const Case& c : cases) {
        RTZ450Sender s;
        Configure(s);
        Image im = Prepare(s, dir.write(c.name, std::string(c.size, 'x')).string());
        EXPECT_TRUE(im.prepared) << c.name;
        std::vector<int> lengths;
        for (const udp_packet& p : im.packets) {
            lengths.push_back(p.length);
            EXPECT_EQ(image::Read32(p.data + image::kMaxSequence), c.lengths.size()) << c.name;
        }
        EXPECT_EQ(lengths, c.lengths) << c.name;
    }
    struct ErrorCase {
        std::string file;
        uint16_t status;
        std::string text;
    };
    const ErrorCase errors[] = {
        {dir.write("empty.rtz", "").string(), image::kFileEmpty, "Error MCET-307"},
        {dir.file("gone.rtz").string(), image::kFileMissing, "Error MCET-303"},
    };
    for (const ErrorCase& e : errors) {
        RTZ450Sender s;
        Configure(s);
        Image im = Prepare(s, e.file);
        EXPECT_FALSE(im.prepared);
        ASSERT_EQ(im.packets.size(), 1u);
        const uint8_t* d = im.packets[0].data;
        EXPECT_EQ(image::Read16(d + image::kStatus), e.status);
        EXPECT_EQ(image::Read32(d + image::kDataLength), 0u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d) + 47 + 16), e.text);
        EXPECT_EQ(im.packets[0].length, 34 + 15 + 15 + static_cast<int>(e.text.size()));
        EXPECT_EQ(s.TakeLastError(), e.text);
    }
}

TEST(Rtz450Sender, PacketHandOutAndNewImages) {
    testsupport::TempDir dir;
    RTZ450Sender s;
    Configure(s);
    const std::string file = dir.write("a.rtz", std::string(3000, 'a')).string();
    ASSERT_TRUE(s.PrepareTransfer(file));
    udp_packet p;
    bool finished = false;
    ASSERT_TRUE(s.GetNextPacket(p, finished));
    ASSERT_TRUE(s.PrepareTransfer(file));  // drops the rest of the first image
    EXPECT_EQ(s.PacketCount(), 3);
    int handed = 0;
    while (s.GetNextPacket(p, finished)) {
        EXPECT_EQ(image::Read32(p.data + image::kBlockId), 0x01020305u);
        ++handed;
    }
    EXPECT_EQ(handed, 3);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(s.IsSending());
    EXPECT_FALSE(s.GetNextPacket(p, finished));
    EXPECT_FALSE(finished);
}

TEST(Rtz450Sender, SentencesWithTagBlocks) {
    RTZ450Sender s;
    s.system_function_id = "EI0001";
    s.destination_sfi = "EI0002";
    EXPECT_EQ(s.FormatSentence("$EIHBT,30,A,0", false, true), "\\s:EI0001,n:1*0D\\$EIHBT,30,A,0*0C\r\n");
    EXPECT_EQ(s.FormatSentence("$EIRRT,Q,,,,,", true, true).substr(0, 23), "\\s:EI0001,d:EI0002,n:2*");
    EXPECT_EQ(s.FormatSentence("$", true, true), "");
    for (int i = 3; i < 999; ++i) s.FormatSentence("$EIHBT,30,A,0", false, false);
    EXPECT_NE(s.FormatSentence("$EIHBT,30,A,0", false, false).find(",n:999*"), std::string::npos);
    EXPECT_NE(s.FormatSentence("$EIHBT,30,A,0", false, false).find(",n:1*"), std::string::npos);
    int port = 0;
    EXPECT_TRUE(s.PickLocalPort(port));
    EXPECT_TRUE(port >= 49152 && port <= 65535 && (port < 60001 || port > 60064));
}

// ---- receiver ----

class Rtz450Receiving : public ::testing::Test {
protected:
    void SetUp() override {
        rx.system_function_id = "EI0001";
        rx.destination_sfi = "EI0002";
        rx.image_device = 3;
        rx.image_channel = 4;
        rx.receive_folder = dir.path().string() + "/";
        rx.notify = [this] { ++notified; };
    }
    bool Feed(const udp_packet& p, bool checksumBad = false, uint32_t lost = 0) {
        bool rejected = false;
        return rx.ProcessDatagram(rx.multicast_port, p.data, p.length, lost, checksumBad, rejected);
    }
    std::vector<udp_packet> ImageOf(size_t size, const std::string& name = "a.rtz") {
        RTZ450Sender s;
        Configure(s);
        s.next_block_id = nextBlock++;
        content = std::string(size, '\0');
        for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
        return Prepare(s, dir.write(name, content).string()).packets;
    }
    std::string Received() {
        std::string name;
        if (!rx.TakeReceivedFile(name)) return "";
        return name;
    }

    testsupport::TempDir dir;
    RTZ450Receiver rx;
    int notified = 0;
    uint32_t nextBlock = 7;
    std::string content;
};

TEST_F(Rtz450Receiving, ImagesInAnyOrderWithRepeatsAreWrittenOnce) {
    std::vector<udp_packet> im = ImageOf(5000);  // five datagrams
    ASSERT_EQ(im.size(), 5u);
    for (int i : {2, 1, 0, 3, 1, 2, 4}) Feed(im[static_cast<size_t>(i)]);
    EXPECT_EQ(notified, 1);
    const std::string name = Received();
    EXPECT_EQ(name, dir.path().string() + "/ReceivedRoute7.rtz");
    EXPECT_EQ(testsupport::TempDir::read(name), content);
    EXPECT_EQ(rx.dropped_packets + rx.header_errors + rx.image_block_errors + rx.checksum_errors, 0u);

    // A one-datagram image is complete at once; a package gets ".rtzp".
    std::vector<udp_packet> one = ImageOf(10, "b.RTZP");
    Feed(one[0]);
    EXPECT_EQ(Received(), dir.path().string() + "/ReceivedRoute8.rtzp");
}

TEST_F(Rtz450Receiving, AnImageThatCannotBecomeAFileIsCountedAndSaysWhy) {
    // Something already stands where the file goes.
    std::filesystem::create_directories(dir.file("ReceivedRoute7.rtz"));
    std::vector<udp_packet> im = ImageOf(3000);
    for (const udp_packet& p : im) Feed(p);
    EXPECT_EQ(Received(), "");
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(rx.dropped_files, 1u);
    EXPECT_NE(rx.TakeLastError().find("Error MCER-951: cannot write '" + dir.path().string() + "/ReceivedRoute7.rtz'"),
              std::string::npos);
    // The next image is written as usual.
    for (const udp_packet& p : ImageOf(100)) Feed(p);
    EXPECT_EQ(Received(), dir.path().string() + "/ReceivedRoute8.rtz");
    EXPECT_EQ(rx.dropped_files, 1u);
}

TEST_F(Rtz450Receiving, LostAndBrokenDatagramsAreCounted) {
    std::vector<udp_packet> im = ImageOf(3000);  // three datagrams
    Feed(im[1]);
    Feed(im[2]);  // the first never came: counted and dropped
    EXPECT_EQ(rx.dropped_packets, 1u);
    EXPECT_EQ(Received(), "");

    std::vector<udp_packet> next = ImageOf(3000);
    Feed(next[0]);
    Feed(next[1]);
    std::vector<udp_packet> third = ImageOf(10);  // a new image ends the unfinished one
    Feed(third[0]);
    EXPECT_EQ(rx.dropped_packets, 2u);
    EXPECT_EQ(Received(), dir.path().string() + "/ReceivedRoute9.rtz");

    Feed(im[0], true, 5);  // checksum flag: counted, lost datagrams added
    EXPECT_EQ(rx.checksum_errors, 1u);
    EXPECT_EQ(rx.dropped_packets, 7u);

    udp_packet p = im[1];
    p.length = 20;
    Feed(p);
    p = im[1];
    p.data[5] = 'x';
    Feed(p);
    EXPECT_EQ(rx.image_block_errors, 1u);
    EXPECT_EQ(rx.header_errors, 1u);
    p = im[1];
    p.data[image::kSourceSfi] = 'e';  // lower case
    Feed(p);
    p = im[1];
    image::Write16(p.data + image::kMessageType, 2);
    Feed(p);
    EXPECT_EQ(rx.header_errors, 3u);

    // Another station's images leave no trace.
    const uint32_t before = rx.dropped_packets + rx.header_errors + rx.image_block_errors;
    for (const char* who : {"EI0003", "XXXXXX"}) {
        p = im[0];
        std::memcpy(p.data + image::kSourceSfi, who, 6);
        Feed(p);
        p = im[0];
        std::memcpy(p.data + image::kDestinationSfi, "EI0009", 6);
        Feed(p);
    }
    p = third[0];
    p.data[image::kDevice] = 9;
    Feed(p);
    EXPECT_EQ(rx.dropped_packets + rx.header_errors + rx.image_block_errors,
              before + 1);  // XXXXXX as source fails the form
}

TEST_F(Rtz450Receiving, VersionsAndErrorImages) {
    std::vector<udp_packet> one = ImageOf(10);
    image::Write16(one[0].data + image::kHeaderVersion, 2);
    Feed(one[0]);  // counted, still taken
    EXPECT_EQ(rx.header_errors, 1u);
    EXPECT_EQ(notified, 1);

    RTZ450Sender s;
    Configure(s);
    std::vector<udp_packet> err = Prepare(s, dir.file("gone.rtz").string()).packets;
    Feed(err[0]);
    EXPECT_EQ(rx.image_block_errors, 1u);

    // Another minor version is taken and written without an extension.
    one = ImageOf(10);
    std::memcpy(one[0].data + 47 + 16, "RTZ/1.1", 7);
    Feed(one[0]);
    Received();
    EXPECT_EQ(Received(), dir.path().string() + "/ReceivedRoute8");
}

TEST_F(Rtz450Receiving, NothingIsReadOutsideTheDatagram) {
    // A descriptor length that points past the datagram, a type length past
    // the descriptor, a descriptor without its final NUL: each a block error.
    std::vector<udp_packet> one = ImageOf(10);
    struct Mutation {
        void (*apply)(udp_packet&);
    };
    const Mutation mutations[] = {
        {[](udp_packet& p) { image::Write32(p.data + image::kDescriptorLength, 5000); }},
        {[](udp_packet& p) { image::Write32(p.data + image::kDescriptorLength, 0xFFFFFFF0u); }},
        {[](udp_packet& p) { image::Write32(p.data + image::kDescriptorLength, 3); }},
        {[](udp_packet& p) { p.data[image::kTypeLength] = 250; }},
        {[](udp_packet& p) { p.data[image::kTypeLength] = 0; }},
        {[](udp_packet& p) { p.data[34 + 39 - 1] = 'x'; }},
        {[](udp_packet& p) { p.length = 46; }},
    };
    for (const Mutation& m : mutations) {
        udp_packet p = one[0];
        m.apply(p);
        Feed(p);
    }
    EXPECT_EQ(rx.image_block_errors, std::size(mutations));
    EXPECT_EQ(notified, 0);
}

TEST_F(Rtz450Receiving, AnOversizeImageIsRefusedAndRepeatsAreBounded) {
    std::vector<udp_packet> im = ImageOf(3000);
    image::Write32(im[0].data + image::kMaxSequence, RTZ450Receiver::kMaxSequence + 1);
    EXPECT_FALSE(Feed(im[0]));
    EXPECT_EQ(rx.image_block_errors, 1u);
    EXPECT_EQ(rx.TakeLastError(), "Error MCER-901: image of more than 16384 datagrams refused");

    // Repeats of one datagram take no more than the image's room, and
    // sequence numbers beyond the image's end are refused once it is full.
    im = ImageOf(3000);
    Feed(im[0]);
    for (int i = 0; i < 1000; ++i) Feed(im[1]);
    EXPECT_EQ(rx.image_block_errors, 1u);
    for (uint32_t seq = 10; seq < 1010; ++seq) {
        udp_packet p = im[1];
        image::Write32(p.data + image::kSequence, seq);
        Feed(p);
    }
    EXPECT_EQ(rx.image_block_errors, 1u + 1000u - (3u + RTZ450Receiver::kRepeatSlack - 2u));
    Feed(im[2]);
    EXPECT_EQ(notified, 0);  // those beyond the end spoil it
    EXPECT_EQ(rx.dropped_packets, 0u);
}

TEST_F(Rtz450Receiving, FlushWritesACompleteImageOrCountsTheLoss) {
    rx.FlushImage();
    EXPECT_EQ(rx.TakeLastError(), "");
    std::vector<udp_packet> im = ImageOf(3000);
    Feed(im[0]);
    Feed(im[1]);
    rx.FlushImage();
    EXPECT_EQ(rx.dropped_packets, 1u);
    // Complete but out of order, the last datagram not last: flushing writes it.
    im = ImageOf(3000);
    Feed(im[2]);
    Feed(im[0]);
    Feed(im[1]);
    EXPECT_EQ(notified, 0);
    rx.FlushImage();
    EXPECT_EQ(notified, 1);
}

TEST_F(Rtz450Receiving, SentenceDatagramsGoToTheSentenceQueue) {
    testsupport::TempDir ini;
    ASSERT_TRUE(rx.LoadConfig(ini.write("Network.ini",
                                        "[Network]\r\nsystem_function_id=EI0001\r\n[RTZ]\r\n"
                                        "multicast_port=60021\r\ndestination_sfi=EI0002\r\n"
                                        "image_device=3\r\nimage_channel=4\r\n")
                                  .string()));
    RTZ450Sender other;
    other.system_function_id = "EI0002";
    other.destination_sfi = "EI0001";
    const std::string line = other.FormatSentence("$EIRRT,Q,,,,,", true, true);
    const std::string datagram = std::string("UdPbC\0", 6) + line + std::string(1, '\0');
    bool rejected = false;
    EXPECT_TRUE(rx.ProcessDatagram(60004, reinterpret_cast<const uint8_t*>(datagram.data()),
                                   static_cast<int>(datagram.size()), 0, false, rejected));
    char buffer[1460];
    int32_t kind = 0, length = sizeof buffer;
    ASSERT_TRUE(rx.ReadSentence(kind, buffer, length));
    EXPECT_EQ(kind, 115);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)).substr(0, 13), "$EIRRT,Q,,,,,");
    EXPECT_EQ(rx.dropped_packets + rx.header_errors, 0u);  // the image counters are not touched
}

}  // namespace
