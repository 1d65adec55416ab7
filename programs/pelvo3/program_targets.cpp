#include "programs/pelvo3/program_targets.h"

#include <algorithm>

#include "chart/view/map_view.h"
#include "interaction/chart_picks.h"
#include "interaction/ui/target_dialog.h"
#include "programs/pelvo3/program_ais_list.h"
#include "programs/pelvo3/program_context.h"
#include "programs/pelvo3/program_user_objects.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_store.h"

ProgramTargets::ProgramTargets(ProgramContext& context) : context_(context) {}

ProgramTargets::~ProgramTargets() {
    Stop();
    window_.reset();
}

void ProgramTargets::Start(std::function<void(const std::string&)> onShow) {
    if (started_) return;
    started_ = true;
    dialog_.onShow = std::move(onShow);
    settings_.showAssociatedAsAis = context_.records.settingsFile.sensors.show_ass_tgt_as_ais;
    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    const std::span<Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    router.in.hooks.updateTarget = [this, table](int slot) { connector_.UpdateTarget(table, slot); };
    router.in.hooks.mapTargetNumber = [](int radar, int number) {
        return targets::TargetConnector::MapTargetNumber(radar, number);
    };
    router.in.hooks.setTargetCode = [this](int radar, int32_t key, int code) {
        connector_.SetTargetCode(radar, key, code);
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
        dialog_.ShowAisAlarm(number, shown);
        if (window_)
            window_->ShowAlarm(QStringLiteral("AIS ALARM - AIS ALARM - AIS ALARM"),
                               QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())));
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
    router.hooks.showAisAlarm = nullptr;
    router.in.hooks.geoToScreen = nullptr;
    dialog_.onShow = nullptr;
}

void ProgramTargets::ConnectMainWindow(QWidget& window) {
    if (window_) return;
    const std::span<Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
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
        if (slot < 0 || slot >= kTargetSlots - 1) return;
        table[static_cast<std::size_t>(slot)].slotInUse = -1;
        connector_.UpdateTarget(table, slot);  // a freed target has no partner
        if (dialog_.selectedTarget == slot) dialog_.selectedTarget = -1;
        dialog_.associatedTarget = -1;
    };
    hooks.changed = [this] {
        if (repaint) repaint();
    };
    // The AIS list: a chosen row is shown in the target dialog.
    aisList_ = std::make_unique<AisListWindow>(table, [this](int slot) {
        dialog_.selectedTarget = slot;
        if (window_) window_->ShowTarget();
        if (repaint) repaint();
    }, &window);
    hooks.showAisList = [this] { aisList_->Toggle(); };
    window_ = std::make_unique<interaction::ui::TargetDialog>(table, dialog_, std::move(hooks), &window);
}

bool ProgramTargets::DialogVisible() const { return window_ && window_->isVisible(); }

bool ProgramTargets::DialogCpa() const { return window_ && window_->CpaShown(); }

bool ProgramTargets::ClickAt(int x, int y, bool ais, bool arpa1, bool arpa2) {
    const std::span<const Arpa_typ> table(context_.records.targets.data(), context_.records.targets.size());
    settings_.radarShown[0] = arpa1;
    settings_.radarShown[1] = arpa2;
    const int slot = interaction::PickTargetAt(
        table, x, y, interaction::TargetButtonsDown{ais, arpa1, arpa2},
        [this, table](int s) { return connector_.IsTargetShown(table, s, settings_); }, dialog_.selectedTarget);
    if (slot < 0) return false;
    dialog_.selectedTarget = slot;
    dialog_.ShowTarget(table, connector_, settings_);
    if (window_) window_->ShowTarget();
    return true;
}

void ProgramTargets::ShowOwnShip() {
    Arpa_typ& own = context_.records.targets[targets::kOwnShipSelection];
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
    routemonitor::SocketUpkeepSet set;
    set.fifth = &radarLink_;
    set.fifthPort = context_.records.settingsFile.mainWindow.route_to_radar_port;
    set.fifthLocalAddress = routemonitor::kUdpListenAddress;
    routemonitor::KeepSocketsOpen(set);
}
