// Radar pictures from outside: spoke records parsed (bad ones told and
// counted, never ending the source), pictures over UDP on loopback from
// the named peer only, a silent radar lost, and a recording played one
// picture a turn until its end, where the radar is lost.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/radar/radar_feed.h"
#include "support/temp_dir.h"

namespace {

using radar::Connection;

radar::Spoke MakeSpoke(int index, int spokes = 4, int bins = 8) {
    radar::Spoke s;
    s.spokes = spokes;
    s.bins = bins;
    s.index = index;
    s.rangeNm = 3;
    s.headingDeg = 45;
    s.antenna = GeoPoint{deg2nrm(10.7), deg2nrm(58.9)};
    s.levels.assign(static_cast<size_t>(bins), static_cast<uint8_t>(10 + index));
    return s;
}

struct Seen {
    std::vector<Connection> states;
    std::vector<radar::Picture> pictures;
    radar::Callbacks Callbacks() {
        radar::Callbacks c;
        c.connection = [this](Connection s, long, long, const std::string&) { states.push_back(s); };
        c.echo = [this](const radar::Picture& p) { pictures.push_back(p); };
        return c;
    }
};

TEST(RadarFeed, SpokeRecordsAreCheckedBeforeTheyCount) {
    const std::vector<uint8_t> good = radar::EncodeSpoke(MakeSpoke(2));
    radar::Spoke back;
    ASSERT_TRUE(radar::ParseSpoke(good, &back));
    EXPECT_EQ(back.index, 2);
    EXPECT_EQ(back.levels, MakeSpoke(2).levels);
    EXPECT_EQ(back.antenna, MakeSpoke(2).antenna);
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + radar::kSpokeHeader)});
    auto magic = good;
    magic[0] = 'X';
    cases.push_back({"magic", magic});
    auto longer = good;
    longer.push_back(0);
    cases.push_back({"length", longer});
    cases.push_back({"index", radar::EncodeSpoke(MakeSpoke(4))});
    radar::Spoke nan = MakeSpoke(0);
    nan.rangeNm = std::numeric_limits<double>::quiet_NaN();
    cases.push_back({"range", radar::EncodeSpoke(nan)});
    radar::Spoke huge = MakeSpoke(0);
    huge.spokes = radar::kMaxSpokes + 1;
    cases.push_back({"spokes", radar::EncodeSpoke(huge)});
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(radar::ParseSpoke(c.data, nullptr, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

class Sender {
public:
    explicit Sender(const char* from = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &at.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
    }
    ~Sender() { ::close(fd_); }
    void Send(const std::vector<uint8_t>& data, uint16_t port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

private:
    int fd_ = -1;
};

TEST(RadarFeed, PicturesOverUdpOnLoopbackAndASilentRadarIsLost) {
    radar::UdpRadarSource source(2, "127.0.0.1", 0, "127.0.0.1");
    Seen seen;
    source.Connect(seen.Callbacks());
    ASSERT_TRUE(source.Connected());
    ASSERT_EQ(seen.states.back(), Connection::kConnected);
    Sender sender;
    for (int turn = 0; turn < 2; ++turn)
        for (int i = 0; i < 4; ++i) sender.Send(radar::EncodeSpoke(MakeSpoke(i)), source.Port());
    sender.Send({'j', 'u', 'n', 'k'}, source.Port());
    source.Turn();
    ASSERT_EQ(seen.pictures.size(), 2u);
    EXPECT_EQ(seen.pictures[0].spokes, 4);
    EXPECT_EQ(seen.pictures[0].At(3, 0), 13);
    EXPECT_DOUBLE_EQ(seen.pictures[0].rangeNm, 3);
    EXPECT_EQ(source.Counts().records, 9u);
    EXPECT_EQ(source.Counts().rejected, 1u);
    // Another peer's datagrams do not count.
    Sender stranger("127.0.0.2");
    for (int i = 0; i < 4; ++i) stranger.Send(radar::EncodeSpoke(MakeSpoke(i)), source.Port());
    source.Turn();
    EXPECT_EQ(seen.pictures.size(), 2u);
    EXPECT_EQ(source.Counts().rejected, 5u);
    // Silent turns: the radar is lost, told once.
    for (int i = 0; i < radar::UdpRadarSource::kSilentTurns + 2; ++i) source.Turn();
    EXPECT_FALSE(source.Connected());
    EXPECT_EQ(std::count(seen.states.begin(), seen.states.end(), Connection::kLost), 1);
}

TEST(RadarFeed, APortInUseCannotConnectAndSaysWhy) {
    radar::UdpRadarSource first(2, "127.0.0.1", 0);
    Seen a;
    first.Connect(a.Callbacks());
    ASSERT_TRUE(first.Connected());
    radar::UdpRadarSource second(3, "127.0.0.1", first.Port());
    Seen b;
    std::string text;
    radar::Callbacks callbacks = b.Callbacks();
    callbacks.connection = [&](Connection s, long, long, const std::string& t) {
        b.states.push_back(s);
        text = t;
    };
    second.Connect(callbacks);
    EXPECT_FALSE(second.Connected());
    EXPECT_EQ(b.states.back(), Connection::kCouldNotConnect);
    EXPECT_NE(text.find("RADAR2"), std::string::npos);
}

TEST(RadarFeed, ARecordingPlaysAPictureATurnAndEndsLost) {
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.path() / "radar.rec";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        const auto put = [f](const std::vector<uint8_t>& r) {
            const uint8_t head[2] = {static_cast<uint8_t>(r.size()), static_cast<uint8_t>(r.size() >> 8)};
            std::fwrite(head, 1, 2, f);
            std::fwrite(r.data(), 1, r.size(), f);
        };
        for (int turn = 0; turn < 2; ++turn)
            for (int i = 0; i < 4; ++i) put(radar::EncodeSpoke(MakeSpoke(i)));
        put({'b', 'a', 'd'});
        const uint8_t cut[3] = {40, 0, 'P'};  // a record cut short
        std::fwrite(cut, 1, 3, f);
        std::fclose(f);
    }
    radar::FileRadarSource source(4, file);
    Seen seen;
    source.Connect(seen.Callbacks());
    ASSERT_TRUE(source.Connected());
    source.Turn();
    EXPECT_EQ(seen.pictures.size(), 1u);
    source.Turn();
    EXPECT_EQ(seen.pictures.size(), 2u);
    source.Turn();  // the bad record, then the end
    EXPECT_EQ(source.Counts().rejected, 1u);
    EXPECT_FALSE(source.Connected());
    EXPECT_EQ(seen.states.back(), Connection::kLost);

    radar::FileRadarSource missing(4, dir.path() / "none.rec");
    Seen none;
    missing.Connect(none.Callbacks());
    EXPECT_EQ(none.states.back(), Connection::kCouldNotConnect);
}

}  // namespace
