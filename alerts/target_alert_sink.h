#pragma once

// The target sentence router's road to the alert manager: received ALF,
// ALC, ARC, ACN, ACK and HBT sentences and its alert clears.

#include "alerts/alarm_manager.h"
#include "sensors/targets/target_sentence_router.h"

namespace alerts {

class TargetAlertSink : public targets::AlertSink {
public:
    explicit TargetAlertSink(AlarmManager& manager) : m(manager) {}

    void OnAlf(const targets::AlfFields& alf) override;
    void ParseAlc(std::string_view sentence) override;
    void OnArc(std::string_view time, std::string_view manufacturer, int alertId, int instance, char command) override;
    void OnAcn(std::string_view talker, std::string_view manufacturer, int alertId, int instance, char command,
               char state) override;
    void OnAck(int alertNumber) override;
    void OnHbt(double period, char status, int sequence) override;
    void ClearAlert(int key, int code) override;

private:
    AlarmManager& m;
};

}  // namespace alerts
