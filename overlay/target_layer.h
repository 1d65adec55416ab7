#pragma once

// The targets layer of the overlay: which occupied slots of the target table
// are drawn (and which selected), their CPA and TCPA just before drawing,
// and the alerts of a filling target table (548 from 1901 targets, 549 at
// 2000). The count and its alerts go on while the own position is invalid
// and nothing is drawn: a full table must be reported whatever the
// position sensor does.

#include <functional>
#include <span>

#include "overlay/target_painter.h"

namespace overlay {

constexpr int kCountedTargetSlots = 2000;

struct TargetButtons {
    bool arpa1 = true, arpa2 = true, ais = true;
};

// An AIS target is drawn in alarm colours only while it is in a target alarm
// (1 or 3 unacknowledged, 5 acknowledged). Being stored is no danger: a
// moored or receding target keeps its own colour.
bool InTargetAlarm(const shell::Arpa_typ& t);

class TargetLayer {
public:
    TargetLayer(std::span<shell::Arpa_typ> table, TargetPainter& painter) : table_(table), painter_(painter) {}

    // Raise (true) or clear an alert: code 548 or 549, instance 1548 or 1549.
    std::function<void(int code, int instance, bool raise)> alert;

    // The layer: CPA, selection and drawing of every occupied slot.
    // noMotionData: no fresh own-ship motion input (CPA and TCPA not available).
    void Draw(OverlayCanvas& c, const TargetView& v, const VectorSettings& vs, const TargetButtons& buttons,
              bool noMotionData);
    // While the own position is invalid: only the count and its alerts.
    void CountOnly();

    int LastTargetCount() const { return lastTargetCount_; }

private:
    int Occupied() const;
    void Capacity(int count);
    std::span<shell::Arpa_typ> table_;
    TargetPainter& painter_;
    int lastTargetCount_ = 0;
};

}  // namespace overlay
