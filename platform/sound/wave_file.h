#pragma once

// RIFF/WAVE files of PCM samples, read with every length checked against
// the data actually present.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::sound {

struct WaveData {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;    // 8 or 16
    std::vector<uint8_t> samples;  // interleaved PCM as stored
};

enum class WaveError { None, CannotRead, NotRiff, NoFormat, NotPcm, BadFormat, NoData };

const char* WaveErrorText(WaveError e);

// Parses a whole file image; bounded by its size.
WaveError ParseWave(const uint8_t* data, std::size_t size, WaveData& out);
WaveError ReadWaveFile(const std::string& path, WaveData& out);

}  // namespace platform::sound
