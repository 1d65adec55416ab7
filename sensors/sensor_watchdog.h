#pragma once

// The one-second work on the sensor values: counts down the sensor
// countdowns and the ages of the own-ship values, reports a sensor lost when
// its countdown runs out and forgets values that are too old to show.

namespace sensors {

// Called by the main window's one-second timer.
void SensorSecondTick();

}  // namespace sensors
