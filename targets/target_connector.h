#pragma once

// Radar-to-AIS target association: a radar target whose reported MMSI, or
// whose association code from the radar, matches an AIS target is linked to
// it; both carry the association byte. Which radar targets are shown follows
// the radar buttons and, for an associated pair, whether the pair is shown as
// its AIS target. Works on the program's target table; main thread only.

#include <cstdint>
#include <map>
#include <span>

#include "shell/target_types.h"

namespace targets {

// Radar target keys: radar 1 from 1000, radar 2 from 3000, 2000 numbers each.
constexpr int32_t kRadarKeyBase[2] = {1000, 3000};
constexpr int32_t kRadarNumbers = 2000;

struct ConnectorSettings {
    bool radarShown[2] = {true, true};  // the main window's radar 1 and radar 2 buttons
    bool showAssociatedAsAis = false;   // show_ass_tgt_as_ais: an associated pair is drawn as its AIS target
};

class TargetConnector {
public:
    // The internal key of a radar target number, or -1 for a number out of range.
    static int32_t MapTargetNumber(int radar, int number);
    // A two-digit association code for a radar target key; -2 removes it.
    void SetTargetCode(int radar, int32_t key, int code);
    int TargetCode(int radar, int32_t key) const;

    // Re-evaluates the association of one slot after its status or identity changed.
    void UpdateTarget(std::span<shell::Arpa_typ> table, int slot);
    // Every target in use re-evaluated in slot order (the minute's refresh
    // after the past tracks took their points).
    void Refresh(std::span<shell::Arpa_typ> table);
    // Whether the target in the slot is drawn.
    bool IsTargetShown(std::span<const shell::Arpa_typ> table, int slot, const ConnectorSettings& settings) const;

    // The slot of the partner of an associated target, -1 none.
    int Partner(int slot) const;

private:
    void Unlink(std::span<shell::Arpa_typ> table, int slot);
    void Link(std::span<shell::Arpa_typ> table, int radarSlot, int aisSlot);

    std::map<int32_t, int> codes_[2];  // key -> code
    std::map<int, int> partner_;       // slot -> slot, both ways
};

bool IsRadarTarget(const shell::Arpa_typ& t);
bool IsAisTarget(const shell::Arpa_typ& t);

}  // namespace targets
