#include "weather/display_views.h"

#include "platform/weatherservice/weather_classes.h"

namespace weather {

namespace ws = weatherservice;

namespace {

void ClearFlags(TWParam* p) {
    p->active = p->showAreaFill = p->showLines = p->showValues = p->valuesAsNumbers = false;
}

// The button of a class in the easy view, and the flag that shows it down.
struct EasyClass {
    int32_t paramClass;
    int button;
    bool TWParam::*flag;
};
constexpr EasyClass kEasyClasses[] = {
    {ws::kClassPressure, kEasyPressure, &TWParam::showLines},
    {ws::kClassTemperature, kEasyTemp, &TWParam::showAreaFill},
    {ws::kClassWind, kEasyWind, &TWParam::showValues},
    {ws::kClassRainSnow, kEasyRain, &TWParam::showAreaFill},
    {ws::kClassTotalWaves, kEasyWaves, &TWParam::showAreaFill},
    {ws::kClassCloudCover, kEasyClouds, &TWParam::showAreaFill},
    {ws::kClassAlarmZone, kEasyAlarms, &TWParam::showAreaFill},
    {ws::kClassCyclone, kEasyCyclones, &TWParam::showValues},
};

// The arrow box of a class, or -1.
int ArrowBoxOf(int32_t paramClass) {
    switch (paramClass) {
        case ws::kClassWind: return kCustomWind;
        case ws::kClassSwell: return kCustomSwell;
        case ws::kClassTotalWaves: return kCustomTotalWaves;
        default: return -1;
    }
}

}  // namespace

const char* EasyButtonCaption(int button) {
    static const char* const captions[] = {"Pressure", "Wind", "Alarms", "Cyclones", "Waves", "Temp.", "Clouds", "Rain/Snow"};
    return button >= 0 && button < kEasyButtonCount ? captions[button] : "";
}

const char* EasyButtonName(int button) {
    static const char* const names[] = {"sbtEasyPres",  "sbtEasyWind", "sbtEasyAlarms", "sbtEasyCyclones",
                                        "sbtEasyWaves", "sbtEasyTemp", "sbtEasyClouds", "sbtEasyRain"};
    return button >= 0 && button < kEasyButtonCount ? names[button] : "";
}

const char* CustomListCaption(int list) {
    static const char* const captions[] = {"Area Fill", "Lines 1", "Lines 2", "Values"};
    return list >= 0 && list < kCustomListCount ? captions[list] : "";
}

const char* CustomBoxCaption(int box) {
    static const char* const captions[] = {"Wind", "Waves", "Swell", "Alarms", "Cyclones"};
    return box >= 0 && box < kCustomBoxCount ? captions[box] : "";
}

EasyView EasyViewFor(const std::vector<TWParam>& params) {
    EasyView view{};
    for (const TWParam& p : params) {
        if (!p.valid) continue;
        for (const EasyClass& e : kEasyClasses) {
            if (e.paramClass != p.paramClass) continue;
            view[static_cast<size_t>(e.button)].enabled = true;
            view[static_cast<size_t>(e.button)].down = p.active && p.*e.flag;
        }
    }
    return view;
}

void ClickEasyButton(EasyView* view, int button) {
    EasyView& v = *view;
    const bool pointClasses = v[kEasyPressure].down || v[kEasyWind].down || v[kEasyAlarms].down || v[kEasyCyclones].down;
    auto release = [&v](std::initializer_list<int> buttons) {
        for (int b : buttons) v[static_cast<size_t>(b)].down = false;
    };
    switch (button) {
        case kEasyWaves: release({kEasyTemp, kEasyClouds, kEasyRain}); break;
        case kEasyTemp: release({kEasyWaves, kEasyClouds, kEasyRain}); break;
        case kEasyClouds:
            release({kEasyTemp, kEasyWaves});
            if (pointClasses) release({kEasyRain});
            break;
        case kEasyRain:
            release({kEasyTemp, kEasyWaves});
            if (pointClasses) release({kEasyClouds});
            break;
        default: break;
    }
}

void ApplyEasyView(const EasyView& v, std::vector<TWParam>* params) {
    if (!params || params->empty()) return;
    auto on = [&v](int b) { return v[static_cast<size_t>(b)].on(); };
    int fieldCount = 0;
    for (int b : {kEasyPressure, kEasyWind, kEasyWaves, kEasyTemp, kEasyClouds, kEasyRain}) fieldCount += on(b) ? 1 : 0;
    const bool single = fieldCount == 1;
    const bool anyFill = on(kEasyWaves) || on(kEasyTemp) || on(kEasyClouds) || on(kEasyRain);
    for (TWParam& p : *params) {
        if (!p.valid) continue;
        ClearFlags(&p);
        auto set = [&p](bool when, bool fill, bool lines, bool values) {
            if (!when) return;
            p.active = true;
            p.showAreaFill = fill;
            p.showLines = lines;
            p.showValues = values;
        };
        switch (p.paramClass) {
            case ws::kClassPressure: set(on(kEasyPressure), single, true, false); break;
            case ws::kClassPressureHL: set(on(kEasyPressure), false, false, true); break;
            case ws::kClassTemperature: set(on(kEasyTemp), true, !on(kEasyPressure) && !on(kEasyWaves), false); break;
            case ws::kClassWind: set(on(kEasyWind), !anyFill, false, true); break;
            case ws::kClassRainSnow: set(on(kEasyRain), true, false, false); break;
            case ws::kClassTotalWaves:
                set(on(kEasyWaves), true, !on(kEasyPressure) && !on(kEasyTemp), !on(kEasyWind));
                break;
            case ws::kClassCloudCover: set(on(kEasyClouds), true, false, false); break;
            case ws::kClassAlarmZone: set(on(kEasyAlarms), true, false, false); break;
            case ws::kClassCycloneTrack: set(on(kEasyCyclones), false, true, false); break;
            case ws::kClassCyclone: set(on(kEasyCyclones), false, false, true); break;
            default: break;  // off in the easy view
        }
    }
}

int32_t CustomListState::SelectedClass() const {
    return selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected)].paramClass : 0;
}

