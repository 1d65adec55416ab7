#include "programs/pelvo3/targets/program_targets.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QObject>
#include <QStatusBar>

#include <algorithm>

#include "chart/view/map_view.h"
#include "interaction/chart_picks.h"
#include "interaction/ui/target_dialog.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/targets/program_ais_list.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/context/program_target_filter.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

// The beep of an alarm from the AIS station.
constexpr double kAisAlarmBeepHz = 880;
constexpr int kAisAlarmBeepMs = 50;

// A right click on the AIS button, or its twin on the other tool bar, shows
// or hides the AIS list; the left click stays the button's own. Watched on
// the application, as the tool bars make their buttons after the targets start.
class AisButtonRightClick : public QObject {
public:
    AisButtonRightClick(QWidget& window, std::function<void()> toggle) : window_(window), toggle_(std::move(toggle)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
        const QString name = watched->objectName();
        if (name != QLatin1String("AisBtn") && name != QLatin1String("AisBtn2")) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !window_.isAncestorOf(widget)) return false;
        toggle_();
        return true;
    }

private:
    QWidget& window_;
    std::function<void()> toggle_;
};

}  // namespace

ProgramTargets::ProgramTargets(ProgramContext& context) : context_(context) {
    context_.targets = this;
    repaint = [this] {
        if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
    };
    const targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    ReportHooks("TargetHooks", router.in.hooks);
    ReportHooks("SensorSources", router.sources);
    ReportHooks("RouterHooks", router.hooks);
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kTargets, "targets", [this] {
        Start([this](const std::string& text) {
            if (mainwindow::MainWindow* window = context_.mainWindow)
                window->statusBar()->showMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        });
    });
    steps_.Join(steps.start, StartOrder::kTargetWindows, "target windows", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.second, SecondOrder::kTargets, "targets", [this] { Tick1s(); });
    steps_.Join(steps.stop, StopOrder::kTargets, "targets", [this] { Stop(); });
}

ProgramTargets::~ProgramTargets() {
    Stop();
    aisButtonWatch_.reset();
    window_.reset();
    if (context_.targets == this) context_.targets = nullptr;
}

void ProgramTargets::Start(std::function<void(const std::string&)> onShow) {
    if (started_) return;
    started_ = true;
    dialog_.onShow = std::move(onShow);
    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    const std::span<shell::Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    router.in.hooks.updateTarget = [this, table](int slot) { connector_.UpdateTarget(table, slot); };
    router.in.hooks.mapTargetNumber = [](int radar, int number) {
        return targets::TargetConnector::MapTargetNumber(radar, number);
    };
    router.in.hooks.setTargetCode = [this](int radar, int32_t key, int code) {
        connector_.SetTargetCode(radar, key, code);
    };
    // A report of the target the dialog shows refreshes it at once.
    router.in.hooks.dialogShows = [this](int slot) {
        return window_ && window_->isVisible() && (dialog_.selectedTarget == slot || dialog_.associatedTarget == slot);
    };
    router.in.hooks.dialogUpdate = [this] {
        if (window_) window_->Update();
    };
    router.in.hooks.showTextMessage = [this](int slot, const char* header, const char* text) {
        dialog_.AddTextMessage(slot, header ? header : "", text ? text : "");
        // The message page of the target dialog, its sender selected.
        if (window_) {
            window_->ShowTarget();
            window_->ShowMessages(true);
        }
    };
    router.hooks.showAisAlarm = [this](int number, std::string_view text) {
        // The station sends blanks as "_".
        std::string shown(text);
        std::replace(shown.begin(), shown.end(), '_', ' ');
        // A short beep through the alert sound as the page opens.
        if (context_.alerts) context_.alerts->PlayTone(kAisAlarmBeepHz, kAisAlarmBeepMs);
        dialog_.ShowAisAlarm(number, shown);
        if (window_)
            window_->ShowAlarm(QStringLiteral("AIS ALARM - AIS ALARM - AIS ALARM"),
                               QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())));
    };
    // The cursor range of a radar whose targets button is up reads 0.
    router.hooks.radarTargetsShown = [this](int radar) {
        const shell::SettingsRecord& block = context_.records.settings;
        return (radar == 0 ? block.arpa1BtnDown : block.arpa2BtnDown) != 0;
    };
    // An AIS message the station could not deliver. The box does not wait
    // for its answer: the input and the cycles go on behind it.
    router.hooks.aisMessageFailed = [this](int mmsi) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Send AIS message"),
                                    QStringLiteral("to MMSI %1 unsuccessful").arg(mmsi), QMessageBox::Ok, window_.get());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->setObjectName(QStringLiteral("AisMessageFailed"));
        box->open();
    };
    // A stored target's screen point moves with it at once, not only when the
    // chart is next drawn (its symbol would lag behind its vector).
    router.in.hooks.geoToScreen = [this](int32_t lon, int32_t lat, int32_t& x, int32_t& y) {
        return context_.mainView && context_.mainView->GeoToScreen(lat, lon, &x, &y) == 0;
    };
}

void ProgramTargets::Stop() {
    if (!started_) return;
    started_ = false;
    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    router.in.hooks.updateTarget = nullptr;
    router.in.hooks.mapTargetNumber = nullptr;
    router.in.hooks.setTargetCode = nullptr;
    router.in.hooks.showTextMessage = nullptr;
    router.in.hooks.dialogShows = nullptr;
    router.in.hooks.dialogUpdate = nullptr;
    router.hooks.showAisAlarm = nullptr;
    router.hooks.radarTargetsShown = nullptr;
    router.hooks.aisMessageFailed = nullptr;
    router.in.hooks.geoToScreen = nullptr;
    dialog_.onShow = nullptr;
}

