#include "programs/pelvo3/alerts/program_alerts.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "mainwindow/commands/ship_settings.h"
#include "platform/panels/panel_libraries.h"
#include "platform/sound/wave_file.h"
#include "programs/pelvo3/alerts/program_acknowledge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_standby_mode.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port_startup.h"
#include "sensors/ports/port.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/cycles/alarm_acknowledge.h"
#include "shell/sensor_slots.h"
#include "shell/startup/startup_values.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

namespace {

constexpr int kMonitorPortFunction = 30;
constexpr int kMonitorIndicationOn = 37;

// The running instance the monitor thread's sound links reach; changed
// only under its lock, so a link never sees an instance being torn down.
std::mutex runningAlertsLock;
ProgramAlerts* runningAlerts = nullptr;

enum LostTargets { kLostRadar1, kLostRadar2, kLostAis };

// A lost sensor's targets stay on the chart marked lost until they age out.
void MarkTargetsLost(std::span<shell::Arpa_typ, shell::kTargetSlots> targets, LostTargets which) {
    for (shell::Arpa_typ& t : targets) {
        if (t.slotInUse == -1) continue;
        bool match = false;
        switch (which) {
            case kLostRadar1: match = t.kind <= 2 && t.slotInUse < 3000; break;
            case kLostRadar2: match = t.kind <= 2 && t.slotInUse >= 3000; break;
            case kLostAis: match = t.kind >= 4 && t.kind <= 7; break;
        }
        if (match) t.status = 'L';
    }
}

// A lost position source no longer counts as a fix.
void ForgetPositionFix(sensors::OwnShipState& ownShip, int position) {
    if (position < 0 || position > 1) return;
    sensors::PositionSource& p = ownShip.positionSource[position];
    p.quality = 0;
    p.navStatus = ' ';
}

}  // namespace

alerts::AlertSettings AlertSettingsFrom(const ProgramRecords& records) {
    const auto& f = records.settingsFile;
    const shell::SettingsRecord& b = records.settings;
    alerts::AlertSettings s;
    s.setNumberToType = f.alerts.alarm_set_number_to_type;
    s.sendRemoveAlr = f.alerts.alarm_send_remove_alr;
    s.sendWarnings = f.alerts.alarm_send_warnings;
    s.sendCautions = f.alerts.alarm_send_cautions;
    s.stdAlfIds = f.alerts.alarm_std_alf_ids;
    s.ignoreAlfMnemonic = f.alerts.alarm_ignore_alf_mnemonic;
    s.receiveAckSilence = f.alerts.alarm_receive_ack_silence;
    s.receiveAckCatASilence = f.alerts.alarm_receive_ack_cat_a_silence;
    s.remoteSilence = b.remoteSilence != 0;
    s.monitorAlarm = f.alerts.monitor_alarm;
    s.tcApType = b.tcApType;
    s.tcWarning = b.tcWarning;
    s.tcNp5000UpdateState = f.trackControl.tc_np5000_update_state;
    return s;
}

