#include "programs/pelvo3/program_targets.h"

#include "chart/view/map_view.h"
#include "programs/pelvo3/program_context.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/settingsfile/settings_file_values.h"

ProgramTargets::ProgramTargets(ProgramContext& context) : context_(context) {}

ProgramTargets::~ProgramTargets() { Stop(); }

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
    };
    router.hooks.showAisAlarm = [this](int number, std::string_view text) {
        dialog_.ShowAisAlarm(number, std::string(text));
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

void ProgramTargets::Tick1s() {
    routemonitor::SocketUpkeepSet set;
    set.fifth = &radarLink_;
    set.fifthPort = context_.records.settingsFile.mainWindow.route_to_radar_port;
    set.fifthLocalAddress = routemonitor::kUdpListenAddress;
    routemonitor::KeepSocketsOpen(set);
}
