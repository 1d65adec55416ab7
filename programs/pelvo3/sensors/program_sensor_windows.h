#pragma once

// The sensor side's dialogs in the program's window registry: "Nmea data
// inputs" (the sensor status) and the replay dialog. Both are made on first
// use; the replay plays through the reports side's replay reader.


namespace pelvo3 {

struct ProgramContext;

// Registers both with the context's window registry.
void RegisterSensorWindows(ProgramContext& context);
// The one-second refresh of the sensor status window while it shows: what
// each sensor delivers now, not what it did when the window opened.
void RefreshSensorWindows(ProgramContext& context);
// Closes both and takes them out of the registry.
void UnregisterSensorWindows(ProgramContext& context);

}  // namespace pelvo3
