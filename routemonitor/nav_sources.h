#pragma once

// The own ship's position, course and speed taken from the chosen navigation
// sources (two position sensors and dead reckoning, or the GNSS integrity
// monitor), and the start and origin of dead reckoning. Main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "shell/route_types.h"

namespace routemonitor {

struct NavSource {
    shell::ChartPoint position;
    uint8_t valid = 0;
    int16_t fixMode = 0;
    uint8_t fixQuality = 0;
    uint8_t status2 = 0;
    double value = 0;
    char status = ' ';
    float course = 360;  // degrees; 360 or more: none
    char courseStatus = ' ';
    float speed = 102.3f;  // knots; 102.3 or more: none
    char speedStatus = ' ';
};

constexpr int kDeadReckoningSource = 2;
constexpr int kIntegrityMonitorSource = 3;
constexpr float kNoCourse = 360.0f;
constexpr float kNoSpeed = 102.3f;

// What the operations below write of the own-ship state.
struct NavOwnShip {
    double primaryLon = 0, primaryLat = 0;  // degrees
    int16_t fixMode = 0;
    uint8_t fixQuality = 0;
    uint8_t status2 = 0;
    double value = 0;
    char status = ' ';
    double secondaryLon = 0, secondaryLat = 0;
    float cog = 0, sog = 0;
    char cogStatus = ' ', sogStatus = ' ';
    float secondaryCog = 0, secondarySog = 0;
    float steeringCourse = 0;
    float heading = 0;      // read: the heading sensor
    float waterSpeed = 0;   // read: speed through the water
    // Dead reckoning.
    shell::ChartPoint drOrigin, drOriginCopy;
    bool drOriginSame = false;
    int16_t drOriginFixMode = 0;
    float drCourse = 0, drSpeed = 0;
    char drCourseSource = ' ', drSpeedSource = ' ';
    int drOriginSource = -1;  // -1 none, 0 or 1 the sensor whose fix started it
    bool positionSourceFlag = false;
    bool positionValid = false;
};

struct NavSettings {
    int drCourseSource = 0;  // 0 or below course over ground, above 0 heading
    int drSpeedSource = 0;   // 0 or below speed over ground, above 0 speed through the water
};

class NavigationSources {
public:
    std::array<NavSource, 3> table;  // 0, 1 the position sensors, 2 dead reckoning
    NavSource integrityMonitor;
    bool integrityFlag = false;

    void Clear(NavOwnShip& own);
    void SetDeadReckoningOrigin(const shell::ChartPoint& position, int source, const NavSettings& settings, NavOwnShip& own);
    void SelectPositionSources(int primary, int secondary, NavOwnShip& own) const;
    void SelectCourseSpeedSources(int primary, int secondary, const NavSettings& settings, NavOwnShip& own) const;
};

// The dead-reckoning panel's texts when dead reckoning starts.
struct DeadReckoningPanel {
    std::string courseLabel;  // "COG" or "HDT"
    std::string speedLabel;   // "SOG" or "STW"
    std::string courseEdit, speedEdit;  // "+0.0" for heading and water speed
    bool resendRouteSentences = false;
};
DeadReckoningPanel StartDeadReckoning(const NavSettings& settings, bool trackControlAvailable, int autopilotType,
                                      bool trackControlEngaged, NavOwnShip& own);

}  // namespace routemonitor
