#include "targets/target_connector.h"

namespace targets {

bool IsRadarTarget(const shell::Arpa_typ& t) { return t.slotInUse != -1 && t.kind <= 2; }
bool IsAisTarget(const shell::Arpa_typ& t) { return t.slotInUse != -1 && (t.kind == 4 || t.kind == 5); }

namespace {

int RadarOfKey(int32_t key) {
    if (key >= kRadarKeyBase[1] && key < kRadarKeyBase[1] + kRadarNumbers) return 1;
    return 0;
}

}  // namespace

int32_t TargetConnector::MapTargetNumber(int radar, int number) {
    if (radar < 0 || radar > 1 || number < 0 || number >= kRadarNumbers) return -1;
    return kRadarKeyBase[radar] + number;
}

void TargetConnector::SetTargetCode(int radar, int32_t key, int code) {
    if (radar < 0 || radar > 1) return;
    if (code == -2) {
        codes_[radar].erase(key);
        return;
    }
    if (code < 0 || code > 99) return;
    codes_[radar][key] = code;
}

int TargetConnector::TargetCode(int radar, int32_t key) const {
    if (radar < 0 || radar > 1) return -1;
    const auto it = codes_[radar].find(key);
    return it == codes_[radar].end() ? -1 : it->second;
}

int TargetConnector::Partner(int slot) const {
    const auto it = partner_.find(slot);
    return it == partner_.end() ? -1 : it->second;
}

void TargetConnector::Unlink(std::span<shell::Arpa_typ> table, int slot) {
    const int other = Partner(slot);
    partner_.erase(slot);
    const auto clear = [table](int s) {
        if (s < 0 || s >= static_cast<int>(table.size())) return;
        shell::Arpa_typ& t = table[static_cast<std::size_t>(s)];
        t.association = 0;
        t.assocFlags = 0;
    };
    clear(slot);
    if (other >= 0) {
        partner_.erase(other);
        clear(other);
    }
}

void TargetConnector::Link(std::span<shell::Arpa_typ> table, int radarSlot, int aisSlot) {
    partner_[radarSlot] = aisSlot;
    partner_[aisSlot] = radarSlot;
    // The association byte the drawing reads, and the mark that has the
    // ageing take the pair anew when either one's lost letter changes.
    for (int s : {radarSlot, aisSlot}) {
        table[static_cast<std::size_t>(s)].association = 1;
        table[static_cast<std::size_t>(s)].assocFlags = 1;
    }
}

void TargetConnector::UpdateTarget(std::span<shell::Arpa_typ> table, int slot) {
    if (slot < 0 || slot >= static_cast<int>(table.size())) return;
    Unlink(table, slot);
    const shell::Arpa_typ& t = table[static_cast<std::size_t>(slot)];
    // A lost or freed target has no partner.
    if (t.slotInUse == -1 || t.status == 'X') return;
    const uint32_t mmsi = t.ais.stat.mmsi;
    if (mmsi == 0) return;
    const bool radar = IsRadarTarget(t);
    if (!radar && !IsAisTarget(t)) return;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        if (i == slot) continue;
        const shell::Arpa_typ& o = table[static_cast<std::size_t>(i)];
        if (o.ais.stat.mmsi != mmsi || o.status == 'X') continue;
        if (radar ? !IsAisTarget(o) : !IsRadarTarget(o)) continue;
        Unlink(table, i);
        if (radar) Link(table, slot, i);
        else Link(table, i, slot);
        return;
    }
}

void TargetConnector::Refresh(std::span<shell::Arpa_typ> table) {
    for (int slot = 0; slot < static_cast<int>(table.size()); ++slot)
        if (table[static_cast<std::size_t>(slot)].slotInUse != -1) UpdateTarget(table, slot);
}

bool TargetConnector::IsTargetShown(std::span<const shell::Arpa_typ> table, int slot,
                                    const ConnectorSettings& settings) const {
    if (slot < 0 || slot >= static_cast<int>(table.size())) return false;
    const shell::Arpa_typ& t = table[static_cast<std::size_t>(slot)];
    if (t.slotInUse == -1) return false;
    if (!IsRadarTarget(t)) return true;
    if (!settings.radarShown[RadarOfKey(t.slotInUse)]) return false;
    // An associated pair shown as its AIS target hides the radar target.
    return !(t.association >= 1 && settings.showAssociatedAsAis && Partner(slot) >= 0);
}

}  // namespace targets
