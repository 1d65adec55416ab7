#include "overlay/target_layer.h"

#include <algorithm>
#include <cmath>

#include "shell/geometry/segment_geometry.h"

namespace overlay {

int TargetLayer::Occupied() const {
    const int slotCount = std::min<int>(kCountedTargetSlots, static_cast<int>(table_.size()));
    int count = 0;
    for (int i = 0; i < slotCount; ++i)
        if (table_[static_cast<std::size_t>(i)].slotInUse != -1) ++count;
    return count;
}

void TargetLayer::Capacity(int count) {
    auto edge = [&](int threshold, int code) {
        if (!alert) return;
        if (count >= threshold && lastTargetCount_ < threshold) alert(code, 1000 + code, true);
        if (count < threshold && lastTargetCount_ >= threshold) alert(code, 1000 + code, false);
    };
    edge(2000, 549);
    edge(1901, 548);
    lastTargetCount_ = count;
}

bool InTargetAlarm(const shell::Arpa_typ& t) { return (t.alarmState & 1) != 0; }

void TargetLayer::CountOnly() { Capacity(Occupied()); }

void TargetLayer::Draw(OverlayCanvas& c, const TargetView& v, const VectorSettings& vs, const TargetButtons& buttons,
                       bool noMotionData) {
    const int slotCount = std::min<int>(kCountedTargetSlots, static_cast<int>(table_.size()));
    int count = 0;
    for (int i = 0; i < slotCount; ++i) {
        shell::Arpa_typ& t = table_[static_cast<std::size_t>(i)];
        if (t.slotInUse == -1) continue;
        ++count;
        const bool tracked = t.kind >= 1 || (t.ais.heading < 4095 && t.acquisition == 'N');
        if (tracked && t.kind != 7 && t.speed < 1023 && t.course < 1023 && !(t.kind == 4 && t.acquisition == 'm')) {
            if (noMotionData) {
                t.cpa = t.tcpa = 1023;
            } else {
                float tcpa = 0, cpa = 0;
                if (shell::geometry::ComputeCpa(shell::ChartPoint{v.ownGeo.lon, v.ownGeo.lat}, v.ownCog, v.ownSog, shell::ChartPoint{t.lon, t.lat},
                               t.course, t.speed, &tcpa, &cpa)) {
                    t.tcpa = tcpa;
                    t.cpa = cpa;
                } else {
                    t.cpa = t.tcpa = 1023;
                }
            }
        }
        // A radar target is dangerous while its radar's TTD data carry a CPA
        // alarm: the marker byte with both "has TTD" and "CPA alarm" set.
        if (t.kind == 0 && (t.ttdFlags & 0x30) == 0x30) {
            t.displayFlag = 5;
            painter_.Draw(c, v, vs, i, true);
            continue;
        }
        if (t.displayFlag == 5) t.displayFlag = 0;
        if (t.displayFlag == 3) t.displayFlag = 2;
        const bool radar =
            t.kind < 4 && ((buttons.arpa1 && t.slotInUse < 3000) || (buttons.arpa2 && t.slotInUse >= 3000));
        const bool ais = (t.kind == 4 || t.kind == 7) && buttons.ais;
        if (radar || t.kind == 8) {
            painter_.Draw(c, v, vs, i, false);
        } else if (ais) {
            painter_.Draw(c, v, vs, i, InTargetAlarm(t));
        }
    }
    Capacity(count);
}

}  // namespace overlay
