#pragma once

// The two ways the weather window chooses what the chart draws. The easy
// view: eight buttons, each switching on a fixed combination of classes and
// styles. The custom view: four lists (area fill, two line classes, values)
// and five boxes (wind, wave and swell arrows, alarm zone, cyclones). Both
// read and write the window's list of display records; the window holds the
// controls and copies these states into them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "weather/weather_records.h"

namespace weather {

enum EasyButton {
    kEasyPressure,
    kEasyWind,
    kEasyAlarms,
    kEasyCyclones,
    kEasyWaves,
    kEasyTemp,
    kEasyClouds,
    kEasyRain,
    kEasyButtonCount
};

const char* EasyButtonCaption(int button);
const char* EasyButtonName(int button);

struct Toggle {
    bool enabled = false;
    bool down = false;
    bool on() const { return enabled && down; }
};

using EasyView = std::array<Toggle, kEasyButtonCount>;

// The buttons of the classes in `params` enabled, down as the records show.
EasyView EasyViewFor(const std::vector<TWParam>& params);
// A click on `button` (its new state already in `view`) releases the
// buttons the click excludes: at most one of Waves, Temp., Clouds and
// Rain/Snow stays on, except that Clouds and Rain/Snow stay on together
// while none of Pressure, Wind, Alarms and Cyclones is down.
void ClickEasyButton(EasyView* view, int button);
// Sets the display flags of every valid record from the buttons.
void ApplyEasyView(const EasyView& view, std::vector<TWParam>* params);

enum CustomList { kCustomArea, kCustomLines1, kCustomLines2, kCustomValues, kCustomListCount };
enum CustomBox { kCustomWind, kCustomTotalWaves, kCustomSwell, kCustomAlarms, kCustomCyclones, kCustomBoxCount };

const char* CustomListCaption(int list);
const char* CustomBoxCaption(int box);

struct CustomChoice {
    std::string name;
    int32_t paramClass = 0;  // 0 is "Off"
};

struct CustomListState {
    std::vector<CustomChoice> items{{"Off", 0}};
    int selected = 0;
    int32_t SelectedClass() const;
};

struct CustomView {
    std::array<CustomListState, kCustomListCount> lists;
    std::array<Toggle, kCustomBoxCount> boxes;
};

CustomView CustomViewFor(const std::vector<TWParam>& params);
// A new choice in the Values list: a class shown as numbers cannot also
// be shown by its arrow box.
void CustomValuesChanged(CustomView* view);
void ApplyCustomView(const CustomView& view, std::vector<TWParam>* params);

}  // namespace weather
