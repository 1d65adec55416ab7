#include "targets/target_display_filter.h"

#include <cstdlib>

namespace targets {

namespace {

constexpr int32_t kScreenLimit = 8000;
constexpr uint8_t kKindRadar = 0;
constexpr uint8_t kKindAis = 4;
constexpr uint8_t kKindOwnAis = 6;
constexpr uint8_t kKindAidToNavigation = 7;
constexpr uint8_t kKindStreamer = 8;
constexpr uint8_t kStatusClassB = 9;
constexpr uint8_t kStatusSarAircraft = 109;
// A radar target the radar reports with a CPA alarm is never hidden as sleeping.
constexpr uint8_t kNeverSleeping = 0x20;

bool EmergencyDevice(const shell::Arpa_typ& t) {
    const uint8_t status = t.ais.navStatus;
    return t.kind == kKindAis && (status == 14 || status == 15) && t.ais.mmsi >= 970000000u &&
           t.ais.mmsi <= 974999999u;
}

}  // namespace

bool IsTargetShown(std::span<const shell::Arpa_typ> table, int slot, bool ignoreHorizontal,
                   const DisplayFilterSettings& s, const TargetConnector& connector) {
    if (slot < 0 || slot >= static_cast<int>(table.size()) || slot > shell::kTargetSlots - 1) return false;
    const shell::Arpa_typ& t = table[static_cast<std::size_t>(slot)];
    if (t.slotInUse == -1) return false;
    if (!ignoreHorizontal && std::abs(t.screenX) > kScreenLimit) return false;
    if (std::abs(t.screenY) > kScreenLimit) return false;
    // A target in alarm is shown whatever filters the mariner chose.
    if ((t.alarmState & 1) != 0) return true;
    if (t.kind == kKindAidToNavigation && !s.showAidsToNavigation) return false;
    if (t.kind == kKindAis && t.ais.navStatus == kStatusSarAircraft && !s.showSarAircraft) return false;

    const bool ais = t.kind >= kKindAis && t.kind <= kKindOwnAis;
    const bool associatedRadar = t.kind == kKindRadar && connector.Partner(slot) >= 0;
    if (ais || associatedRadar) {
        if (EmergencyDevice(t) && !s.showSart) return false;
        const bool sleeping = t.active == 0 && (t.ttdFlags & kNeverSleeping) == 0;
        if (sleeping) {
            if (s.sleepingRange < kNoRangeLimit && t.range > s.sleepingRange) return false;
            if (s.hideSleepingClassB && t.ais.navStatus == kStatusClassB && s.classBRange < kNoRangeLimit &&
                t.range > s.classBRange)
                return false;
        }
    }
    if (t.kind == kKindStreamer && s.standardDisplay) return false;
    // Radar targets by their radar's button and their association; others shown.
    return connector.IsTargetShown(table, slot, s.connector);
}

}  // namespace targets
