#include "alerts/target_alert_sink.h"

#include <string>

namespace alerts {

namespace {
char FirstLetter(std::string_view field) { return field.empty() ? '\0' : field.front(); }
}  // namespace

void TargetAlertSink::OnAlf(const targets::AlfFields& alf) {
    m.OnAlf(alf.sentences, alf.number, alf.sequence, std::string(alf.time), FirstLetter(alf.category),
            FirstLetter(alf.priority), FirstLetter(alf.state), std::string(alf.manufacturer), alf.alertId, alf.instance,
            alf.revision, alf.escalation, std::string(alf.text));
}

// The router hands the sentence as received; the manager reads its fields
// separated by blanks.
void TargetAlertSink::ParseAlc(std::string_view sentence) {
    std::string text(sentence);
    for (char& c : text)
        if (c == ',') c = ' ';
    m.ParseAlc(text);
}

void TargetAlertSink::OnArc(std::string_view time, std::string_view manufacturer, int alertId, int instance,
                            char command) {
    m.OnArc(std::string(time), std::string(manufacturer), alertId, instance, command);
}

void TargetAlertSink::OnAcn(std::string_view talker, std::string_view manufacturer, int alertId, int instance,
                            char command, char state) {
    m.OnAcn(std::string(talker), std::string(manufacturer), alertId, instance, command, state);
}

void TargetAlertSink::OnAck(int alertNumber) { m.OnAck(alertNumber); }
void TargetAlertSink::OnHbt(double period, char status, int sequence) { m.OnHbt(period, status, sequence); }
void TargetAlertSink::ClearAlert(int key, int code) { m.ClearAlert(key, code); }

}  // namespace alerts
