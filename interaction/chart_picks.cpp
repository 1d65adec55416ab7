#include "interaction/chart_picks.h"

#include <algorithm>
#include <cstdlib>

namespace interaction {

namespace {

constexpr int kTargetPickReach = 12;  // less than, per axis
constexpr int kNavtexPickReach = 10;  // within, per axis
constexpr int kTargetPickSlots = 2000;
constexpr int kNavtexPickSlots = 300;
constexpr int32_t kSecondRadarPickKeys = 3000;

}  // namespace

bool TargetSelectable(const shell::Arpa_typ& t, const TargetButtonsDown& buttons) {
    if (t.kind >= 4 && t.kind <= 7) return buttons.ais;
    if (t.kind < 4) return t.slotInUse < kSecondRadarPickKeys ? buttons.arpa1 : buttons.arpa2;
    return t.kind == 8;
}

int PickTargetAt(std::span<const shell::Arpa_typ> table, int x, int y, const TargetButtonsDown& buttons,
                 const std::function<bool(int slot)>& isShown, int selected) {
    if (!isShown) return -1;
    bool selectedHit = false;
    const int count = std::min<int>(kTargetPickSlots, static_cast<int>(table.size()));
    for (int slot = 0; slot < count; ++slot) {
        const shell::Arpa_typ& t = table[static_cast<std::size_t>(slot)];
        if (t.slotInUse == -1) continue;
        if (std::abs(t.screenX - x) >= kTargetPickReach || std::abs(t.screenY - y) >= kTargetPickReach) continue;
        if (!isShown(slot)) continue;
        if (!TargetSelectable(t, buttons)) continue;
        if (slot != selected) return slot;
        selectedHit = true;
    }
    return selectedHit ? selected : -1;
}

int PickNavtexAt(std::span<const shell::navtexmsgtyp> store, int last, int x, int y, const ToScreenFn& toScreen) {
    const int count = std::min<int>(kNavtexPickSlots, static_cast<int>(store.size()));
    if (count == 0 || !toScreen) return -1;
    const int start = last >= 0 && last < count ? last : count - 1;
    const auto near = [&](int32_t lon, int32_t lat) {
        int sx = 0, sy = 0;
        return toScreen(lon, lat, &sx, &sy) && std::abs(sx - x) <= kNavtexPickReach &&
               std::abs(sy - y) <= kNavtexPickReach;
    };
    for (int step = 1; step <= count; ++step) {
        const int slot = (start + step) % count;
        const shell::navtexmsgtyp& m = store[static_cast<std::size_t>(slot)];
        if (m.position[1] == 0 || m.flag4 == 0) continue;
        if (m.positions.empty()) {
            if (near(m.position[0], m.position[1])) return slot;
            continue;
        }
        for (const shell::navtexmsgtyp::Point& p : m.positions)
            if (near(p.x, p.y)) return slot;
    }
    return -1;
}

}  // namespace interaction
