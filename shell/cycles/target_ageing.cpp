#include "shell/cycles/target_ageing.h"

#include <cmath>

#include "platform/geodesy/geodesy.h"

namespace cycles {

namespace {

constexpr uint8_t kKindSimulated = 3;
constexpr uint8_t kKindAidToNavigation = 7;
constexpr uint8_t kLostSoon = 'L';
constexpr uint8_t kLost = 'X';
constexpr int64_t kDeadReckoningLimit = 172800;  // two days
constexpr float kNotAvailable = 1023.0f;
constexpr uint8_t kSpecialStatus = 99;

// Navigational statuses of a ship that is not under way: at anchor, moored,
// aground, and the status class B stations report.
bool Resting(const shell::Arpa_typ& target) {
    const uint8_t status = target.navStatus;
    if (status == kSpecialStatus) return true;
    return status == 1 || status == 5 || status == 6 || status == 9;
}

// The association mark the connector sets on both targets of a pair.
bool Linked(const shell::Arpa_typ& target) { return target.assocFlags != 0; }

void Remove(int slot, shell::Arpa_typ& target, const AgeingContext& context, AgeingResult& result) {
    target.slotInUse = -1;
    target.removal = 3;
    target.association = 0;
    ++result.removed;
    result.redraw = true;
    if (context.removed)
        context.removed(slot);
    else
        ++result.untold;
}

void DeadReckon(int slot, shell::Arpa_typ& target, const AgeingContext& context, AgeingResult& result) {
    const int64_t since = context.clockSeconds - target.lastReportTime;
    if (since > kDeadReckoningLimit) {
        Remove(slot, target, context, result);
        return;
    }
    if (target.speed >= kNotAvailable || target.course >= kNotAvailable) return;
    const float distance = static_cast<float>(since) * target.speed / 3600.0f;
    GeoPoint moved;
    DirPosComputation_f(GeoPoint{target.refLon, target.refLat}, &moved, static_cast<float>(deg2rad(target.course)),
                        distance);
    target.lon = moved.lon;
    target.lat = moved.lat;
    if (context.moved) context.moved(target);
}

}  // namespace

LostAges LostAgesOf(const shell::Arpa_typ& target) {
    if (target.kind == kKindAidToNavigation) return {4500, 5400};
    if (target.kind < 4) return {60, 90};
    if (!Resting(target) || target.speed > 3.0f) return {120, 180};
    return {420, 600};
}

AgeingResult AgeTargets(std::span<shell::Arpa_typ> targets, const AgeingContext& context) {
    AgeingResult result;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        shell::Arpa_typ& target = targets[i];
        const int slot = static_cast<int>(i);
        if (target.slotInUse == -1) continue;
        if (target.ageSeconds < 0) target.ageSeconds = 0;
        target.ageSeconds = context.replayPaused ? 0 : target.ageSeconds + 1;

        if (target.kind == kKindSimulated) {
            DeadReckon(slot, target, context, result);
            continue;
        }

        const uint8_t before = target.status;
        const LostAges ages = LostAgesOf(target);
        // The letter is only ever raised.
        if (target.ageSeconds > ages.lost && target.status != kLost) {
            target.status = kLost;
        } else if (target.ageSeconds > ages.lostSoon && target.status != kLost && target.status != kLostSoon) {
            target.status = kLostSoon;
        }
        const bool noRange = target.range <= 0.0f;
        const bool outOfRange = context.displayRange > 0.0f && target.range > context.displayRange;
        if (target.status == kLostSoon && (outOfRange || (noRange && target.association < 4))) target.status = kLost;

        if (target.status != before) {
            if (target.status == kLostSoon) ++result.markedLostSoon;
            if (target.status == kLost) ++result.markedLost;
            if (Linked(target)) {
                if (context.associationChanged)
                    context.associationChanged(slot);
                else
                    ++result.untold;
            }
        }
        if (target.status == kLost) {
            const bool offChart = context.onChart && !context.onChart(target);
            if (noRange || outOfRange || offChart) Remove(slot, target, context, result);
        } else if (target.status == kLostSoon) {
            if (target.association < 2)
                target.association += 2;
            else if (target.association == 3 || target.association == 4)
                target.association = 2;
        }
    }
    return result;
}

}  // namespace cycles
