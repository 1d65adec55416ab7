#include "programs/pelvo3/display/program_magnification.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "chart/view/map_view.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_symbol_sets.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace dc = mainwindow::displaycommands;

bool ProgramMagnification::Int1() const { return context_.records.settings.presMode == kSymbolsInt1; }

// The "User" button where the window has one; otherwise the user display is
// on while the standard display is not.
bool ProgramMagnification::UserDisplay() const {
    mainwindow::Controls& controls = window_.WindowControls();
    if (controls.Has("UserBtn")) return controls.IsChecked("UserBtn");
    return !controls.IsChecked("StdBtn");
}

void ProgramMagnification::Show(int position) {
    if (auto* steps = shell::NamedChild<QSpinBox*>(window_, "udXfact")) {
        const QSignalBlocker quiet(steps);
        steps->setValue(position);
    }
    window_.WindowControls().SetText("edXfact", dc::MagnificationText(position));
}

void ProgramMagnification::Stepped(int position) {
    window_.WindowControls().SetText("edXfact", dc::MagnificationText(position));
    if (UserDisplay()) context_.records.settings.userRes = static_cast<uint8_t>(position);
    model_.Stepped(position, Int1());
}

void ProgramMagnification::Connect() {
    if (connected_) return;
    connected_ = true;
    if (auto* steps = shell::NamedChild<QSpinBox*>(window_, "udXfact"))
        QObject::connect(steps, &QSpinBox::valueChanged, steps, [this](int position) { Stepped(position); });
    // A switch of symbol set brings the magnification kept for the set; the
    // chart takes it with the countdown.
    for (const char* name : {"btnS52", "btnInt1"})
        if (auto* button = shell::NamedChild<QAbstractButton*>(window_, name))
            QObject::connect(button, &QAbstractButton::toggled, button, [this, int1 = name[3] == 'I'](bool down) {
                if (!down) return;
                Show(model_.Kept(int1));
                model_.Changed();
            });
}

void ProgramMagnification::Restore() { Show(model_.Restore(context_.records.settings.userRes, Int1())); }

bool ProgramMagnification::SecondTick() {
    const auto* steps = shell::NamedChild<QSpinBox*>(window_, "udXfact");
    const dc::SymbolMagnification::Tick tick = model_.Second(steps ? steps->value() : model_.Applied(), Int1());
    if (!tick.apply) return tick.ended;
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) {
        model_.NotApplied();
        return tick.ended;
    }
    if (context_.display) context_.display->ApplyChartDisplaySettings();
    // The monitor's symbol scale in percent; 100 % when the monitor file gave none.
    const double scale = context_.records.settings.symbolScale;
    const int32_t metric = dc::MagnificationMetric(*tick.apply, scale > 0 ? scale * 100.0 : 100.0);
    view->SetPaletteBrightness(metric, metric);
    return tick.ended;
}

}  // namespace pelvo3
