#include "programs/pelvo3/display/program_brilliance.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

#include "alerts/alarm_manager.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "sensors/output/monitor_frame.h"
#include "programs/pelvo3/context/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/output/function_keyboard.h"
#include "sensors/ports/port.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// The slider's pointer: green while it shows the stored brightness, red
// while it stands for a step the stored brightness lies outside of.
void ColourPointer(QSlider* slider, bool green) {
    QPalette p = slider->palette();
    const QColor colour = green ? QColor(0, 160, 0) : QColor(200, 0, 0);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Button, colour);
        p.setColor(group, QPalette::Highlight, colour);
    }
    slider->setPalette(p);
}

}  // namespace

ProgramBrilliance::ProgramBrilliance(ProgramContext& context, mainwindow::MainWindow& window) : context_(context), window_(window) {
    context_.services.brilliance = this;
    sendMonitor = [this](int command, int brightness) {
        AlertSystem* alerts = context_.alerts;
        alerts::AlarmManager* manager = alerts ? alerts->manager() : nullptr;
        if (!manager || !manager->hooks.monitorCommand) return;
        alerts->monitorSettings().brilliance = static_cast<uint8_t>(std::clamp(brightness, 0, 255));
        manager->hooks.monitorCommand(command);
    };
    monitorPortOpen = [] {
        sensors::ComPort* port = sensors::ComPorts().Port(sensors::portSettings.monitorControlPort - 1);
        return port && port->IsOpen();
    };
    steps_.Join(context_.steps.shown, ShownOrder::kBrilliance, "brilliance", [this] { Start(); });
    steps_.Join(context_.steps.stop, StopOrder::kBrilliance, "brilliance", [this] { Stop(); });
    box_ = shell::NamedChild<QWidget*>(window, mainwindow::brilliancepanel::kPanel);
    if (!box_) return;
    controls_ = std::make_unique<mainwindow::QtControls>(*box_);
    panel_ = std::make_unique<mainwindow::brilliancepanel::BrilliancePanel>(*controls_);
}

ProgramBrilliance::~ProgramBrilliance() {
    Stop();
    if (context_.services.brilliance == this) context_.services.brilliance = nullptr;
}

void ProgramBrilliance::Start() {
    if (!panel_) return;
    Wire();
    {
        auto* slider = shell::NamedChild<QSlider*>(*box_, mainwindow::brilliancepanel::kSlider);
        const QSignalBlocker block(slider);
        panel_->Position(StoredBrightness());
        if (Console() && slider) Console()->brilliance = slider->value();
    }
    second_.Attach(context_.steps.cycleSecond, CycleSecondOrder::kBrilliance, "brilliance panel", [this] { SecondTick(); });
}

void ProgramBrilliance::Stop() { second_.Detach(); }

int ProgramBrilliance::StoredBrightness() const {
    const shell::SettingsRecord& b = context_.records.settings;
    return mainwindow::brilliancepanel::StoredBrightness(shell::colourScheme, b.monBackDay, b.monBackDusk, b.monBackNight);
}

void ProgramBrilliance::Wire() {
    if (wired_) return;
    wired_ = true;
    auto* slider = shell::NamedChild<QSlider*>(*box_, mainwindow::brilliancepanel::kSlider);
    // The program sets the slider with its signals blocked: a change is the mariner's.
    if (slider) connect(slider, &QSlider::valueChanged, this, [this] { SliderMoved(); });
    if (auto* cal = shell::NamedChild<QAbstractButton*>(*box_, "btnBrillCal"))
        connect(cal, &QAbstractButton::clicked, this, [this, slider] {
            {
                const QSignalBlocker block(slider);
                panel_->Calibrate(StoredBrightness());
            }
            if (slider) ColourPointer(slider, true);
            if (sendMonitor && shell::colourScheme <= 2)
                sendMonitor(mainwindow::displaycommands::MonitorCommandFor(shell::colourScheme), StoredBrightness());
        });
    // The palette lists: their drop-down opens the panel; a new palette
    // puts the slider on its stored brightness.
    for (const char* name : {"Daylight", "Daylight2"})
        if (auto* palette = shell::NamedChild<QComboBox*>(window_, name)) {
            palette->installEventFilter(this);
            connect(palette, &QComboBox::currentIndexChanged, this, [this, slider] {
                const QSignalBlocker block(slider);
                panel_->Position(StoredBrightness());
                if (slider) ColourPointer(slider, true);
                if (Console() && slider) Console()->brilliance = slider->value();
            });
        }
}

void ProgramBrilliance::SliderMoved() {
    auto* slider = shell::NamedChild<QSlider*>(*box_, mainwindow::brilliancepanel::kSlider);
    const mainwindow::displaycommands::SliderMove move = panel_->Moved(StoredBrightness());
    if (slider) ColourPointer(slider, move.green);
    if (Console()) Console()->brilliance = slider ? slider->value() : Console()->brilliance;
    if (sendMonitor) sendMonitor(mainwindow::brilliancepanel::kSliderBrightnessCommand, move.sliderBrightness);
}

void ProgramBrilliance::KnobOpened() {
    if (!panel_) return;
    panel_->Open();
    box_->raise();
}

// The knob moved the console's slider position and asks for the monitor
// command: the panel's slider takes the position and sends the level as a
// move of its own would.
void ProgramBrilliance::KnobCommand(int command) {
    if (!panel_) return;
    if (command != mainwindow::brilliancepanel::kSliderBrightnessCommand || !Console()) {
        if (sendMonitor) sendMonitor(command, StoredBrightness());
        return;
    }
    auto* slider = shell::NamedChild<QSlider*>(*box_, mainwindow::brilliancepanel::kSlider);
    if (!slider) return;
    {
        const QSignalBlocker block(slider);
        slider->setValue(std::clamp(Console()->brilliance, 0, 10));
    }
    SliderMoved();
}

void ProgramBrilliance::DropDown() {
    if (!panel_) return;
    if (panel_->DropDown(context_.records.settings.monScreentype, monitorPortOpen && monitorPortOpen()))
        box_->raise();
}

void ProgramBrilliance::SecondTick() {
    if (!panel_) return;
    panel_->Second();
    // The knob opens the panel again once it has hidden.
    if (Console()) Console()->brilliancePanelVisible = !box_->isHidden();
}

bool ProgramBrilliance::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) DropDown();
    return false;
}

sensors::output::ConsoleControls* ProgramBrilliance::Console() const {
    FunctionKeyboard* keyboard = context_.services.functionKeyboard;
    return console_ ? console_ : keyboard ? &keyboard->Controls() : nullptr;
}

}  // namespace pelvo3
