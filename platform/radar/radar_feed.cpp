#include "platform/radar/radar_feed.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace radar {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
float F32(const uint8_t* p) {
    const uint32_t v = U32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}
bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool ParseSpoke(std::span<const uint8_t> data, Spoke* out, std::string* why) {
    if (data.size() < kSpokeHeader) return Fail(why, "shorter than a spoke header");
    const uint8_t* p = data.data();
    if (std::memcmp(p, "PRAD", 4) != 0) return Fail(why, "not a spoke record");
    if (p[4] != 1) return Fail(why, "unknown spoke record version");
    Spoke s;
    s.spokes = U16(p + 5);
    s.bins = U16(p + 7);
    s.index = U16(p + 9);
    s.rangeNm = F32(p + 11);
    s.headingDeg = F32(p + 15);
    s.antenna.lat = static_cast<int32_t>(U32(p + 19));
    s.antenna.lon = static_cast<int32_t>(U32(p + 23));
    if (s.spokes < 1 || s.spokes > kMaxSpokes || s.bins < 1 || s.bins > kMaxBins)
        return Fail(why, "spoke or bin count out of range");
    if (s.index >= s.spokes) return Fail(why, "spoke index beyond the spoke count");
    if (!std::isfinite(s.rangeNm) || s.rangeNm <= 0 || s.rangeNm > 200) return Fail(why, "range out of range");
    if (!std::isfinite(s.headingDeg)) return Fail(why, "heading not a number");
    if (data.size() != kSpokeHeader + static_cast<size_t>(s.bins)) return Fail(why, "length differs from the bin count");
    s.levels.assign(p + kSpokeHeader, p + data.size());
    if (out) *out = std::move(s);
    return true;
}

std::vector<uint8_t> EncodeSpoke(const Spoke& s) {
    std::vector<uint8_t> out{'P', 'R', 'A', 'D', 1};
    Put16(out, static_cast<uint16_t>(s.spokes));
    Put16(out, static_cast<uint16_t>(s.bins));
    Put16(out, static_cast<uint16_t>(s.index));
    PutF32(out, static_cast<float>(s.rangeNm));
    PutF32(out, static_cast<float>(s.headingDeg));
    Put32(out, static_cast<uint32_t>(s.antenna.lat));
    Put32(out, static_cast<uint32_t>(s.antenna.lon));
    out.insert(out.end(), s.levels.begin(), s.levels.end());
    return out;
}

// ---- pictures from spokes -------------------------------------------------------------------

void PictureAssembler::Reset() {
    building_ = Picture{};
    last_ = -1;
    received_ = 0;
}

bool PictureAssembler::Add(const Spoke& s, Picture* done) {
    bool completed = false;
    // A new turn (the index starts again) or a different geometry ends the one being built.
    const bool restart = building_.spokes != s.spokes || building_.bins != s.bins || s.index <= last_;
    if (restart && received_ > 0) {
        if (done) *done = building_;
        completed = true;
    }
    if (restart) {
        building_ = Picture{};
        building_.spokes = s.spokes;
        building_.bins = s.bins;
        building_.levels.assign(static_cast<size_t>(s.spokes) * s.bins, 0);
        received_ = 0;
    }
    building_.antenna = s.antenna;
    building_.headingDeg = s.headingDeg;
    building_.rangeNm = s.rangeNm;
    std::copy(s.levels.begin(), s.levels.end(), building_.levels.begin() + static_cast<ptrdiff_t>(s.index) * s.bins);
    last_ = s.index;
    ++received_;
    if (s.index == s.spokes - 1 && !completed) {
        if (done) *done = building_;
        building_ = Picture{};
        last_ = -1;
        received_ = 0;
        return true;
    }
    return completed;
}

// ---- UDP --------------------------------------------------------------------------------------

UdpRadarSource::UdpRadarSource(int sourceNumber, std::string address, uint16_t port, std::string peer)
    : number_(sourceNumber), address_(std::move(address)), port_(port), peer_(std::move(peer)) {}

UdpRadarSource::~UdpRadarSource() { Disconnect(); }

