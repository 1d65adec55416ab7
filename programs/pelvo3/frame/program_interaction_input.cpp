// The chart area's mouse, wheel and keys, the keypads and the function keys,
// and the edges that hide and show with the pointer.
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/frame/program_interaction_host.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <charconv>
#include <signal.h>
#include <syslog.h>

#include "interaction/edge_auto_hide.h"
#include "interaction/virtual_keys.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "alerts/alarm_manager.h"
#include "platform/panels/panel_libraries.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "shell/globals.h"
#include "overlay/chart_notices.h"

namespace pelvo3 {

namespace {

// The virtual key of a Qt key event; 0 for keys the chart does not use.
int ChartVirtualKey(const QKeyEvent& e) {
    const int k = e.key();
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    if (keypad) {
        switch (k) {
            case Qt::Key_Asterisk: return interaction::vk::kMultiply;
            case Qt::Key_Plus: return interaction::vk::kAdd;
            case Qt::Key_Minus: return interaction::vk::kSubtract;
            case Qt::Key_Slash: return interaction::vk::kDivide;
            default: break;
        }
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return interaction::vk::kF1 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return interaction::vk::kReturn;
        case Qt::Key_Escape: return interaction::vk::kEscape;
        case Qt::Key_Space: return interaction::vk::kSpace;
        case Qt::Key_PageUp: return interaction::vk::kPrior;
        case Qt::Key_PageDown: return interaction::vk::kNext;
        case Qt::Key_Home: return interaction::vk::kHome;
        case Qt::Key_Left: return interaction::vk::kLeft;
        case Qt::Key_Up: return interaction::vk::kUp;
        case Qt::Key_Right: return interaction::vk::kRight;
        case Qt::Key_Down: return interaction::vk::kDown;
        case Qt::Key_Insert: return interaction::vk::kInsert;
        case Qt::Key_Delete: return interaction::vk::kDelete;
        case Qt::Key_Backspace: return interaction::vk::kBack;
        default: return 0;
    }
}

interaction::vk::Shift InteractionShift(Qt::KeyboardModifiers m) {
    return {static_cast<bool>(m & Qt::ShiftModifier), static_cast<bool>(m & Qt::ControlModifier),
            static_cast<bool>(m & Qt::AltModifier)};
}

}  // namespace

void ProgramInteraction::PollKeypads() {
    if (!functionKeys_) return;
    Sync();
    functionKeys_->Tick();
    const panels::PanelLibraries& panels = context_.sensors.panels;
    // A bounded number per pad and tick: a stuck pad cannot hold the main thread.
    constexpr int kMaxKeysPerTick = 16;
    for (int pad = 1; pad <= 2; ++pad) {
        if (!panels.hasKeypad(pad)) continue;
        for (int i = 0; i < kMaxKeysPerTick; ++i) {
            const auto status = static_cast<uint32_t>(panels.KeypadStatus(pad));
            if (!functionKeys_->HandleKeypadKey(pad, status,
                                                (status & 0x200) ? static_cast<uint32_t>(panels.KeypadKey(pad)) : 0))
                break;
        }
    }
    WriteBackMonitoring();
    PaceKeypadPoll();
}

// The 20 ms rate while a keypad is loaded or a key's timing runs; else a
// slow look for a keypad loaded later, and a function key brings the rate back.
void ProgramInteraction::PaceKeypadPoll() {
    const panels::PanelLibraries& panels = context_.sensors.panels;
    const bool busy = panels.hasKeypad(1) || panels.hasKeypad(2) || (functionKeys_ && functionKeys_->Timing());
    const int interval = busy ? kKeypadPollMs : kIdleKeypadPollMs;
    if (keypadPoll_.interval() != interval) keypadPoll_.setInterval(interval);
}

void ProgramInteraction::HandleFunctionKey(int code) {
    if (!functionKeys_) return;
    Sync();
    functionKeys_->HandleFunctionKey(code);
    PaceKeypadPoll();
    WriteBackMonitoring();
    if (window_) window_->Overlay().update();
}

void ProgramInteraction::AutoHideEdges(QPoint at) {
    mainwindow::Controls& controls = window_->WindowControls();
    const auto ticked = [&controls](const char* name) { return controls.Has(name) && controls.IsChecked(name); };
    interaction::EdgeLayout layout;
    layout.hideToolbar = ticked("ckHide");
    layout.hideSideToolbar = ticked("ckHide2");
    layout.hidePanel = ticked("ckHideX");
    if (!layout.hideToolbar && !layout.hideSideToolbar && !layout.hidePanel) return;
    QWidget* toolBar1 = shell::NamedChild<QWidget*>(*window_, "ToolBar1");
    QWidget* toolBar2 = shell::NamedChild<QWidget*>(*window_, "ToolBar2");
    QWidget* mainPanel = shell::NamedChild<QWidget*>(*window_, "MainPanel");
    QWidget* slavePanel = shell::NamedChild<QWidget*>(*window_, "SlavePanel");
    QWidget* logo = shell::NamedChild<QWidget*>(*window_, "pnLogo");
    layout.sideToolbarLayout = !toolBar1 && toolBar2;
    // Their far edges in the window (a menu bar may stand above the top one).
    layout.toolBar1Height = toolBar1 ? toolBar1->geometry().bottom() + 1 : 0;
    layout.toolBar1Shown = toolBar1 && toolBar1->isVisible();
    layout.toolBar2Width = toolBar2 ? toolBar2->geometry().right() + 1 : 0;
    layout.toolBar2Shown = toolBar2 && toolBar2->isVisible();
    layout.mainPanelShown = mainPanel && mainPanel->isVisible();
    // An alert not yet acknowledged is being indicated: the side panel stays.
    if (const alerts::AlarmManager* alerts = context_.alerts ? context_.alerts->manager() : nullptr) {
        int32_t key = 0, code = 0;
        layout.alarmIndicated = alerts->GetTopUnacknowledged(&key, &code);
    }
    layout.trackControlEngaged = host_->AutopilotTrackMode();
    layout.screenWidth = window_->width();
    layout.screenHeight = window_->height();
    // Without the stand-in panel the side panel never hides.
    if (!mainPanel || !slavePanel) layout.hidePanel = false;
    const interaction::EdgeChanges changes = interaction::EdgeAutoHide(layout, at.x(), at.y());
    if (!changes.Any()) return;
    const auto apply = [](QWidget* widget, const std::optional<bool>& shown) {
        if (widget && shown) widget->setVisible(*shown);
    };
    apply(toolBar1, changes.toolBar1);
    apply(toolBar2, changes.toolBar2);
    apply(logo, changes.logo);
    apply(mainPanel, changes.mainPanel);
    apply(slavePanel, changes.slavePanel);
    if (changes.slavePanelToTop && slavePanel) slavePanel->move(slavePanel->x(), layout.toolBar1Height);
}

void ProgramInteraction::ForwardedKey(const QKeyEvent& key) {
    const int virtualKey = ChartVirtualKey(key);
    if (!keys_ || virtualKey == 0) return;
    Sync();
    keys_->KeyDown(false, virtualKey, InteractionShift(key.modifiers()));
    WriteBackMonitoring();
    if (window_) window_->Overlay().update();
}

bool ProgramInteraction::MainWindowKey(const QKeyEvent& key) {
    const int virtualKey = ChartVirtualKey(key);
    if (!keys_ || !window_ || virtualKey == 0) return false;
    Sync();
    const bool used = keys_->KeyDown(true, virtualKey, InteractionShift(key.modifiers()));
    WriteBackMonitoring();
    window_->Overlay().update();
    return used;
}

bool ProgramInteraction::eventFilter(QObject* watched, QEvent* event) {
    if (window_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched->objectName() == QLatin1String("AutoBtn") || watched->objectName() == QLatin1String("AutoBtn2"))) {
        SwitchAutoPicture();
        return true;
    }
    if (!window_ || watched != &window_->ChartArea()) return QObject::eventFilter(watched, event);
    Sync();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {  // the second press of a quick pair is a press too
            const auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            // The chart click owns every press; it offers the other tools
            // their turn in its chain.
            const interaction::MouseButton button = e->button() == Qt::RightButton ? interaction::MouseButton::kRight
                                                    : e->button() == Qt::MiddleButton
                                                        ? interaction::MouseButton::kMiddle
                                                        : interaction::MouseButton::kLeft;
            mouse_->MouseDown(button, p.x(), p.y());
            WriteBackMonitoring();
            RefreshWaypointList();
            window_->Overlay().update();
            return true;
        }
        case QEvent::MouseButtonRelease: mouse_->MouseUp(); return true;
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            mouse_->MouseMove(p.x(), p.y());
            AutoHideEdges(window_->ChartArea().mapTo(window_, p));
            return false;  // the overlay's pointers follow the mouse too
        }
        case QEvent::Wheel: {
            const auto* e = static_cast<QWheelEvent*>(event);
            keys_->Wheel(e->angleDelta().y(), InteractionShift(e->modifiers()));
            return true;
        }
        case QEvent::KeyPress: return MainWindowKey(*static_cast<QKeyEvent*>(event));
        default: return QObject::eventFilter(watched, event);
    }
}

}  // namespace pelvo3
