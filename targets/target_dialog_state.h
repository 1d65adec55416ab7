#pragma once

// What the target dialog shows, as plain state: the selected target (2000
// the own ship, -1 none) and the associated one, the received AIS safety
// texts (types 12 and 14) with their headers, and the AIS alarm page. A
// received safety text is kept (the last 100) and shown, never dropped.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "targets/target_connector.h"

namespace targets {

constexpr int kOwnShipSelection = 2000;
constexpr std::size_t kKeptTextMessages = 100;

struct SafetyTextMessage {
    int slot = -1;  // the sender's target, or the spare slot used as a message display
    std::string header;
    std::string text;
};

class TargetDialogState {
public:
    int32_t selectedTarget = -1;
    int32_t associatedTarget = -1;

    // ShowTarget: the selected slot, and its partner when associated and shown.
    void ShowTarget(std::span<const shell::Arpa_typ> table, const TargetConnector& connector,
                    const ConnectorSettings& settings);

    // A received safety text: kept and shown on the message page.
    void AddTextMessage(int slot, const std::string& header, const std::string& text);
    const std::deque<SafetyTextMessage>& Messages() const { return messages_; }
    bool HasUnreadMessage() const { return unread_; }
    void MarkRead() { unread_ = false; }

    // The AIS alarm page.
    void ShowAisAlarm(int number, const std::string& text);
    int AisAlarmNumber() const { return aisAlarmNumber_; }
    const std::string& AisAlarmText() const { return aisAlarmText_; }

    // Called whenever something new is to be shown.
    std::function<void(const std::string& line)> onShow;

private:
    std::deque<SafetyTextMessage> messages_;
    bool unread_ = false;
    int aisAlarmNumber_ = -1;
    std::string aisAlarmText_;
};

}  // namespace targets
