#include "programs/pelvo3/targets/program_target_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QToolBar>

#include <utility>

#include "interaction/ui/target_dialog.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "alerts/alarm_manager.h"

namespace pelvo3 {

namespace {

constexpr int kAisKind = 4;
constexpr int32_t kRadar2FirstId = 3000;  // radar 2's targets are keyed from 3000
constexpr int kVesselWatchSlots = 500;

// The target the dialog shows, when it shows one of the table.
const shell::Arpa_typ* DialogTarget(ProgramContext& context) {
    if (!context.targets || !context.targets->DialogVisible()) return nullptr;
    const int slot = context.targets->dialog().selectedTarget;
    if (slot < 0 || slot >= static_cast<int>(context.records.targets.size())) return nullptr;
    return &context.records.targets[static_cast<std::size_t>(slot)];
}

void HideDialog(ProgramContext& context) {
    if (context.targets && context.targets->Dialog()) context.targets->Dialog()->hide();
}

// The repaint hook is the targets part's own: only it enters itself there.
void Repaint(ProgramContext& context) {
    auto* targets = dynamic_cast<ProgramTargets*>(context.targets);
    if (targets && targets->repaint) targets->repaint();
}

// Every change goes into the settings block at once, so the block saved
// next holds the buttons as shown.
void Keep(ProgramContext& context, uint8_t shell::SettingsRecord::*field, bool down) {
    shell::SettingsRecord& block = context.records.settings;
    block.*field = down ? 1 : 0;
    block.targetButtonsKept = 1;
}

void AisCommand(ProgramContext& context, mainwindow::Controls& controls) {
    const bool down = !controls.Has("AisBtn") || controls.IsChecked("AisBtn");
    Keep(context, &shell::SettingsRecord::aisBtnDown, down);
    if (const shell::Arpa_typ* t = DialogTarget(context); t && t->kind == kAisKind && !down) HideDialog(context);
    // The vessel watch raises its alerts only while AIS targets are shown;
    // switched off, the ones it raised go.
    context.sensors.targetRouter.in.settings.aisButtonDown = down;
    const auto code = mainwindow::panelbuttons::VesselWatchAlertCode(context.records.settingsFile.targets.ais_vessel_watch);
    if (!down && code && context.alerts && context.alerts->manager())
        for (int slot = 0; slot < kVesselWatchSlots; ++slot) context.alerts->manager()->ClearAlert(slot + 1000, *code);
    Repaint(context);
}

void ArpaCommand(ProgramContext& context, mainwindow::Controls& controls, bool radar1) {
    const char* name = radar1 ? "Arpa1Btn" : "Arpa2Btn";
    const bool down = !controls.Has(name) || controls.IsChecked(name);
    Keep(context, radar1 ? &shell::SettingsRecord::arpa1BtnDown : &shell::SettingsRecord::arpa2BtnDown, down);
    if (const shell::Arpa_typ* t = DialogTarget(context); t && !down && t->kind < kAisKind) {
        const bool ofRadar1 = t->slotInUse < kRadar2FirstId;
        if (ofRadar1 == radar1) HideDialog(context);
    }
    Repaint(context);
}

void Arpa1Command(ProgramContext& context, mainwindow::Controls& controls) { ArpaCommand(context, controls, true); }
void Arpa2Command(ProgramContext& context, mainwindow::Controls& controls) { ArpaCommand(context, controls, false); }

// The right button on an ARPA button or its twin makes its radar active.
// Watched on the application: the frame gives the side bar its twins later.
class ArpaRightClick : public QObject {
public:
    explicit ArpaRightClick(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
        const QString name = watched->objectName();
        const bool radar1 = name == QLatin1String("Arpa1Btn") || name == QLatin1String("Arpa1Btn2");
        if (!radar1 && name != QLatin1String("Arpa2Btn") && name != QLatin1String("Arpa2Btn2")) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !window_.isAncestorOf(widget)) return false;
        shell::radar1Selected = radar1;
        ShowActiveRadar(window_, radar1);
        return true;
    }

private:
    QWidget& window_;
};

}  // namespace

void TargetButtonCommand(ProgramContext& context, mainwindow::Controls& controls, const std::string& name) {
    if (name == "AisExecute") AisCommand(context, controls);
    if (name == "Arpa1Execute") Arpa1Command(context, controls);
    if (name == "Arpa2Execute") Arpa2Command(context, controls);
}