platform::sound::WaveData AlertTone(double frequencyHz, int milliseconds) {
    platform::sound::WaveData w;
    w.channels = 1;
    w.sampleRate = 22050;
    w.bitsPerSample = 16;
    const int count = static_cast<int>(w.sampleRate) * milliseconds / 1000;
    w.samples.resize(static_cast<std::size_t>(count) * 2);
    constexpr double kTwoPi = 6.283185307179586;
    for (int i = 0; i < count; ++i) {
        // Short fades at both ends keep the speaker from clicking.
        const double fade = std::min({1.0, i / 200.0, (count - i) / 200.0});
        const auto v = static_cast<int16_t>(12000.0 * fade * std::sin(kTwoPi * frequencyHz * i / w.sampleRate));
        w.samples[static_cast<std::size_t>(i) * 2] = static_cast<uint8_t>(v & 0xFF);
        w.samples[static_cast<std::size_t>(i) * 2 + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    return w;
}

void FillMonitorSettings(const ProgramRecords& records, sensors::output::MonitorSettings& s) {
    const shell::SettingsRecord& b = records.settings;
    s.screentype = b.monScreentype;
    s.backDay = b.monBackDay;
    s.backDusk = b.monBackDusk;
    s.backNight = b.monBackNight;
    s.brightness = b.monBrightness;
    s.contrast = b.monContrast;
    s.coltemp = b.monColtemp;
    s.redLevel = b.monRedLevel;
    s.greenLevel = b.monGreenLevel;
    s.blueLevel = b.monBlueLevel;
    s.backMin = records.settingsFile.monitor.BackMin;
}

void SendMonitorCommand(ProgramContext& context, int command) {
    alerts::AlarmManager* manager = context.alerts ? context.alerts->manager() : nullptr;
    if (manager && manager->hooks.monitorCommand) manager->hooks.monitorCommand(command);
}

ProgramAlerts::ProgramAlerts(ProgramContext& context) : context_(context) {
    ReportHooks("InputHooks", context_.sensors.hooks);
}

ProgramAlerts::~ProgramAlerts() { Stop(); }

void ProgramAlerts::TargetsChanged() {
    if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
}

void ProgramAlerts::Start(const ProgramAlertsHost& host) {
    if (manager_) return;
    host_ = host;
    OutputLines* lines = context_.services.outputLines;
    threads_ = lines ? lines->threads() : nullptr;
    outputStore_ = lines ? context_.outputStore : nullptr;
    ProgramRecords& records = context_.records;

    alerts::AlertHooks hooks;
    hooks.now = host.now;
    hooks.setSensorTimeout = [](int id, int seconds) { sensors::SetSensorTimeout(id, seconds); };
    hooks.monitorCommand = [this](int command) {
        if (!monitor_) return;
        // The monitor port may have changed since the last command.
        if (outputStore_) {
            sensors::output::OutputSettings settings;
            outputStore_->ReadSettings(settings);
            monitorSettings_.monitorPort = settings.SensorPort(kMonitorPortFunction);
        }
        if (command == kMonitorIndicationOn && manager_ && !manager_->settings.monitorAlarm) return;
        // The monitor file may have been read again (the setup menu's reload).
        FillMonitorSettings(context_.records, monitorSettings_);
        monitor_->SendMonitorCommand(command);
    };
    hooks.setAlarmSoundState = [this](bool alarms, bool warnings) {
        if (monitor_) monitor_->SetAlarmSoundState(alarms, warnings);
    };
    hooks.restartWarningSoundTimer = [this] {
        if (monitor_) monitor_->RestartWarningSoundTimer();
    };
    hooks.positionLost = [&records](int position) { ForgetPositionFix(records.ownShip, position); };
    hooks.markRadarTargetsLost = [&records](int radar) {
        MarkTargetsLost(records.targets, radar == 2 ? kLostRadar2 : kLostRadar1);
    };
    hooks.markAisTargetsLost = [&records] { MarkTargetsLost(records.targets, kLostAis); };
    // The lost AIS sensor acknowledged: so are the alarms of its targets.
    hooks.ackAisTargetAlarms = [this, &records] {
        bool removed = false;
        for (shell::Arpa_typ& t : std::span(records.targets).first(shell::kTargetSlots - 1))
            if (t.slotInUse != -1 && (t.kind == 4 || t.kind == 5 || t.kind == 7)) removed |= cycles::AckTargetAlarm(t);
        if (removed) TargetsChanged();
    };
    // A target's own alert (key 3000 + slot) acknowledged: its alarm too.
    hooks.targetAlarmAcknowledged = [this, &records](int slot) {
        if (slot < 0 || slot >= shell::kTargetSlots) return;
        shell::Arpa_typ& t = records.targets[static_cast<std::size_t>(slot)];
        if (t.alarmState != 1) return;
        t.alarmState = 5;
        TargetsChanged();
    };
    hooks.criticalPointAcknowledged = [this] {
        if (MonitoredRoute* monitor = context_.services.routeMonitoring) monitor->CriticalPointAcknowledged();
    };
    // The back-up navigator call goes out with the composer's next pass.
    hooks.backupNavigatorChanged = [this] {
        OutputLines* lines = context_.services.outputLines;
        if (!manager_ || !lines) return;
        lines->SetBackupNavigatorAlarm(manager_->BackupNavigatorAlarm());
        manager_->LatchBackupNavigatorAlarm();
        sensors::output::TriggerComOut();
    };

    const auto& values = records.settingsFile;
    manager_ = std::make_unique<alerts::AlarmManager>(values.alerts.alarm_legacy_mode, std::move(hooks),
                                                      AlertSettingsFrom(records));
    manager_->program.sensorCountdownRunning = [timeouts = records.sensorTimeouts](int sensor) {
        return sensor >= 0 && static_cast<size_t>(sensor) < timeouts.size() && timeouts[sensor] > 0;
    };
    manager_->program.trackControlEnabled = [&records] { return !records.settingsFile.trackControl.trackControlOff; };
    manager_->program.steeringMode = [&records] { return records.ownShip.autopilotMode; };
    manager_->program.standbyMode = [this] { return context_.standby && context_.standby->On(); };
    manager_->stateChangeCallback = [this](int, int, int, int, const std::string&) {
        if (onStateChange) onStateChange();
    };
    manager_->SetOutputMode(records.settings.alarmComType);
    manager_->SetAreaAlertAsWarning(values.mainWindow.warning_special);
    manager_->SetHazardAlertAsWarning(values.mainWindow.warning_navhazards);

    if (host.sound) {
        sound_ = host.sound;
    } else {
        ownSound_ = platform::sound::CreateDefaultSoundSink();
        sound_ = ownSound_.get();
    }
    // The output volume the alarm volume is set on; the wave output starts
    // in the middle of its range, so the alarm volume alone sets the
    // loudness; the keyboard buzzer's level starts from the stored alarm
    // volume's step.
    platform::sound::MixerBackend& mixer = host.mixer ? *host.mixer : platform::sound::DefaultMixer();
    platform::sound::SetStartupWaveVolume(mixer);
    volume_ = std::make_unique<platform::sound::VolumeManager>(platform::sound::VolumeCallback{}, mixer);
    buzzerLevel_ = startup::AlarmVolumeStep(records.settings.alarmVolume);

    // The monitor's alert indication goes through the monitor thread.
    FillMonitorSettings(records, monitorSettings_);
    monitorPorts_ = std::make_unique<sensors::output::ComPortTableOutput>(context_.sensors.ports);
    monitor_ = std::make_unique<sensors::output::MonitorControl>(monitorSettings_, monitorState_, *monitorPorts_);
    if (threads_) {
        monitor_->SetThread(threads_->monitorThread());
        if (threads_->monitorThread()) threads_->monitorThread()->SetSoundSettings(SoundSettings());
    }

    manager_->AlarmPortQueue().wake = sensors::output::TriggerAlarmComOut;
    manager_->CommandQueue().wake = sensors::output::TriggerNP5000ComOut;
    manager_->VdrQueue().wake = sensors::output::TriggerVdrComOut;
    manager_->InsQueue().wake = sensors::output::TriggerInsComOut;
    if (threads_)
        threads_->SetAlertQueues(
            {&manager_->AlarmPortQueue(), &manager_->VdrQueue(), &manager_->InsQueue(), &manager_->CommandQueue()});

    sink_ = std::make_unique<alerts::TargetAlertSink>(*manager_);
    InstallHooks();
    {
        std::lock_guard<std::mutex> lock(runningAlertsLock);
        runningAlerts = this;
    }
    context_.alerts = this;
    context_.alarmManager = manager_.get();
}

void ProgramAlerts::SoundSettingsChanged() {
    if (threads_ && threads_->monitorThread()) threads_->monitorThread()->SetSoundSettings(SoundSettings());
}

sensors::output::MonitorSoundSettings ProgramAlerts::SoundSettings() const {
    const shell::SettingsRecord& b = context_.records.settings;
    sensors::output::MonitorSoundSettings s;
    s.soundPc = b.alarmSoundPc != 0;
    s.soundMonitor = b.alarmSoundMonitor != 0;
    s.soundKeyboard = b.alarmSoundKeyboard != 0;
    s.warningRepeat60s = context_.records.settingsFile.mainWindow.warning_repeat_60s;
    s.keyboardConnected = context_.sensors.panels.hasFunctionKeyboard();
    s.alarmVolumeStep = buzzerLevel_;
    return s;
}

void ProgramAlerts::AlarmVolumeChanged(int volume, int buzzer) {
    const shell::SettingsRecord& b = context_.records.settings;
    buzzerLevel_ = buzzer;
    if (b.alarmSoundPc) {
        if (volume_) volume_->SetVolume(volume);
        // The mariner hears the new volume.
        PlayTone(kVolumeBeepHz, kVolumeBeepMs);
    }
    if (b.alarmSoundKeyboard && context_.sensors.panels.hasFunctionKeyboard()) {
        alerts::AlarmManager::DisplayedAlert shown;
        const bool sounding = manager_ && manager_->GetDisplayedAlert(&shown) && shown.unacknowledgedAlarm;
        sensors::SendFunctionKeyboardText(mainwindow::shipsettings::BuzzerText(buzzer, sounding));
    }
    SoundSettingsChanged();
}

void ProgramAlerts::InstallHooks() {
    alerts::AlarmManager* m = manager_.get();
    sensors::InputHooks& h = context_.sensors.hooks;
    h.setSensorStatus = [m](int id, int present) {
        m->SetSensorStatus(id, present != 0);
        // AIS data seen once makes a later silence of the AIS input an alert.
        if (id == shell::kTimeoutAis && present) m->program.aisReceived = true;
    };
    h.getSensorStatus = [m](int id) { return m->GetSensorStatus(id); };
    h.raiseAlert = [m](int key, int code, const std::string& text) { m->RaiseAlert(key, code, text); };
    h.clearAlert = [m](int key, int code) { return m->ClearAlert(key, code) != 0; };
    h.silenceAll = [m] { m->SilenceAll(); };
    // The alert contact's acknowledge names no alert: it acknowledges the
    // most important one, as the acknowledge key does, never all of them.
    h.acknowledgeAlarms = [this, m] {
        AcknowledgeRequest request;
        request.showList = true;
        request.remote = true;
        AcknowledgeProgramAlarms(context_, m, request);
    };
    context_.sensors.targetRouter.alerts = sink_.get();
}

void ProgramAlerts::UninstallHooks() {
    sensors::InputHooks& h = context_.sensors.hooks;
    h.setSensorStatus = nullptr;
    h.getSensorStatus = nullptr;
    h.raiseAlert = nullptr;
    h.clearAlert = nullptr;
    h.silenceAll = nullptr;
    h.acknowledgeAlarms = nullptr;
    if (context_.sensors.targetRouter.alerts == sink_.get()) context_.sensors.targetRouter.alerts = nullptr;
}

void ProgramAlerts::Tick1s() {
    if (manager_) manager_->Tick();
}

void ProgramAlerts::Stop() {
    if (!manager_) return;
    if (context_.alerts == this) context_.alerts = nullptr;
    if (context_.alarmManager == manager_.get()) context_.alarmManager = nullptr;
    {
        std::lock_guard<std::mutex> lock(runningAlertsLock);
        if (runningAlerts == this) runningAlerts = nullptr;
    }
    UninstallHooks();
    // Threads still running must not keep the queues that go now; threads
    // already stopped have left the program-wide pointer.
    if (threads_ && sensors::output::programOutputThreads.load() == threads_) threads_->SetAlertQueues({});
    if (monitor_) monitor_->SetThread(nullptr);
    monitor_.reset();
    monitorPorts_.reset();
    sink_.reset();
    manager_.reset();
    {
        std::lock_guard<std::mutex> lock(soundLock_);
        if (sound_) sound_->Stop();
        sound_ = nullptr;
        soundCache_.clear();
    }
    ownSound_.reset();
    volume_.reset();
    host_ = {};
    threads_ = nullptr;
    outputStore_ = nullptr;
}

bool ProgramAlerts::PlayAlertSound(const char* file) {
    if (file == nullptr) return false;
    std::lock_guard<std::mutex> lock(soundLock_);
    if (!sound_) return false;
    auto it = soundCache_.find(file);
    if (it == soundCache_.end()) {
        platform::sound::WaveData wave;
        const std::string path = (host_.soundFolder / file).string();
        const platform::sound::WaveError e = platform::sound::ReadWaveFile(path, wave);
        if (e != platform::sound::WaveError::None) {
            soundProblem_ = path + ": " + platform::sound::WaveErrorText(e);
            // Alarms higher than warnings, both long enough to be noticed.
            const bool alarm = std::string(file).find("alarm") != std::string::npos;
            wave = AlertTone(alarm ? 880.0 : 660.0, alarm ? 700 : 400);
        }
        it = soundCache_.emplace(file, std::move(wave)).first;
    }
    return sound_->Play(it->second);
}

bool ProgramAlerts::PlayTone(double frequencyHz, int milliseconds) {
    const platform::sound::WaveData tone = AlertTone(frequencyHz, milliseconds);
    std::lock_guard<std::mutex> lock(soundLock_);
    return sound_ && sound_->Play(tone);
}

std::string ProgramAlerts::lastSoundProblem() const {
    std::lock_guard<std::mutex> lock(soundLock_);
    return soundProblem_;
}

sensors::output::MonitorSoundLinks ProgramAlerts::SoundLinks() {
    sensors::output::MonitorSoundLinks links;
    links.playSound = [](const char* file) {
        std::lock_guard<std::mutex> lock(runningAlertsLock);
        if (runningAlerts) runningAlerts->PlayAlertSound(file);
    };
    links.requestWarningRepeat = [] {
        std::lock_guard<std::mutex> lock(runningAlertsLock);
        if (runningAlerts && runningAlerts->manager_) runningAlerts->manager_->RequestWarningRepeat();
    };
    return links;
}

}  // namespace pelvo3
