#include <gtest/gtest.h>

#include "weather/display_views.h"

using namespace weather;

namespace {

TWParam Param(int32_t cls, const char* name, bool fill, bool lines, bool values, bool symbols) {
    TWParam p;
    p.paramClass = cls;
    p.name = name;
    p.valid = true;
    p.canAreaFill = fill;
    p.canLines = lines;
    p.canValues = values;
    p.canSymbols = symbols;
    return p;
}

// Pressure, its highs and lows, temperature, wind, swell, total waves, alarm zone, cyclones.
std::vector<TWParam> Loaded() {
    return {Param(1, "Pressure", true, true, true, false),    Param(2, "Pressure H L", false, false, true, false),
            Param(3, "Temperature", true, true, true, false), Param(4, "Wind", true, true, true, true),
            Param(8, "Swell Waves", true, true, true, true),  Param(10, "Total Waves", true, true, true, true),
            Param(15, "Alarm Zone", true, false, false, false), Param(16, "Cyclone Track", false, true, false, false),
            Param(17, "Cyclone", false, false, true, false)};
}

const TWParam& Of(const std::vector<TWParam>& params, int32_t cls) {
    for (const TWParam& p : params)
        if (p.paramClass == cls) return p;
    static TWParam none;
    return none;
}

std::string Flags(const TWParam& p) {
    std::string s;
    if (p.active) s += 'a';
    if (p.showAreaFill) s += 'F';
    if (p.showLines) s += 'L';
    if (p.showValues) s += 'V';
    if (p.valuesAsNumbers) s += 'N';
    return s;
}

EasyView Down(std::initializer_list<int> buttons) {
    EasyView v = EasyViewFor(Loaded());
    for (int b : buttons) v[static_cast<size_t>(b)].down = true;
    return v;
}

}  // namespace

TEST(EasyView, ButtonsFollowTheLoadedClasses) {
    std::vector<TWParam> params = Loaded();
    params[0].active = params[0].showLines = true;    // pressure with isobars
    params[5].active = params[5].showAreaFill = true;  // total waves filled
    const EasyView v = EasyViewFor(params);
    EXPECT_TRUE(v[kEasyPressure].enabled && v[kEasyPressure].down);
    EXPECT_TRUE(v[kEasyWaves].enabled && v[kEasyWaves].down);
    EXPECT_TRUE(v[kEasyWind].enabled && !v[kEasyWind].down);
    // Clouds and rain are not in the data: disabled and up, and not counted.
    EXPECT_FALSE(v[kEasyClouds].enabled);
    EXPECT_FALSE(v[kEasyRain].enabled);
    EasyView cloudsToo = v;
    cloudsToo[kEasyClouds].down = true;
    std::vector<TWParam> a = Loaded(), b = Loaded();
    ApplyEasyView(v, &a);
    ApplyEasyView(cloudsToo, &b);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(Flags(a[i]), Flags(b[i])) << a[i].name;
}

TEST(EasyView, ClickReleasesTheOtherFills) {
    struct Case {
        std::initializer_list<int> before;
        int clicked;
        std::initializer_list<int> after;
    } cases[] = {
        {{kEasyTemp, kEasyWaves}, kEasyWaves, {kEasyWaves}},
        {{kEasyRain, kEasyClouds}, kEasyClouds, {kEasyRain, kEasyClouds}},
        {{kEasyWind, kEasyRain, kEasyClouds}, kEasyClouds, {kEasyWind, kEasyClouds}},
        {{kEasyClouds, kEasyRain, kEasyAlarms}, kEasyRain, {kEasyRain, kEasyAlarms}},
        {{kEasyTemp, kEasyRain, kEasyWind}, kEasyTemp, {kEasyTemp, kEasyWind}},
        {{kEasyTemp, kEasyPressure}, kEasyPressure, {kEasyTemp, kEasyPressure}},
    };
    for (const Case& c : cases) {
        EasyView v{};
        for (int b : c.before) v[static_cast<size_t>(b)].down = true;
        ClickEasyButton(&v, c.clicked);
        EasyView want{};
        for (int b : c.after) want[static_cast<size_t>(b)].down = true;
        for (int b = 0; b < kEasyButtonCount; ++b)
            EXPECT_EQ(v[static_cast<size_t>(b)].down, want[static_cast<size_t>(b)].down)
                << "clicked " << EasyButtonCaption(c.clicked) << ", button " << EasyButtonCaption(b);
    }
}

