#pragma once

// The chart's lights as the main window reads them: which sector the
// observer (own ship, or the cursor while a route is drawn) is in, the
// flash rhythms of the active-light markers, the mariner's three selected
// lights whose sector limits and visibility circle are drawn, and the
// geometry of the limit lines. Screen positions are chart-box pixels,
// bearings and limits tenths of a degree. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/view/light_description.h"

namespace display {

struct LightOnScreen {
    int32_t limit1 = 1800, limit2 = 1800;  // equal: no sector; both 1800: all round
    uint8_t colour = 5;                    // 1 red, 3 green, 4 white, 5 other
    uint8_t rhythm = 9;                    // row of the rhythm table, above 8 none
    uint8_t rhythmBit = 0;
    int16_t range = 0;   // tenths of a nautical mile
    int16_t height = 0;  // tenths of a metre
    int32_t x = 0, y = 0;
    int32_t lon = 0, lat = 0;
    std::string description;
    bool active = false;
    bool markerShown = false;
};

LightOnScreen FromLightRecord(const chart::view::TMapLightRecord& record);

// Direction from the light to the observer on the screen, clockwise from
// screen up, plus the chart rotation, in tenths of a degree 0..3599.
int32_t SectorBearing(int32_t lightX, int32_t lightY, int32_t observerX, int32_t observerY, double rotation);
// Lower limit included, upper excluded; sectors across north handled.
bool InsideSector(int32_t limit1, int32_t limit2, int32_t bearing);
// A white leading sector of at most 20 degrees (or at least 340).
bool IsNarrowLeadSector(const LightOnScreen& light);

struct SectorCheck {
    int32_t observerX = 0, observerY = 0;
    bool notifyPointOnChart = false;  // the observer shows in the chart box
    double rotation = 0;
    bool leadSectorsOn = false;  // setting "active lead sectors"
};
// Sets active (and clears the markers of lights left); true when the
// observer entered or left a narrow white leading sector (the overlay repaints).
bool CheckLightSectors(std::vector<LightOnScreen>& lights, const SectorCheck& check);

// The flash rhythms: nine rows of 200 ms steps.
class LightRhythms {
public:
    // The step of a row at its phase has the light's bit.
    bool Lit(uint8_t rhythm, uint8_t rhythmBit) const;
    uint8_t Step(uint8_t rhythm) const;
    // Every 200 ms: each row one step on, wrapping after its length.
    void Advance();
    void SetPhase(uint8_t rhythm, int phase);
    static int Length(uint8_t rhythm);

private:
    std::array<int, 9> phase_{};
};

// The flashing markers of the active lights: a marker shows while its
// light is lit in its rhythm (always, without flashing) and the observer is
// in its sector or it shines all round. True when a marker came or went.
bool RefreshActiveLights(std::vector<LightOnScreen>& lights, const LightRhythms& rhythms, bool flashing);

// A light's name from the named lights gathered with it (same chart
// position); empty when none.
struct NamedLight {
    int32_t lon = 0, lat = 0;
    std::string name;
};
std::string LightNameAt(const std::vector<NamedLight>& names, int32_t lon, int32_t lat);

// The first light within 20 pixels of the point in both directions; -1 none.
int LightAt(const std::vector<LightOnScreen>& lights, int32_t x, int32_t y);

// The mariner's selected lights: A oldest, B, C newest.
struct SelectedLight {
    bool inUse = false;
    uint8_t mode = 0;  // the mouse button: 0 left, 1 right
    int32_t height = 0;
    int32_t lon = 0, lat = 0;
    int32_t x = 0, y = 0;
    std::vector<LightOnScreen> sectors;  // at most 20
};

class LightSelection {
public:
    static constexpr int kSlots = 3;
    static constexpr int kSectors = 20;
    // A click at (x, y) with a button: selects, changes the mode of, or frees
    // the light hit (within 20 pixels); false when no light was hit.
    bool Toggle(const std::vector<LightOnScreen>& lights, uint8_t mode, int32_t x, int32_t y);
    void Clear();
    const std::array<SelectedLight, kSlots>& Slots() const { return slots_; }
    std::array<SelectedLight, kSlots>& Slots() { return slots_; }

private:
    std::array<SelectedLight, kSlots> slots_;  // A, B, C
};

// Pixels of the visibility circle: the geographic range of the light seen
// from the conning position, 2.08 * (sqrt(conning height) + sqrt(light
// height)) nautical miles, heights in metres.
int32_t VisibilityRadius(double pixelsPerMile, int32_t connHeight, int32_t lightHeightTenths);
// The offset of a limit's coloured line, inside the sector, by the screen
// direction of the limit (tenths) and the chart rotation.
void LimitLineOffset(int32_t bearingTenths, double rotation, int side, int32_t* dx, int32_t* dy);

// The light the camera aims at: the narrowest lit sector (an all-round
// light counts as 360 degrees) within 20 pixels of the aim point, with the
// two lines of text shown for it.
struct CameraLight {
    int index = -1;  // -1: none identified
    std::string text1, text2;
};
struct CameraAim {
    int32_t x = 0, y = 0;
    bool targetLocked = false;  // the camera follows a target of its own
    int32_t bandZoomStep = 0;
};
// False when no light was identified; the texts stay as they were while
// the camera follows a target, else they are cleared.
bool IdentifyCameraLight(const std::vector<LightOnScreen>& lights, const std::vector<NamedLight>& names,
                         const CameraAim& aim, CameraLight* result);

}  // namespace display
