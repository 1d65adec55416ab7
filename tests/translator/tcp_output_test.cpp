#include <gtest/gtest.h>

#include <string>

#include "tcp_client.h"
#include "translator/tcp_output.h"

using trtest::TcpClient;

namespace {

struct Output : ::testing::Test {
    Output() {
        std::string error;
        listening = out.Listen("127.0.0.1", 0, error);
    }
    void PollUntilClients(size_t n) {
        for (int i = 0; i < 200 && out.ClientCount() < n; ++i) {
            out.Poll();
            usleep(2000);
        }
    }
    tcp_output out;
    bool listening = false;
};

TEST_F(Output, BannerThenIdenticalBlocksToEveryClient) {
    ASSERT_TRUE(listening);
    TcpClient a(out.BoundPort()), b(out.BoundPort());
    PollUntilClients(2);
    ASSERT_EQ(out.ClientCount(), 2u);
    out.Send("$ONE\r\n", 6);
    TcpClient late(out.BoundPort());
    PollUntilClients(3);
    a.Write("ignored by the translator\r\n");
    out.Poll();
    out.Send("$TWO\r\n", 6);
    auto poll = [&] { out.Poll(); };
    ASSERT_TRUE(a.ReadUntil([&] { return a.data.size() >= 29; }, poll));
    ASSERT_TRUE(b.ReadUntil([&] { return b.data.size() >= 29; }, poll));
    ASSERT_TRUE(late.ReadUntil([&] { return late.data.size() >= 23; }, poll));
    EXPECT_EQ(a.data, "OrdanTranslator\r\n$ONE\r\n$TWO\r\n");
    EXPECT_EQ(b.data, a.data);
    EXPECT_EQ(late.data, "OrdanTranslator\r\n$TWO\r\n");
}

TEST_F(Output, ClientThatNeverReadsIsDroppedAndOthersKeepReceiving) {
    ASSERT_TRUE(listening);
    TcpClient stalled(out.BoundPort(), 4096);
    TcpClient reader(out.BoundPort());
    PollUntilClients(2);
    ASSERT_EQ(out.ClientCount(), 2u);

    const std::string block(4700, 'x');
    size_t sent = 0;
    // Until the stalled client's socket buffers and its own buffer are full.
    while (out.SlowClientsDropped() == 0 && sent < (64u << 20)) {
        out.Send(block.data(), block.size());
        sent += block.size();
        reader.ReadSome(0);
        out.Poll();
    }
    ASSERT_TRUE(reader.ReadUntil([&] { return reader.data.size() >= sent + 17; }, [&] { out.Poll(); }));
    EXPECT_EQ(reader.data.size(), sent + 17) << "the reading client lost nothing";
    EXPECT_EQ(out.SlowClientsDropped(), 1u);
    EXPECT_EQ(out.ClientCount(), 1u);
}

TEST_F(Output, ClientsPerOutputAreBounded) {
    ASSERT_TRUE(listening);
    std::vector<std::unique_ptr<TcpClient>> clients;
    // Accepted one by one: the listen backlog is short.
    for (size_t i = 0; i < tcp_output::kMaxClients; ++i) {
        clients.push_back(std::make_unique<TcpClient>(out.BoundPort()));
        PollUntilClients(i + 1);
    }
    TcpClient extra(out.BoundPort());
    for (int i = 0; i < 50 && out.ClientsRefused() == 0; ++i) {
        out.Poll();
        usleep(2000);
    }
    EXPECT_EQ(out.ClientsRefused(), 1u);
    ASSERT_TRUE(extra.ReadUntil([&] { return extra.closed(); }));
    EXPECT_EQ(extra.data, "Sorry, too many clients\r\n");
    EXPECT_EQ(out.ClientCount(), tcp_output::kMaxClients);

    clients.pop_back();  // one goes away; its place is free again
    for (int i = 0; i < 50 && out.ClientCount() == tcp_output::kMaxClients; ++i) {
        out.Poll();
        usleep(2000);
    }
    EXPECT_EQ(out.ClientCount(), tcp_output::kMaxClients - 1);

    out.Close();
    EXPECT_FALSE(out.Listening());
    EXPECT_EQ(out.ClientCount(), 0u);
}

TEST(OutputListen, PortInUseFails) {
    tcp_output a, b;
    std::string error;
    ASSERT_TRUE(a.Listen("127.0.0.1", 0, error));
    EXPECT_FALSE(b.Listen("127.0.0.1", a.BoundPort(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(b.Listen("127.0.0.300", 1, error));
}

}  // namespace
