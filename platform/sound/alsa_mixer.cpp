// The sound card's mixer through libasound, loaded at run time: the master
// ("Master") and wave ("PCM") playback volumes of the default card, shown to
// the volume managers in the mixer units they expect (0 to 65535) and
// scaled to the card's own range.

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/sound/mixer.h"

namespace platform::sound {

namespace {

struct AlsaMixerApi {
    using Mixer = void;
    using Elem = void;
    int (*open)(Mixer**, int) = nullptr;
    int (*attach)(Mixer*, const char*) = nullptr;
    int (*selemRegister)(Mixer*, void*, void**) = nullptr;
    int (*load)(Mixer*) = nullptr;
    int (*close)(Mixer*) = nullptr;
    Elem* (*firstElem)(Mixer*) = nullptr;
    Elem* (*nextElem)(Elem*) = nullptr;
    const char* (*name)(Elem*) = nullptr;
    int (*hasPlaybackVolume)(Elem*) = nullptr;
    int (*playbackRange)(Elem*, long*, long*) = nullptr;
    int (*getPlayback)(Elem*, int, long*) = nullptr;
    int (*setPlaybackAll)(Elem*, long) = nullptr;
    static constexpr int kFrontLeft = 0;

    bool Load() {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;
        const auto sym = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return sym(open, "snd_mixer_open") && sym(attach, "snd_mixer_attach") &&
               sym(selemRegister, "snd_mixer_selem_register") && sym(load, "snd_mixer_load") &&
               sym(close, "snd_mixer_close") && sym(firstElem, "snd_mixer_first_elem") &&
               sym(nextElem, "snd_mixer_elem_next") && sym(name, "snd_mixer_selem_get_name") &&
               sym(hasPlaybackVolume, "snd_mixer_selem_has_playback_volume") &&
               sym(playbackRange, "snd_mixer_selem_get_playback_volume_range") &&
               sym(getPlayback, "snd_mixer_selem_get_playback_volume") &&
               sym(setPlaybackAll, "snd_mixer_selem_set_playback_volume_all");
    }
};

// The units the volume managers and the settings use.
constexpr uint32_t kUnits = 65535;
constexpr uint32_t kMasterLine = 0xFFFF0000u, kWaveLine = 0x00000001u;
constexpr uint32_t kMasterControl = 1, kWaveControl = 2;

class AlsaMixer : public MixerBackend {
public:
    AlsaMixer(const AlsaMixerApi& api, AlsaMixerApi::Mixer* mixer) : api_(api), mixer_(mixer) {
        master_ = Find("Master");
        wave_ = Find("PCM");
    }
    ~AlsaMixer() override { api_.close(mixer_); }

    bool HasMaster() const { return master_ != nullptr; }

    MixerOpenResult Open() override { return MixerOpenResult::Ok; }
    bool Close() override { return true; }

    bool GetLine(int componentType, MixerLine* line) override {
        if (!line) return false;
        if (componentType == kSpeakersDestination && master_)
            line->lineId = kMasterLine;
        else if (componentType == kWaveOutSource && wave_)
            line->lineId = kWaveLine;
        else
            return false;
        line->channels = 1;  // every channel is set alike
        return true;
    }

    bool GetVolumeControl(uint32_t lineId, MixerControl* control) override {
        if (!control || (lineId != kMasterLine && lineId != kWaveLine)) return false;
        const bool master = lineId == kMasterLine;
        control->controlId = master ? kMasterControl : kWaveControl;
        control->disabled = false;
        control->name = master ? "Master Volume" : "Wave Volume";
        control->minimum = 0;
        control->maximum = kUnits;
        control->steps = kUnits + 1;
        return true;
    }

    bool GetValues(uint32_t controlId, uint32_t channels, std::vector<uint32_t>* values) override {
        std::lock_guard<std::mutex> g(lock_);
        AlsaMixerApi::Elem* elem = ElemOf(controlId);
        long min = 0, max = 0, value = 0;
        if (!elem || !values || api_.playbackRange(elem, &min, &max) < 0 || max <= min ||
            api_.getPlayback(elem, AlsaMixerApi::kFrontLeft, &value) < 0)
            return false;
        const double share = std::clamp(static_cast<double>(value - min) / static_cast<double>(max - min), 0.0, 1.0);
        values->assign(channels ? channels : 1, static_cast<uint32_t>(std::lround(share * kUnits)));
        return true;
    }

    int SetValues(uint32_t controlId, const std::vector<uint32_t>& values) override {
        {
            std::lock_guard<std::mutex> g(lock_);
            AlsaMixerApi::Elem* elem = ElemOf(controlId);
            long min = 0, max = 0;
            if (!elem || values.empty() || api_.playbackRange(elem, &min, &max) < 0 || max <= min) return -1;
            const double share = std::min<double>(values[0], kUnits) / kUnits;
            const int result = api_.setPlaybackAll(elem, min + std::lround(share * static_cast<double>(max - min)));
            if (result < 0) return result;
        }
        NotifyChange(controlId);
        return 0;
    }

private:
    AlsaMixerApi::Elem* Find(const char* wanted) {
        for (AlsaMixerApi::Elem* e = api_.firstElem(mixer_); e; e = api_.nextElem(e)) {
            const char* name = api_.name(e);
            if (name && std::strcmp(name, wanted) == 0 && api_.hasPlaybackVolume(e)) return e;
        }
        return nullptr;
    }
    AlsaMixerApi::Elem* ElemOf(uint32_t controlId) const {
        return controlId == kMasterControl ? master_ : controlId == kWaveControl ? wave_ : nullptr;
    }

    AlsaMixerApi api_;
    AlsaMixerApi::Mixer* mixer_;
    AlsaMixerApi::Elem* master_ = nullptr;
    AlsaMixerApi::Elem* wave_ = nullptr;
    std::mutex lock_;
};

}  // namespace

std::unique_ptr<MixerBackend> CreateCardMixer() {
    AlsaMixerApi api;
    if (!api.Load()) return nullptr;
    AlsaMixerApi::Mixer* mixer = nullptr;
    if (api.open(&mixer, 0) < 0 || !mixer) return nullptr;
    if (api.attach(mixer, "default") < 0 || api.selemRegister(mixer, nullptr, nullptr) < 0 || api.load(mixer) < 0) {
        api.close(mixer);
        return nullptr;
    }
    auto card = std::make_unique<AlsaMixer>(api, mixer);
    if (!card->HasMaster()) return nullptr;
    return card;
}

}  // namespace platform::sound
