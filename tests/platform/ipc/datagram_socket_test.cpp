// Window messages over Unix-domain datagrams: the wire form, a round trip
// and the datagrams that are not messages.

#include "platform/ipc/datagram_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "support/temp_dir.h"

using namespace ipc;

TEST(DatagramSocket, MessagesTravelWithTheSendersPathAndJunkIsCounted) {
    testsupport::TempDir dir;
    DatagramSocket a, b;
    ASSERT_TRUE(a.Bind(dir.file("a.sock").string()));
    ASSERT_TRUE(b.Bind(dir.file("b.sock").string()));
    ASSERT_TRUE(a.SendTo(b.Path(), WindowMessage{1328, 1, -5}));
    WindowMessage m;
    std::string from;
    ASSERT_TRUE(b.Receive(&m, &from));
    EXPECT_EQ(m.message, 1328u);
    EXPECT_EQ(m.wParam, 1);
    EXPECT_EQ(m.lParam, -5);
    EXPECT_EQ(from, a.Path());
    EXPECT_FALSE(b.Receive(&m));  // nothing more: no blocking

    // A datagram of the wrong size is dropped and counted.
    const int raw = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    std::strcpy(to.sun_path, b.Path().c_str());
    const char junk[5] = "junk";
    ASSERT_EQ(::sendto(raw, junk, 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 4);
    ::close(raw);
    EXPECT_FALSE(b.Receive(&m));
    EXPECT_EQ(b.Rejected(), 1);

    EXPECT_FALSE(a.SendTo(dir.file("nobody.sock").string(), WindowMessage{1324, 0, 0}));
    EXPECT_FALSE(a.Bind(std::string(200, 'x')));
}

// Data blocks come whole with the sender's path and the user the kernel
// names; a block over the limit or without a tag is dropped and counted,
// and the next one still comes.
TEST(DatagramSocket, DataBlocksCarryTheKernelsWordOnTheSender) {
    testsupport::TempDir dir;
    DatagramSocket a, b;
    ASSERT_TRUE(a.Bind(dir.file("a.sock").string()));
    ASSERT_TRUE(b.Bind(dir.file("b.sock").string()));
    std::vector<uint8_t> big(100 * 1024, 'x');
    ASSERT_TRUE(a.SendDataTo(b.Path(), 7, big.data(), big.size()));
    const uint8_t text[] = {'r', 'o', 'u', 't', 'e'};
    ASSERT_TRUE(a.SendDataTo(b.Path(), 0x41564144, text, sizeof text));
    const int raw = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    std::strcpy(to.sun_path, b.Path().c_str());
    ASSERT_EQ(::sendto(raw, "ab", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 2);
    ::close(raw);

    DataBlock block;
    ASSERT_TRUE(b.ReceiveData(&block, 64 * 1024));
    EXPECT_EQ(block.tag, 0x41564144u);
    EXPECT_EQ(std::string(block.bytes.begin(), block.bytes.end()), "route");
    EXPECT_EQ(block.senderPath, a.Path());
    EXPECT_EQ(block.senderUid, ::getuid());
    EXPECT_EQ(block.senderPid, ::getpid());
    EXPECT_FALSE(b.ReceiveData(&block));
    EXPECT_EQ(b.Rejected(), 2) << "the oversized block and the one without a tag";
    // Within the limit a large block comes whole.
    ASSERT_TRUE(a.SendDataTo(b.Path(), 8, big.data(), big.size()));
    ASSERT_TRUE(b.ReceiveData(&block, big.size()));
    EXPECT_EQ(block.bytes.size(), big.size());
}