CustomView CustomViewFor(const std::vector<TWParam>& params) {
    CustomView view;
    auto append = [&view](int list, const TWParam& p, bool select) {
        CustomListState& l = view.lists[static_cast<size_t>(list)];
        l.items.push_back({p.name, p.paramClass});
        if (select && l.selected == 0) l.selected = static_cast<int>(l.items.size()) - 1;
    };
    for (const TWParam& p : params) {
        if (!p.valid) continue;
        if (p.canAreaFill && p.paramClass != ws::kClassAlarmZone) append(kCustomArea, p, p.active && p.showAreaFill);
        if (p.canLines && p.paramClass != ws::kClassCycloneTrack) {
            const bool shown = p.active && p.showLines;
            const bool firstFree = view.lists[kCustomLines1].selected == 0;
            append(kCustomLines1, p, shown && firstFree);
            append(kCustomLines2, p, shown && !firstFree);
        }
        if (p.canValues && p.paramClass != ws::kClassPressureHL && p.paramClass != ws::kClassAlarmZone &&
            p.paramClass != ws::kClassCyclone)
            append(kCustomValues, p, p.active && (p.valuesAsNumbers || (p.showValues && !p.canSymbols)));
        const int arrows = ArrowBoxOf(p.paramClass);
        if (arrows >= 0) view.boxes[static_cast<size_t>(arrows)] = {true, p.active && p.showValues && !p.valuesAsNumbers};
        if (p.paramClass == ws::kClassAlarmZone) view.boxes[kCustomAlarms] = {true, p.active && p.showAreaFill};
        if (p.paramClass == ws::kClassCyclone) view.boxes[kCustomCyclones] = {true, p.active && p.showValues};
    }
    return view;
}

void CustomValuesChanged(CustomView* view) {
    const int32_t v = view->lists[kCustomValues].SelectedClass();
    for (int32_t cls : {ws::kClassWind, ws::kClassSwell, ws::kClassTotalWaves}) {
        Toggle& box = view->boxes[static_cast<size_t>(ArrowBoxOf(cls))];
        if (v == cls) box = {false, false};
        else box.enabled = true;
    }
}

void ApplyCustomView(const CustomView& v, std::vector<TWParam>* params) {
    if (!params || params->empty()) return;
    auto selects = [&v](int list, int32_t cls) { return v.lists[static_cast<size_t>(list)].SelectedClass() == cls; };
    const bool pressureLines = selects(kCustomLines1, ws::kClassPressure) || selects(kCustomLines2, ws::kClassPressure);
    for (TWParam& p : *params) {
        if (!p.valid) continue;
        ClearFlags(&p);
        const int32_t c = p.paramClass;
        if (p.canAreaFill && selects(kCustomArea, c)) p.active = p.showAreaFill = true;
        if (p.canLines && (selects(kCustomLines1, c) || selects(kCustomLines2, c))) p.active = p.showLines = true;
        if (p.canValues && selects(kCustomValues, c)) {
            p.active = p.showValues = true;
            p.valuesAsNumbers = p.canSymbols;
        }
        const int arrows = ArrowBoxOf(c);
        if (c == ws::kClassPressureHL && pressureLines) p.active = p.showValues = true;
        if (arrows >= 0 && v.boxes[static_cast<size_t>(arrows)].on() && !p.valuesAsNumbers) p.active = p.showValues = true;
        if (c == ws::kClassAlarmZone && v.boxes[kCustomAlarms].on()) p.active = p.showAreaFill = true;
        if (c == ws::kClassCycloneTrack && v.boxes[kCustomCyclones].on()) p.active = p.showLines = true;
        if (c == ws::kClassCyclone && v.boxes[kCustomCyclones].on()) p.active = p.showValues = true;
    }
}

}  // namespace weather
