// Playback through libasound, loaded at run time so that a machine without
// it still runs (its sounds are then only recorded).

#include <dlfcn.h>

#include <atomic>
#include <thread>

#include "platform/sound/sound_sink.h"

namespace platform::sound {

namespace {

// The few ALSA entry points used, with the values of their enumerations.
struct AlsaApi {
    using Pcm = void;
    int (*open)(Pcm**, const char*, int, int) = nullptr;
    int (*setParams)(Pcm*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*writei)(Pcm*, const void*, unsigned long) = nullptr;
    int (*recover)(Pcm*, int, int) = nullptr;
    int (*drain)(Pcm*) = nullptr;
    int (*drop)(Pcm*) = nullptr;
    int (*close)(Pcm*) = nullptr;
    static constexpr int kStreamPlayback = 0;
    static constexpr int kFormatU8 = 1;
    static constexpr int kFormatS16Le = 2;
    static constexpr int kAccessRwInterleaved = 3;

    bool Load() {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        open = reinterpret_cast<decltype(open)>(dlsym(lib, "snd_pcm_open"));
        setParams = reinterpret_cast<decltype(setParams)>(dlsym(lib, "snd_pcm_set_params"));
        writei = reinterpret_cast<decltype(writei)>(dlsym(lib, "snd_pcm_writei"));
        recover = reinterpret_cast<decltype(recover)>(dlsym(lib, "snd_pcm_recover"));
        drain = reinterpret_cast<decltype(drain)>(dlsym(lib, "snd_pcm_drain"));
        drop = reinterpret_cast<decltype(drop)>(dlsym(lib, "snd_pcm_drop"));
        close = reinterpret_cast<decltype(close)>(dlsym(lib, "snd_pcm_close"));
        return open && setParams && writei && recover && drain && drop && close;
    }
};

class AlsaSoundSink : public SoundSink {
public:
    explicit AlsaSoundSink(const AlsaApi& api) : api_(api) {}
    ~AlsaSoundSink() override { Stop(); }

    bool Play(const WaveData& wave) override {
        Stop();
        void* pcm = nullptr;
        if (api_.open(&pcm, "default", AlsaApi::kStreamPlayback, 0) < 0 || !pcm) return false;
        const int format = wave.bitsPerSample == 8 ? AlsaApi::kFormatU8 : AlsaApi::kFormatS16Le;
        if (api_.setParams(pcm, format, AlsaApi::kAccessRwInterleaved, wave.channels, wave.sampleRate, 1, 200000) < 0) {
            api_.close(pcm);
            return false;
        }
        stop_.store(false);
        worker_ = std::thread([this, pcm, wave] {
            const std::size_t frameBytes = std::size_t(wave.channels) * (wave.bitsPerSample / 8);
            const std::size_t frames = wave.samples.size() / frameBytes;
            std::size_t done = 0;
            while (done < frames && !stop_.load()) {
                const unsigned long chunk = static_cast<unsigned long>(std::min<std::size_t>(frames - done, 2048));
                long n = api_.writei(pcm, wave.samples.data() + done * frameBytes, chunk);
                if (n < 0) n = api_.recover(pcm, static_cast<int>(n), 1);
                if (n < 0) break;
                done += static_cast<std::size_t>(n);
            }
            if (stop_.load())
                api_.drop(pcm);
            else
                api_.drain(pcm);
            api_.close(pcm);
        });
        return true;
    }

    void Stop() override {
        stop_.store(true);
        if (worker_.joinable()) worker_.join();
    }

    const char* Name() const override { return "alsa"; }

private:
    AlsaApi api_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

class NamedRecordingSink : public RecordingSoundSink {
public:
    const char* Name() const override { return "none (recorded)"; }
};

}  // namespace

std::unique_ptr<SoundSink> CreateDefaultSoundSink() {
    AlsaApi api;
    if (api.Load()) return std::make_unique<AlsaSoundSink>(api);
    return std::make_unique<NamedRecordingSink>();
}

}  // namespace platform::sound
