#pragma once

// Where the own ship's position, course and speed come from, once a second:
// the choice among the two position sensors, dead reckoning and the GNSS
// integrity monitor's emergency position by the mariner's preference and
// the sensors' countdowns, and the dead reckoning itself (the DR position
// advanced by course and speed between runs). A lost position sensor falls
// back to the other one, then to dead reckoning from where the ship last
// was; a returning sensor takes over again. Main thread only.

#include <array>
#include <cstdint>

#include "routemonitor/nav_sources.h"

namespace routemonitor {

// One position sensor as the inputs left it.
struct SensorFix {
    shell::ChartPoint position;
    int16_t quality = 0;  // 0 no fix
    float cog = 0, sog = 0;
};

struct OwnShipSourcesInput {
    int preference = 0;  // 0 position 1, 1 position 2, 2 dead reckoning
    // Countdowns of position 1, position 2, COG/SOG 1, COG/SOG 2: above 0
    // valid, 0 timed out, below 0 not monitored.
    std::array<int32_t, 4> timeouts{};
    bool replay = false;
    // The integrity monitor is enabled, has an emergency position and its use is asked for.
    bool emergency = false;
    shell::ChartPoint emergencyPosition;
    std::array<SensorFix, 2> sensors;
    float heading = 0;
    bool headingValid = false;
    float waterSpeed = 0;
    bool waterSpeedValid = false;
    double hours = 0;  // a steady clock, hours; dead reckoning advances by its difference
};

struct OwnShipSourcesResult {
    int primary = -1, secondary = -1;              // position: 0, 1 sensors, 2 dead reckoning, 3 emergency
    int coursePrimary = -1, courseSecondary = -1;  // course and speed: 0, 1 sensors, 2 dead reckoning
    bool sourcesChanged = false;                   // the position pair differs from the last run
    bool deadReckoned = false;                     // the position below is dead-reckoned (primary 2 or 3)
    shell::ChartPoint position;                           // of the primary source
    float cog = 0, sog = 0;
    char cogStatus = ' ', sogStatus = ' ';
};

class OwnShipSources {
public:
    NavSettings settings;

    OwnShipSourcesResult Step(const OwnShipSourcesInput& in);

    // Dead reckoning from a chosen point (an EP, the running fix, the
    // keyboard): the origin and the DR record's position; source -1 none,
    // 0 or 1 the sensor whose fix it is.
    void SetOrigin(const shell::ChartPoint& position, int source);
    // The own ship's course and speed as the program holds them, for an
    // origin set before any step chose them.
    void TakeCourseSpeed(float cog, float sog, float heading, float waterSpeed);
    // The DR panel's texts; the own ship's fix becomes dead reckoning.
    DeadReckoningPanel Start(bool trackControlAvailable, int autopilotType, bool trackControlEngaged);
    // Corrections the mariner typed into the DR panel (degrees, knots),
    // added to the course and speed the DR record carries.
    void SetCorrections(float course, float speed);

    const NavOwnShip& own() const { return own_; }
    const NavSource& record(int i) const { return sources_.table[static_cast<std::size_t>(i)]; }
    // Whether the DR record holds a position (an origin was set).
    bool HasDrPosition() const { return record(kDeadReckoningSource).fixMode != 0; }

private:
    void FillRecords(const OwnShipSourcesInput& in);
    void ChooseCourse(const OwnShipSourcesInput& in, int& primary, int& secondary) const;
    void ChoosePosition(const OwnShipSourcesInput& in, int& primary, int& secondary);
    void Advance(double hours, bool emergency);

    NavigationSources sources_;
    NavOwnShip own_;
    shell::ChartPoint emergency_, lastEmergencyInput_;
    shell::ChartPoint lastSensorInput_[2];
    float courseCorrection_ = 0, speedCorrection_ = 0;
    double lastHours_ = -1;
    int previousPrimary_ = -1, previousSecondary_ = -1;
};

}  // namespace routemonitor