TEST(EasyView, CombinationsSetTheStyles) {
    struct Case {
        std::initializer_list<int> down;
        int32_t cls;
        const char* flags;
    } cases[] = {
        {{kEasyPressure}, 1, "aFL"},  // alone: isobars with the fill
        {{kEasyPressure}, 2, "aV"},
        {{kEasyPressure, kEasyWind}, 1, "aL"},
        {{kEasyPressure, kEasyWind}, 4, "aFV"},  // wind speed fill when nothing else fills
        {{kEasyPressure, kEasyTemp}, 1, "aL"},
        {{kEasyPressure, kEasyTemp}, 3, "aF"},
        {{kEasyTemp}, 3, "aFL"},
        {{kEasyWaves, kEasyWind}, 10, "aFL"},  // no wave arrows under the wind's
        {{kEasyWaves, kEasyWind}, 4, "aV"},
        {{kEasyWaves}, 10, "aFLV"},
        {{kEasyAlarms}, 15, "aF"},
        {{kEasyCyclones}, 16, "aL"},
        {{kEasyCyclones}, 17, "aV"},
        {{kEasyPressure, kEasyWind, kEasyWaves}, 8, ""},  // swell is off in this view
    };
    for (const Case& c : cases) {
        std::vector<TWParam> params = Loaded();
        for (TWParam& p : params) p.active = p.showLines = p.valuesAsNumbers = true;  // cleared first
        ApplyEasyView(Down(c.down), &params);
        EXPECT_EQ(Flags(Of(params, c.cls)), c.flags) << "class " << c.cls;
    }
}

TEST(CustomView, ListsShowTheFirstActiveClassOfEachStyle) {
    std::vector<TWParam> params = Loaded();
    ApplyEasyView(Down({kEasyPressure, kEasyTemp, kEasyWind, kEasyAlarms}), &params);
    const CustomView v = CustomViewFor(params);
    // Area fill offers no alarm zone; lines no cyclone track; values no highs/lows, zone or cyclone.
    EXPECT_EQ(v.lists[kCustomArea].items.size(), 6u);
    EXPECT_EQ(v.lists[kCustomLines1].items.size(), 6u);
    EXPECT_EQ(v.lists[kCustomValues].items.size(), 6u);
    EXPECT_EQ(v.lists[kCustomArea].SelectedClass(), 3);
    EXPECT_EQ(v.lists[kCustomLines1].SelectedClass(), 1);
    EXPECT_EQ(v.lists[kCustomLines2].SelectedClass(), 0);
    EXPECT_EQ(v.lists[kCustomValues].SelectedClass(), 0);  // wind as arrows, not numbers
    EXPECT_TRUE(v.boxes[kCustomWind].enabled && v.boxes[kCustomWind].down);
    EXPECT_TRUE(v.boxes[kCustomAlarms].on());
    EXPECT_TRUE(v.boxes[kCustomCyclones].enabled && !v.boxes[kCustomCyclones].down);

    std::vector<TWParam> again = Loaded();
    ApplyCustomView(v, &again);
    for (int32_t cls : {1, 2, 3, 4, 15}) EXPECT_EQ(Flags(Of(again, cls)), Flags(Of(params, cls))) << cls;
}

TEST(CustomView, NumbersInValuesTakeTheArrowBoxAway) {
    CustomView v = CustomViewFor(Loaded());
    v.boxes[kCustomWind].down = true;
    CustomListState& values = v.lists[kCustomValues];
    for (size_t i = 0; i < values.items.size(); ++i)
        if (values.items[i].paramClass == 4) values.selected = static_cast<int>(i);
    CustomValuesChanged(&v);
    EXPECT_FALSE(v.boxes[kCustomWind].enabled);
    EXPECT_FALSE(v.boxes[kCustomWind].down);
    std::vector<TWParam> params = Loaded();
    ApplyCustomView(v, &params);
    EXPECT_EQ(Flags(Of(params, 4)), "aVN");
    values.selected = 0;
    CustomValuesChanged(&v);
    EXPECT_TRUE(v.boxes[kCustomWind].enabled);
    EXPECT_FALSE(v.boxes[kCustomWind].down);
}

TEST(CustomView, PressureLinesBringHighsAndLows) {
    CustomView v = CustomViewFor(Loaded());
    v.lists[kCustomLines2].selected = 1;  // the first class offered: pressure
    v.boxes[kCustomCyclones].down = true;
    std::vector<TWParam> params = Loaded();
    ApplyCustomView(v, &params);
    EXPECT_EQ(Flags(Of(params, 1)), "aL");
    EXPECT_EQ(Flags(Of(params, 2)), "aV");
    EXPECT_EQ(Flags(Of(params, 16)), "aL");
    EXPECT_EQ(Flags(Of(params, 17)), "aV");
    EXPECT_EQ(Flags(Of(params, 3)), "");
}

TEST(DisplayViews, NothingLoadedChangesNothing) {
    const EasyView e = EasyViewFor({});
    for (const Toggle& t : e) EXPECT_FALSE(t.enabled);
    const CustomView c = CustomViewFor({});
    for (const CustomListState& l : c.lists) EXPECT_EQ(l.items.size(), 1u);
    std::vector<TWParam> none;
    ApplyEasyView(Down({kEasyPressure}), &none);
    ApplyCustomView(c, &none);
    EXPECT_TRUE(none.empty());
}