void BuildTargetButtons(mainwindow::MainWindow& window) {
    auto* bar = shell::NamedChild<QToolBar*>(window, "ToolBar1");
    if (!bar || shell::OptionalNamedChild<QAbstractButton*>(window, "AisBtn")) return;  // built already
    mainwindow::CommandRegistry& commands = window.Commands();
    commands.Register("AisExecute", AisCommand);
    commands.Register("Arpa1Execute", Arpa1Command);
    commands.Register("Arpa2Execute", Arpa2Command);
    // Beside the palette list, before the bar's own "Hide" switch.
    mainwindow::AddToolBarButtons(window, kTargetButtons, true);
    qApp->installEventFilter(new ArpaRightClick(window));
    ShowActiveRadar(window, shell::radar1Selected);
}

void ShowActiveRadar(QWidget& window, bool radar1) {
    const std::pair<const char*, bool> buttons[] = {
        {"Arpa1Btn", radar1}, {"Arpa1Btn2", radar1}, {"Arpa2Btn", !radar1}, {"Arpa2Btn2", !radar1}};
    for (const auto& [name, selected] : buttons) {
        // The side bar's twins are made once the start has added every
        // button, with the originals' picture and font: before, not there.
        const bool twin = std::string_view(name).ends_with('2');
        auto* button = twin ? shell::OptionalNamedChild<QAbstractButton*>(window, QLatin1String(name))
                            : shell::NamedChild<QAbstractButton*>(window, QLatin1String(name));
        if (!button) continue;
        button->setProperty(kArpaPicture, selected ? kArpaSelectedPicture : kArpaPlainPicture);
        // Seen on the button: the active radar's pair is in bold.
        QFont font = button->font();
        font.setBold(selected);
        button->setFont(font);
    }
}

TargetButtonStates StoredTargetButtons(const shell::SettingsRecord& block) {
    return {block.aisBtnDown != 0, block.arpa1BtnDown != 0, block.arpa2BtnDown != 0};
}

void StoreTargetButtons(shell::SettingsRecord& block, const TargetButtonStates& states) {
    block.aisBtnDown = states.ais ? 1 : 0;
    block.arpa1BtnDown = states.arpa1 ? 1 : 0;
    block.arpa2BtnDown = states.arpa2 ? 1 : 0;
    block.targetButtonsKept = 1;
}

bool TakeOverTargetButtons(shell::SettingsRecord& block) {
    if (block.targetButtonsKept == 1) return false;
    StoreTargetButtons(block, TargetButtonStates{});
    return true;
}

bool TakeOverObjectButtons(shell::SettingsRecord& block) {
    if (block.objectButtonsKept == 1) return false;
    block.trackBtnDown = 1;
    block.symbBtnDown = 1;
    block.objectButtonsKept = 1;
    return true;
}

void RestoreObjectButtons(mainwindow::Controls& controls, const shell::SettingsRecord& block) {
    const std::pair<const char*, bool> wanted[] = {{"TrackBtn", block.trackBtnDown != 0},
                                                   {"SymbolBtn", block.symbBtnDown != 0}};
    for (const auto& [name, down] : wanted) {
        if (!controls.Has(name)) continue;
        controls.SetChecked(name, down);
        // The side bar's twin once the frame made it; it follows the button from then on.
        if (const std::string twin = std::string(name) + "2"; controls.Has(twin)) controls.SetChecked(twin, down);
    }
}

void RestoreTargetButtons(mainwindow::MainWindow& window, const shell::SettingsRecord& block) {
    const TargetButtonStates stored = StoredTargetButtons(block);
    const std::pair<const mainwindow::ToolButton&, bool> wanted[] = {
        {kTargetButtons[0], stored.ais}, {kTargetButtons[1], stored.arpa1}, {kTargetButtons[2], stored.arpa2}};
    mainwindow::Controls& controls = window.WindowControls();
    for (const auto& [button, down] : wanted) {
        if (!controls.Has(button.name)) continue;
        const bool changed = controls.IsChecked(button.name) != down;
        controls.SetChecked(button.name, down);
        if (const std::string twin = std::string(button.name) + "2"; controls.Has(twin)) controls.SetChecked(twin, down);
        if (changed) window.RunCommand(button.command);
    }
    ShowActiveRadar(window, shell::radar1Selected);
}

}  // namespace pelvo3
