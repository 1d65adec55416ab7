#include <gtest/gtest.h>

#include <fstream>

#include "platform/sound/sound_sink.h"
#include "platform/sound/volume_manager.h"
#include "platform/sound/wave_file.h"
#include "support/temp_dir.h"

namespace {

using namespace platform::sound;

std::vector<uint8_t> MakeWave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes,
                              uint32_t declaredData = 0xFFFFFFFF) {
    std::vector<uint8_t> w;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(uint8_t(v));
        w.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * channels * bits / 8);
    put16(uint16_t(channels * bits / 8));
    put16(bits);
    tag("data");
    put32(declaredData == 0xFFFFFFFF ? dataBytes : declaredData);
    for (uint32_t i = 0; i < dataBytes; ++i) w.push_back(uint8_t(i));
    return w;
}

TEST(WaveFile, ParsesPcmAndRefusesBadFiles) {
    WaveData d;
    auto ok = MakeWave(1, 22050, 16, 400);
    ASSERT_EQ(ParseWave(ok.data(), ok.size(), d), WaveError::None);
    EXPECT_EQ(d.sampleRate, 22050u);
    EXPECT_EQ(d.samples.size(), 400u);

    // A data length beyond the file keeps only what is there.
    auto lying = MakeWave(1, 22050, 16, 100, 1u << 30);
    ASSERT_EQ(ParseWave(lying.data(), lying.size(), d), WaveError::None);
    EXPECT_EQ(d.samples.size(), 100u);

    auto bits = MakeWave(1, 22050, 12, 100);
    EXPECT_EQ(ParseWave(bits.data(), bits.size(), d), WaveError::BadFormat);
    auto notRiff = ok;
    notRiff[0] = 'X';
    EXPECT_EQ(ParseWave(notRiff.data(), notRiff.size(), d), WaveError::NotRiff);
    EXPECT_EQ(ParseWave(ok.data(), 20, d), WaveError::NoFormat);
    auto noData = MakeWave(2, 44100, 16, 0);
    EXPECT_EQ(ParseWave(noData.data(), noData.size(), d), WaveError::NoData);
}

TEST(SoundSink, PlaysWaveFileIntoRecordingSink) {
    testsupport::TempDir dir;
    const std::string path = dir.file("alarm.wav").string();
    auto w = MakeWave(2, 44100, 16, 4000);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), std::streamsize(w.size()));
    RecordingSoundSink sink;
    std::string error;
    ASSERT_TRUE(PlayWaveFile(sink, path, &error)) << error;
    ASSERT_EQ(sink.played().size(), 1u);
    EXPECT_EQ(sink.played()[0].bytes, 4000u);
    EXPECT_FALSE(PlayWaveFile(sink, dir.file("missing.wav").string(), &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(SoundSink, RecordingSinkKeepsTheLatestRequestsAndCountsAll) {
    RecordingSoundSink sink;
    WaveData wave;
    const std::size_t total = RecordingSoundSink::kKeep + 10;
    for (std::size_t i = 0; i < total; ++i) {
        wave.samples.assign(i + 1, 0);
        ASSERT_TRUE(sink.Play(wave));
    }
    const auto played = sink.played();
    ASSERT_EQ(played.size(), RecordingSoundSink::kKeep);
    EXPECT_EQ(played.front().bytes, 11u) << "the oldest ten went";
    EXPECT_EQ(played.back().bytes, total);
    EXPECT_EQ(sink.playCount(), total);
}

TEST(VolumeManagers, NoMixerDeviceGivesUnopenedManager) {
    RecordingMixer mixer({MixerOpenResult::NoDevice});
    VolumeManager m({}, mixer);
    EXPECT_EQ(m.GetVolume(), -1);
    EXPECT_EQ(masterVolumeManager, nullptr);
}

TEST(VolumeManagers, SetWithinRangeIsRecordedAndReported) {
    RecordingMixer mixer;
    std::vector<std::pair<int, int>> changes;
    std::vector<std::string> log;
    VolumeManager m(
        [&](int kind, int value, int, int, const std::string& text) {
            if (kind == 2)
                log.push_back(text);
            else
                changes.emplace_back(kind, value);
        },
        mixer);
    EXPECT_EQ(masterVolumeManager, &m);
    ASSERT_TRUE(m.usable());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(),
              ".MasterOutputVolume: \"Master Volume\" Volume control for the Speakers Source Line adopted.");
    m.SetVolume(1000);
    EXPECT_EQ(m.GetVolume(), 1000);
    m.SetVolume(65536);  // one above the maximum
    EXPECT_EQ(m.GetVolume(), 1000);
    EXPECT_EQ(mixer.requests().size(), 1u);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], std::make_pair(0, 1000));
    mixer.ExternalChange(1, 5);
    EXPECT_EQ(changes.back(), std::make_pair(0, 5));
}

TEST(VolumeManagers, DisabledControlKeepsRangeButIsNotUsable) {
    RecordingMixer::Config c;
    c.controlsDisabled = true;
    RecordingMixer mixer(c);
    std::vector<std::string> log;
    VolumeWaveManager w([&](int, int, int, int, const std::string& t) { log.push_back(t); }, mixer);
    EXPECT_FALSE(w.usable());
    EXPECT_EQ(w.GetMinimum(), -1);
    EXPECT_EQ(w.impl().storedMaximum(), 65535);
    EXPECT_EQ(log.back(), ".WaveOutputVolume: WARNING: The Volume Control is disabled.");
}

TEST(VolumeManagers, StartupPutsWaveVolumeInTheMiddle) {
    RecordingMixer mixer;
    SetStartupWaveVolume(mixer);
    ASSERT_EQ(mixer.requests().size(), 1u);
    EXPECT_EQ(mixer.requests()[0].values, (std::vector<uint32_t>{32767, 32767}));
    EXPECT_EQ(waveVolumeManager, nullptr);
}

TEST(VolumeManagers, FailedSetIsLogged) {
    RecordingMixer::Config c;
    c.failSet = 11;
    RecordingMixer mixer(c);
    std::string last;
    VolumeManager m([&](int, int, int, int, const std::string& t) { last = t; }, mixer);
    m.SetVolume(7);
    EXPECT_EQ(last, ".MasterOutputVolume: FAILURE: Could not set volume(7) mmResult=11");
}

}  // namespace
