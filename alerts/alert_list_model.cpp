#include "alerts/alert_list_model.h"

#include <cmath>
#include <cstdio>

namespace alerts {

const char* const AlertListModel::kTitles[3] = {"Time", "Alert", "Status"};

void AlertListModel::Fill(AlarmManager& manager, double zoneOffsetDays) {
    alerts_.clear();
    manager.CopyAlertList(&alerts_);
    zoneOffset_ = zoneOffsetDays;
    colourPhase = 0;
}

const TAlarm* AlertListModel::AlertAt(int row) const {
    if (row < 1 || row > static_cast<int>(alerts_.size())) return nullptr;
    return &alerts_[static_cast<std::size_t>(row - 1)];
}

// The alert's state as the officer must tell it apart: an acknowledged
// alert that still stands, and one rectified but not yet acknowledged, each
// say so rather than read "Active" or nothing.
const char* AlertListModel::StatusText(const TAlarm& a) {
    if (a.silenced) return "Silenced";
    if (a.active) return a.acknowledged ? "Acknowledged" : "Active";
    return a.acknowledged ? "" : "Rectified";
}

std::string AlertListModel::Cell(int row, int column) const {
    const TAlarm* a = AlertAt(row);
    if (!a) return {};
    switch (column) {
        case 0: {
            const double t = a->raiseTime - zoneOffset_;
            double frac = t - std::floor(t);
            long secs = std::lround(frac * 86400.0) % 86400;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
            return buf;
        }
        case 1: return a->text;
        case 2: return StatusText(*a);
        default: return {};
    }
}

AlertRowColour AlertListModel::Colour(int row) const {
    const TAlarm* a = AlertAt(row);
    if (!a) return AlertRowColour::Plain;
    if (a->priority >= 3)
        return a->acknowledged ? AlertRowColour::AcknowledgedAlarm : AlertRowColour::UnacknowledgedAlarm;
    if (a->priority == 2)
        return a->acknowledged ? AlertRowColour::AcknowledgedWarning : AlertRowColour::UnacknowledgedWarning;
    return AlertRowColour::Plain;
}

AlertClickAction AlertListModel::Click(int row, std::array<uint8_t, 16>* objectId) const {
    const TAlarm* a = AlertAt(row);
    if (!a) return AlertClickAction::None;
    switch (a->code) {
        case 257:
        case 538:
        case 1034: return AlertClickAction::ShowOwnShipResults;
        case 524:
        case 1033:
            if (objectId) *objectId = a->objectId;
            return AlertClickAction::ShowAreaObject;
        default: return AlertClickAction::None;
    }
}

}  // namespace alerts
