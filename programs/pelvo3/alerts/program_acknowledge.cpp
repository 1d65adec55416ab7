#include "programs/pelvo3/alerts/program_acknowledge.h"

#include <QWidget>

#include "alerts/alarm_manager.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/ports/port_startup.h"
#include "shell/cycles/alarm_acknowledge.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

class ProgramAlertActions : public cycles::AlertActions {
public:
    ProgramAlertActions(ProgramContext& context, alerts::AlarmManager* manager, const AcknowledgeRequest& request)
        : context_(context), manager_(manager), request_(request) {}

    bool ManagerPresent() const override { return manager_ != nullptr; }
    int32_t ActiveAlarmsAndWarnings() const override {
        int alarms = 0, warnings = 0, cautions = 0;
        if (manager_) manager_->CountAlerts(&alarms, &warnings, &cautions);
        return alarms + warnings;
    }
    int32_t Unacknowledged() const override {
        int alarms = 0, warnings = 0, cautions = 0, unacknowledged = 0;
        if (manager_) manager_->CountAlerts(&alarms, &warnings, &cautions, &unacknowledged);
        return unacknowledged;
    }
    void AcknowledgeTop() override {
        if (manager_) manager_->AcknowledgeTopAlert();
    }
    void AcknowledgeNumber(int32_t number) override {
        if (manager_) manager_->AcknowledgeByNumber(number);
    }
    void SilenceNumber(int32_t number) override {
        if (manager_) manager_->SilenceByNumber(number);
    }
    bool AlertListVisible() const override {
        const QWidget* list = context_.windows ? context_.windows->Find(mainwindow::windowname::kAlertList) : nullptr;
        return list && list->isVisible();
    }
    void ShowAlertList() override {
        if (context_.windows) context_.windows->Show(mainwindow::windowname::kAlertList);
    }
    void HideAlertList() override {
        if (context_.windows) context_.windows->Hide(mainwindow::windowname::kAlertList);
    }
    bool AlertButtonDown() const override { return request_.alertButtonDown && request_.alertButtonDown(); }
    void PulseDtr() override { sensors::PulseAlarmPortDtr(true); }
    void TargetRemoved(const shell::Arpa_typ&) override {}

private:
    ProgramContext& context_;
    alerts::AlarmManager* manager_;
    const AcknowledgeRequest& request_;
};

}  // namespace

bool AcknowledgeProgramAlarms(ProgramContext& context, alerts::AlarmManager* manager,
                              const AcknowledgeRequest& request) {
    ProgramAlertActions actions(context, manager, request);
    bool settledHere = false;
    cycles::AcknowledgeState state{shell::SettingsBlock.remoteSilence != 0, request.alarmSounding,
                                   request.settled ? *request.settled : settledHere};
    return cycles::AcknowledgeAlarms(request.showList, request.remote, request.number, actions, state,
                                     request.leaveTargets
                                       ? std::span<shell::Arpa_typ>()
                                       : std::span<shell::Arpa_typ>(context.records.targets.data(), shell::kAgedTargetSlots));
}

}  // namespace pelvo3
