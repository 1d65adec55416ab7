#pragma once

// The master (speakers) and wave output volumes through the mixer. Both
// classes behave alike and differ only in the line they drive, their log
// prefix and the kind of change they report.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sound/mixer.h"

namespace platform::sound {

// (kind, value, 0, 0, text): kind 0 master volume changed, 1 wave volume
// changed, 2 a log text.
using VolumeCallback = std::function<void(int kind, int value, int, int, const std::string& text)>;

// The shared workings of the two managers.
class MixerVolume {
public:
    MixerVolume(MixerBackend& mixer, int componentType, int changeKind, const char* logPrefix, VolumeCallback callback);
    ~MixerVolume();
    MixerVolume(const MixerVolume&) = delete;
    MixerVolume& operator=(const MixerVolume&) = delete;

    bool opened() const { return opened_; }
    bool initialised() const { return initialised_; }
    bool usable() const { return usable_; }
    int GetVolume();
    void SetVolume(int value);
    int minimum() const { return usable_ ? static_cast<int>(minimum_) : -1; }
    int maximum() const { return usable_ ? static_cast<int>(maximum_) : -1; }
    int64_t storedMinimum() const { return minimum_; }
    int64_t storedMaximum() const { return maximum_; }

private:
    bool Open();
    bool Initialise();
    void Close();
    void Log(const std::string& text);
    void OnChange(uint32_t controlId);

    MixerBackend& mixer_;
    int componentType_;
    int changeKind_;
    std::string prefix_;
    VolumeCallback callback_;
    bool opened_ = false, initialised_ = false, usable_ = false;
    uint32_t lineId_ = 0, controlId_ = 0, channels_ = 0;
    int64_t minimum_ = -1, maximum_ = -1;
    uint32_t steps_ = 0;
    int listener_ = 0;
};

class VolumeManager {
public:
    explicit VolumeManager(VolumeCallback callback = {}, MixerBackend& mixer = DefaultMixer());
    ~VolumeManager();
    int GetVolume() { return impl_.GetVolume(); }
    void SetVolume(int value) { impl_.SetVolume(value); }
    bool usable() const { return impl_.usable(); }

private:
    MixerVolume impl_;
};

class VolumeWaveManager {
public:
    explicit VolumeWaveManager(VolumeCallback callback = {}, MixerBackend& mixer = DefaultMixer());
    ~VolumeWaveManager();
    int GetVolume() { return impl_.GetVolume(); }
    void SetVolume(int value) { impl_.SetVolume(value); }
    int GetMinimum() const { return impl_.minimum(); }
    int GetMaximum() const { return impl_.maximum(); }
    bool usable() const { return impl_.usable(); }
    const MixerVolume& impl() const { return impl_; }

private:
    MixerVolume impl_;
};

// The live managers, null when none is open.
extern VolumeManager* masterVolumeManager;
extern VolumeWaveManager* waveVolumeManager;

// At start-up the wave output goes to the middle of its range.
void SetStartupWaveVolume(MixerBackend& mixer = DefaultMixer());

}  // namespace platform::sound
