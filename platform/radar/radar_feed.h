#pragma once

// Radar pictures from outside the program: spoke records, each one spoke of
// a picture (little-endian):
//
//   "PRAD", version 1 (u8), spokes (u16), bins (u16), spoke index (u16),
//   range NM (f32), heading degrees (f32), antenna lat and lon (i32 chart
//   units), then `bins` echo levels (u8).
//
// A picture is complete when its last spoke arrived or the index starts
// again. The UDP source takes them as datagrams on one port (from one peer
// when it is named); the file source plays a recording of them, each
// record preceded by its length (u16), one picture a turn, and is lost at
// the end of the file. A record that does not parse is counted and
// dropped; it never ends the source. Threads: the owner's thread only.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/radar/radar_source.h"

namespace radar {

struct Spoke {
    int spokes = 0;
    int bins = 0;
    int index = 0;
    double rangeNm = 0;
    double headingDeg = 0;
    GeoPoint antenna;
    std::vector<uint8_t> levels;
};

constexpr int kMaxSpokes = 4096;
constexpr int kMaxBins = 2048;
constexpr size_t kSpokeHeader = 27;

// False (with the reason) for a record that is not a spoke.
bool ParseSpoke(std::span<const uint8_t> data, Spoke* out, std::string* why = nullptr);
std::vector<uint8_t> EncodeSpoke(const Spoke& spoke);

// Gathers spokes into pictures.
class PictureAssembler {
public:
    // True when the spoke completed a picture (then in `done`).
    bool Add(const Spoke& spoke, Picture* done);
    void Reset();

private:
    Picture building_;
    int last_ = -1;
    int received_ = 0;
};

// What a feed took and threw away.
struct FeedCounts {
    uint64_t records = 0;
    uint64_t rejected = 0;  // not a spoke, or from a peer not named
    uint64_t pictures = 0;
};

class UdpRadarSource : public RadarSource {
public:
    // Listens on address:port; with `peer` set only its datagrams count.
    UdpRadarSource(int sourceNumber, std::string address, uint16_t port, std::string peer = {});
    ~UdpRadarSource() override;
    void Connect(Callbacks callbacks) override;
    // Takes what waits (bounded), hands over the pictures completed; after
    // kSilentTurns turns without a datagram the radar is lost.
    void Turn() override;
    void Disconnect() override;
    bool Connected() const override { return fd_ >= 0 && !lost_; }
    void SetRange(double rangeNm) override { rangeNm_ = rangeNm; }
    double RangeNm() const override { return rangeNm_; }
    void SetStandby(bool) override {}
    std::string Name() const override { return SourceName(number_); }
    const FeedCounts& Counts() const { return counts_; }
    uint16_t Port() const { return port_; }  // the bound port (a 0 asked for gets one)

    static constexpr int kSilentTurns = 3;
    static constexpr int kMaxDatagramsPerTurn = 8192;

private:
    int number_;
    std::string address_;
    uint16_t port_;
    std::string peer_;
    int fd_ = -1;
    bool lost_ = false;
    int silent_ = 0;
    double rangeNm_ = 0;
    Callbacks callbacks_;
    PictureAssembler assembler_;
    FeedCounts counts_;
};

class FileRadarSource : public RadarSource {
public:
    FileRadarSource(int sourceNumber, std::filesystem::path file);
    ~FileRadarSource() override;
    void Connect(Callbacks callbacks) override;
    // The next picture of the recording; at its end the radar is lost.
    void Turn() override;
    void Disconnect() override;
    bool Connected() const override { return file_ != nullptr; }
    void SetRange(double rangeNm) override { rangeNm_ = rangeNm; }
    double RangeNm() const override { return rangeNm_; }
    void SetStandby(bool) override {}
    std::string Name() const override { return SourceName(number_); }
    const FeedCounts& Counts() const { return counts_; }

    static constexpr int kMaxRecordsPerTurn = 65536;

private:
    void Close();
    int number_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    double rangeNm_ = 0;
    Callbacks callbacks_;
    PictureAssembler assembler_;
    FeedCounts counts_;
};

}  // namespace radar