void UdpRadarSource::Connect(Callbacks callbacks) {
    Disconnect();
    callbacks_ = std::move(callbacks);
    lost_ = false;
    silent_ = 0;
    assembler_.Reset();
    if (callbacks_.connection) callbacks_.connection(Connection::kConnecting, 0, 0, Name());
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port_);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::inet_pton(AF_INET, address_.c_str(), &at.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (callbacks_.connection)
            callbacks_.connection(Connection::kCouldNotConnect, 0, error, Name() + ": " + std::strerror(error));
        return;
    }
    socklen_t length = sizeof at;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) == 0) port_ = ntohs(at.sin_port);
    fd_ = fd;
    if (callbacks_.connection) callbacks_.connection(Connection::kConnected, 0, 0, Name());
}

void UdpRadarSource::Turn() {
    if (fd_ < 0 || lost_) return;
    in_addr peer{};
    const bool checkPeer = !peer_.empty() && ::inet_pton(AF_INET, peer_.c_str(), &peer) == 1;
    std::vector<uint8_t> buffer(kSpokeHeader + kMaxBins + 1);
    bool any = false;
    Picture picture;
    for (int i = 0; i < kMaxDatagramsPerTurn; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) break;
        any = true;
        ++counts_.records;
        Spoke spoke;
        if ((checkPeer && from.sin_addr.s_addr != peer.s_addr) ||
            !ParseSpoke(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)), &spoke)) {
            ++counts_.rejected;
            continue;
        }
        if (assembler_.Add(spoke, &picture)) {
            ++counts_.pictures;
            if (callbacks_.echo) callbacks_.echo(picture);
        }
    }
    silent_ = any ? 0 : silent_ + 1;
    if (silent_ >= kSilentTurns) {
        lost_ = true;
        if (callbacks_.connection) callbacks_.connection(Connection::kLost, 0, 0, Name());
        return;
    }
    if (callbacks_.cycle) callbacks_.cycle(static_cast<uint32_t>(counts_.pictures));
}

void UdpRadarSource::Disconnect() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// ---- recordings -----------------------------------------------------------------------------

FileRadarSource::FileRadarSource(int sourceNumber, std::filesystem::path file)
    : number_(sourceNumber), path_(std::move(file)) {}

FileRadarSource::~FileRadarSource() { Close(); }

void FileRadarSource::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void FileRadarSource::Connect(Callbacks callbacks) {
    Close();
    callbacks_ = std::move(callbacks);
    assembler_.Reset();
    if (callbacks_.connection) callbacks_.connection(Connection::kConnecting, 0, 0, Name());
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) {
        const int error = errno;
        if (callbacks_.connection)
            callbacks_.connection(Connection::kCouldNotConnect, 0, error,
                                  Name() + ": " + path_.string() + ": " + std::strerror(error));
        return;
    }
    if (callbacks_.connection) callbacks_.connection(Connection::kConnected, 0, 0, Name());
}

void FileRadarSource::Turn() {
    if (!file_) return;
    std::vector<uint8_t> record;
    Picture picture;
    for (int i = 0; i < kMaxRecordsPerTurn; ++i) {
        uint8_t head[2];
        if (std::fread(head, 1, 2, file_) != 2) break;
        const size_t length = U16(head);
        record.resize(length);
        if (length > 0 && std::fread(record.data(), 1, length, file_) != length) break;  // cut short: the end
        ++counts_.records;
        Spoke spoke;
        if (!ParseSpoke(record, &spoke)) {
            ++counts_.rejected;
            continue;
        }
        if (assembler_.Add(spoke, &picture)) {
            ++counts_.pictures;
            if (callbacks_.echo) callbacks_.echo(picture);
            if (callbacks_.cycle) callbacks_.cycle(static_cast<uint32_t>(counts_.pictures));
            return;
        }
    }
    // The end of the recording: the radar is gone.
    Close();
    if (callbacks_.connection) callbacks_.connection(Connection::kLost, 0, 0, Name());
}

void FileRadarSource::Disconnect() { Close(); }

}  // namespace radar
