#include "platform/sound/volume_manager.h"

#include <cstdio>
#include <iostream>

namespace platform::sound {

VolumeManager* masterVolumeManager = nullptr;
VolumeWaveManager* waveVolumeManager = nullptr;

MixerVolume::MixerVolume(MixerBackend& mixer, int componentType, int changeKind, const char* logPrefix,
                         VolumeCallback callback)
    : mixer_(mixer),
      componentType_(componentType),
      changeKind_(changeKind),
      prefix_(logPrefix),
      callback_(std::move(callback)) {
    if (Open() && !Initialise()) Close();
}

MixerVolume::~MixerVolume() {
    if (opened_) Close();
}

void MixerVolume::Log(const std::string& text) {
    const std::string line = prefix_ + text;
    if (callback_) callback_(2, 0, 0, 0, line);
    std::clog << line << '\n';
}

bool MixerVolume::Open() {
    switch (mixer_.Open()) {
        case MixerOpenResult::Ok: break;
        case MixerOpenResult::NoDevice: return false;
        case MixerOpenResult::NoWaveOutMapper: Log("FAILURE: Could not open WaveOut Mapper."); return false;
        case MixerOpenResult::MapperNotInMixer: Log("FAILURE: WaveOut Mapper in Mixer is not available."); return false;
        case MixerOpenResult::NoWindow: Log("FAILURE: Could not create internal window."); return false;
        case MixerOpenResult::CannotOpen: Log("FAILURE: Could not open Mixer."); return false;
    }
    opened_ = true;
    listener_ = mixer_.AddListener([this](uint32_t id) { OnChange(id); });
    return true;
}

bool MixerVolume::Initialise() {
    Log("Initializing for Source MasterOut Line ..");
    MixerLine line;
    if (!mixer_.GetLine(componentType_, &line)) {
        Log("FAILURE: Could not get Speakers Destionation Line for the MasterOut Source Line while initilaizing.");
        return false;
    }
    MixerControl control;
    if (!mixer_.GetVolumeControl(line.lineId, &control)) {
        Log("WARNING: Could not get the Speakers Source line Volume Control while initilaizing.");
    } else if (control.disabled) {
        Log("WARNING: The Volume Control is disabled.");
    } else {
        usable_ = true;
        Log("\"" + control.name + "\" Volume control for the Speakers Source Line adopted.");
    }
    channels_ = line.channels;
    lineId_ = line.lineId;
    controlId_ = control.controlId;
    minimum_ = control.minimum;
    maximum_ = control.maximum;
    steps_ = control.steps;
    initialised_ = true;
    return true;
}

void MixerVolume::Close() {
    if (!mixer_.Close()) Log("WARNING: Could not close Mixer.");
    mixer_.RemoveListener(listener_);
    listener_ = 0;
    opened_ = initialised_ = false;
    usable_ = false;
}

int MixerVolume::GetVolume() {
    if (!usable_) return -1;
    std::vector<uint32_t> values;
    if (!mixer_.GetValues(controlId_, channels_, &values) || values.empty()) {
        Log("FAILURE: Could not get volume.");
        return -1;
    }
    return static_cast<int>(values[0]);
}

void MixerVolume::SetVolume(int value) {
    if (!usable_ || value < minimum_ || value > maximum_) return;
    const std::vector<uint32_t> values(channels_ ? channels_ : 1, static_cast<uint32_t>(value));
    const int result = mixer_.SetValues(controlId_, values);
    if (result != 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "FAILURE: Could not set volume(%d) mmResult=%d", value, result);
        Log(buf);
    }
}

void MixerVolume::OnChange(uint32_t controlId) {
    if (controlId != controlId_) return;
    const int v = GetVolume();
    if (v != -1 && callback_) callback_(changeKind_, v, 0, 0, std::string());
}

VolumeManager::VolumeManager(VolumeCallback callback, MixerBackend& mixer)
    : impl_(mixer, kSpeakersDestination, 0, ".MasterOutputVolume: ", std::move(callback)) {
    if (impl_.opened()) masterVolumeManager = this;
}

VolumeManager::~VolumeManager() {
    if (masterVolumeManager == this) masterVolumeManager = nullptr;
}

VolumeWaveManager::VolumeWaveManager(VolumeCallback callback, MixerBackend& mixer)
    : impl_(mixer, kWaveOutSource, 1, ".WaveOutputVolume: ", std::move(callback)) {
    if (impl_.opened()) waveVolumeManager = this;
}

VolumeWaveManager::~VolumeWaveManager() {
    if (waveVolumeManager == this) waveVolumeManager = nullptr;
}

void SetStartupWaveVolume(MixerBackend& mixer) {
    VolumeWaveManager wave({}, mixer);
    wave.SetVolume((wave.GetMinimum() + wave.GetMaximum()) / 2);
}

}  // namespace platform::sound
