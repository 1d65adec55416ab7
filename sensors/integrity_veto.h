#pragma once

// The integrated navigation system's integrity letters: while its navigation
// status report is current and track control of type 2 or more is in use, a
// quantity that arrives on the navigation system's own input is ignored when
// the report marks it failed ("F") or doubtful ("D").

namespace sensors {

enum class VetoQuantity { Position, CogSog, Heading, WaterSpeed };

struct NavigationStatusReport {
    int validity = -1;  // seconds left, negative when not current
    char position = ' ';
    char cogSog = ' ';
    char heading = ' ';
    char waterSpeed = ' ';
};

// Written by the NSR handler, read by the own-ship handlers.
extern NavigationStatusReport navigationStatusReport;

bool IntegrityVeto(int slot, VetoQuantity quantity);

}  // namespace sensors
