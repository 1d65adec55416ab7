#pragma once

// What the alert list window shows: a snapshot of the alert list, newest
// first, with time, text and state per row, its colours and what a click on
// a row asks for.

#include <string>
#include <vector>

#include "alerts/alarm_manager.h"

namespace alerts {

enum class AlertRowColour { UnacknowledgedAlarm, AcknowledgedAlarm, UnacknowledgedWarning, AcknowledgedWarning, Plain };

enum class AlertClickAction { None, ShowOwnShipResults, ShowAreaObject };

class AlertListModel {
public:
    static constexpr int kDefaultHeight = 212;

    // zoneOffsetDays is taken off each raise time before it is shown.
    void Fill(AlarmManager& manager, double zoneOffsetDays = 0);

    // Grid rows including the title row; at least 2.
    int RowCount() const { return static_cast<int>(alerts_.size()) + 1 < 2 ? 2 : static_cast<int>(alerts_.size()) + 1; }
    int WindowHeight() const { return RowCount() < 8 ? kDefaultHeight : RowCount() * 25 + 37; }
    // Row r from 1; empty texts for a row without an alert.
    std::string Cell(int row, int column) const;
    AlertRowColour Colour(int row) const;
    AlertClickAction Click(int row, std::array<uint8_t, 16>* objectId = nullptr) const;
    const TAlarm* AlertAt(int row) const;
    int colourPhase = 0;

    static const char* const kTitles[3];
    // The status column's text of an alert.
    static const char* StatusText(const TAlarm& a);

private:
    std::vector<TAlarm> alerts_;
    double zoneOffset_ = 0;
};

}  // namespace alerts
