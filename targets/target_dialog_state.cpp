#include "targets/target_dialog_state.h"

namespace targets {

void TargetDialogState::ShowTarget(std::span<const shell::Arpa_typ> table, const TargetConnector& connector,
                                   const ConnectorSettings& settings) {
    associatedTarget = -1;
    const int slot = selectedTarget;
    if (slot < 0 || slot >= static_cast<int>(table.size())) return;
    if (table[static_cast<std::size_t>(slot)].association >= 1 && connector.IsTargetShown(table, slot, settings))
        associatedTarget = slot;
}

void TargetDialogState::AddTextMessage(int slot, const std::string& header, const std::string& text) {
    messages_.push_back({slot, header, text});
    while (messages_.size() > kKeptTextMessages) messages_.pop_front();
    unread_ = true;
    if (slot >= 0) selectedTarget = slot;
    if (onShow) onShow(header + "  " + text);
}

void TargetDialogState::ShowAisAlarm(int number, const std::string& text) {
    aisAlarmNumber_ = number;
    aisAlarmText_ = text;
    if (onShow) onShow("AIS alarm " + std::to_string(number) + ": " + text);
}

}  // namespace targets