void ProgramTargets::ConnectMainWindow(QWidget& window) {
    if (window_) return;
    const std::span<shell::Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    interaction::ui::TargetDialog::Hooks hooks;
    hooks.showOwnShip = [this] { ShowOwnShip(); };
    hooks.saveTrack = [this, table](int slot) {
        userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
        if (!store || slot < 0 || slot >= static_cast<int>(table.size())) return false;
        store->SaveArpaTrack(table[static_cast<std::size_t>(slot)]);
        return true;
    };
    // The target leaves the table until its next report; its association goes with it.
    hooks.removeTarget = [this, table](int slot) {
        if (slot < 0 || slot >= shell::kTargetSlots - 1) return;
        table[static_cast<std::size_t>(slot)].slotInUse = -1;
        connector_.UpdateTarget(table, slot);  // a freed target has no partner
        if (dialog_.selectedTarget == slot) dialog_.selectedTarget = -1;
        dialog_.associatedTarget = -1;
    };
    hooks.changed = [this] {
        if (repaint) repaint();
    };
    // The AIS list: a chosen row is shown in the target dialog.
    // The AIS list, registered under its name (the registry owns it once made).
    const auto makeAisList = [this, table, &window]() -> std::unique_ptr<AisListWindow> {
        auto list = std::make_unique<AisListWindow>(table, [this](int slot) {
            dialog_.selectedTarget = slot;
            if (window_) window_->ShowTarget();
            if (repaint) repaint();
        }, &window);
        list->setObjectName(mainwindow::windowname::kAisList);
        list->setWindowFlag(Qt::Window);
        return list;
    };
    if (context_.windows)
        context_.windows->Register(mainwindow::windowname::kAisList, makeAisList);
    else
        ownAisList_ = makeAisList();
    hooks.showAisList = [this] { ToggleAisList(); };
    window_ = std::make_unique<interaction::ui::TargetDialog>(table, dialog_, std::move(hooks), &window);
    aisButtonWatch_ = std::make_unique<AisButtonRightClick>(window, [this] { ToggleAisList(); });
    qApp->installEventFilter(aisButtonWatch_.get());
}

bool ProgramTargets::DialogVisible() const { return window_ && window_->isVisible(); }

bool ProgramTargets::DialogCpa() const { return window_ && window_->CpaShown(); }

bool ProgramTargets::ClickAt(int x, int y, bool ais, bool arpa1, bool arpa2) {
    const std::span<const shell::Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    settings_.radarShown[0] = arpa1;
    settings_.radarShown[1] = arpa2;
    // As the Targets page has it now.
    settings_.showAssociatedAsAis = context_.records.settingsFile.sensors.show_ass_tgt_as_ais;
    const int slot = interaction::PickTargetAt(
        table, x, y, interaction::TargetButtonsDown{ais, arpa1, arpa2},
        [this, arpa1, arpa2](int s) { return TargetShown(context_, s, false, {arpa1, arpa2}); }, dialog_.selectedTarget);
    if (slot < 0) return false;
    dialog_.selectedTarget = slot;
    dialog_.ShowTarget(table, connector_, settings_);
    if (window_) window_->ShowTarget();
    return true;
}

void ProgramTargets::AssociationChanged(int slot) {
    const std::span<shell::Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    connector_.UpdateTarget(table, slot);
}

void ProgramTargets::RefreshAssociations() {
    connector_.Refresh(context_.records.targets.first(shell::kAgedTargetSlots));
}

void ProgramTargets::TargetRemoved(int slot) {
    const std::span<shell::Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    connector_.UpdateTarget(table, slot);  // a freed target has no partner
    if (dialog_.associatedTarget == slot) dialog_.associatedTarget = -1;
    if (dialog_.selectedTarget != slot) return;
    dialog_.selectedTarget = -1;
    if (window_) window_->hide();
}

void ProgramTargets::ShowOwnShip() {
    shell::Arpa_typ& own = context_.records.targets[targets::kOwnShipSelection];
    const sensors::OwnShipState& ship = context_.records.ownShip;
    own.kind = 6;
    own.lon = ship.ownPosition.lon;
    own.lat = ship.ownPosition.lat;
    own.course = ship.cog;
    own.speed = ship.sog;
    dialog_.selectedTarget = targets::kOwnShipSelection;
    dialog_.associatedTarget = -1;
    if (window_) window_->ShowTarget();
}

void ProgramTargets::Tick1s() {
    if (window_) window_->Update();
    // In replay a second carries a recorded minute: the list keeps up with
    // the target dialog instead of lagging ten minutes behind it.
    if (AisListWindow* list = AisList(); context_.records.inputFlags.replayMode && list && list->isVisible())
        list->Refresh();
    routemonitor::SocketUpkeepSet set;
    set.fifth = &radarLink_;
    set.fifthPort = context_.records.settingsFile.mainWindow.route_to_radar_port;
    set.fifthLocalAddress = routemonitor::kUdpListenAddress;
    routemonitor::KeepSocketsOpen(set);
}

AisListWindow* ProgramTargets::AisList() {
    if (ownAisList_) return ownAisList_.get();
    return context_.windows ? context_.windows->Find<AisListWindow>(mainwindow::windowname::kAisList) : nullptr;
}

void ProgramTargets::ToggleAisList() {
    AisListWindow* list = ownAisList_ ? ownAisList_.get()
                          : context_.windows ? context_.windows->Get<AisListWindow>(mainwindow::windowname::kAisList)
                                             : nullptr;
    if (list) list->Toggle();
}

void ProgramTargets::TenSecondTick() {
    if (AisListWindow* list = AisList(); list && list->isVisible()) list->Refresh();
}

}  // namespace pelvo3
