// Any bytes as a radar recording: spoke records, each after its length
// (u16, little-endian). Each record is taken as the UDP source takes a
// datagram (parsed, encoded back to the same bytes, gathered into
// pictures), and the whole input is played as a recording by the file
// source until it is lost. A picture always holds its spokes x bins levels.

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "platform/radar/radar_feed.h"

using fuzzfiles::Require;

namespace {

void CheckPicture(const radar::Picture& p) {
    Require(p.spokes >= 1 && p.spokes <= radar::kMaxSpokes && p.bins >= 1 && p.bins <= radar::kMaxBins);
    Require(p.levels.size() == static_cast<size_t>(p.spokes) * static_cast<size_t>(p.bins));
    Require(p.rangeNm > 0 && p.rangeNm <= 200);
}

void Datagrams(const uint8_t* data, size_t size) {
    radar::PictureAssembler assembler;
    radar::Picture picture;
    for (size_t at = 0; at + 2 <= size;) {
        size_t length = static_cast<size_t>(data[at] | data[at + 1] << 8);
        at += 2;
        if (length > size - at) length = size - at;
        const std::span<const uint8_t> record(data + at, length);
        at += length;
        radar::Spoke spoke;
        std::string why;
        if (!radar::ParseSpoke(record, &spoke, &why)) {
            Require(!why.empty());
            continue;
        }
        Require(spoke.index >= 0 && spoke.index < spoke.spokes);
        Require(spoke.levels.size() == static_cast<size_t>(spoke.bins));
        const std::vector<uint8_t> encoded = radar::EncodeSpoke(spoke);
        Require(encoded.size() == record.size() && std::memcmp(encoded.data(), record.data(), record.size()) == 0);
        if (assembler.Add(spoke, &picture)) CheckPicture(picture);
    }
}

void Recording(const uint8_t* data, size_t size) {
    const auto path = fuzzfiles::WriteScratch("radar.rec", data, size);
    radar::FileRadarSource source(1, path);
    bool lost = false;
    uint32_t turns = 0;
    radar::Callbacks callbacks;
    callbacks.connection = [&](radar::Connection state, long, long, const std::string&) {
        if (state == radar::Connection::kLost) lost = true;
    };
    callbacks.echo = [](const radar::Picture& p) { CheckPicture(p); };
    callbacks.cycle = [&](uint32_t turn) { turns = turn; };
    source.Connect(callbacks);
    Require(source.Connected());
    // Each turn hands over a picture or ends the recording.
    for (size_t i = 0; i <= size && source.Connected(); ++i) source.Turn();
    Require(lost && !source.Connected());
    const radar::FeedCounts& counts = source.Counts();
    Require(counts.rejected <= counts.records && counts.pictures == turns && counts.pictures <= counts.records);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Datagrams(data, size);
    Recording(data, size);
    return 0;
}
