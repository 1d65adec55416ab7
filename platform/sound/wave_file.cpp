#include "platform/sound/wave_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::sound {

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A wave file larger than this is not an alert sound.
constexpr std::size_t kMaxWaveBytes = 64u << 20;

}  // namespace

const char* WaveErrorText(WaveError e) {
    switch (e) {
        case WaveError::None: return "ok";
        case WaveError::CannotRead: return "cannot read the file";
        case WaveError::NotRiff: return "not a RIFF WAVE file";
        case WaveError::NoFormat: return "no format chunk";
        case WaveError::NotPcm: return "not PCM samples";
        case WaveError::BadFormat: return "unsupported sample format";
        case WaveError::NoData: return "no sample data";
    }
    return "?";
}

WaveError ParseWave(const uint8_t* data, std::size_t size, WaveData& out) {
    out = WaveData{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return WaveError::NotRiff;
    bool haveFormat = false, haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint32_t len = Le32(chunk + 4);
        const std::size_t avail = size - pos - 8;
        const std::size_t body = len <= avail ? len : avail;  // a truncated last chunk keeps what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (body < 16) return WaveError::NoFormat;
            if (Le16(chunk + 8) != 1) return WaveError::NotPcm;
            out.channels = Le16(chunk + 10);
            out.sampleRate = Le32(chunk + 12);
            out.bitsPerSample = Le16(chunk + 22);
            if (out.channels < 1 || out.channels > 2 || out.sampleRate < 1000 || out.sampleRate > 192000 ||
                (out.bitsPerSample != 8 && out.bitsPerSample != 16))
                return WaveError::BadFormat;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            out.samples.assign(chunk + 8, chunk + 8 + body);
            haveData = true;
        }
        pos += 8 + body + (body & 1);
    }
    if (!haveFormat) return WaveError::NoFormat;
    const std::size_t frame = std::size_t(out.channels) * (out.bitsPerSample / 8);
    out.samples.resize(out.samples.size() - out.samples.size() % frame);
    if (!haveData || out.samples.empty()) return WaveError::NoData;
    return WaveError::None;
}

WaveError ReadWaveFile(const std::string& path, WaveData& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return WaveError::CannotRead;
    f.seekg(0, std::ios::end);
    const std::streamoff n = f.tellg();
    if (n <= 0 || static_cast<std::size_t>(n) > kMaxWaveBytes) return WaveError::CannotRead;
    f.seekg(0);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(n));
    if (!f.read(reinterpret_cast<char*>(bytes.data()), n)) return WaveError::CannotRead;
    return ParseWave(bytes.data(), bytes.size(), out);
}

}  // namespace platform::sound
