#include "weather/units_page.h"

namespace weather {

const std::vector<UnitsRow>& UnitsRows() {
    static const std::vector<UnitsRow> rows = {
        {"Pressure", {{"hPa", 1}, {"mmHg", 2}}, {1, 2}, 1, {1}, 1},
        {"Temperature", {{"Celsius", 4}, {"Fahrenheit", 8}, {"Kelvin", 16}}, {3, 11, 13}, 3, {3, 13}, 4},
        {"Wind Speed", {{"Knots", 32}, {"Mph", 64}, {"M/s", 128}, {"Beaufort", 256}}, {4}, 4, {4}, 128},
        {"Current Speed", {{"Knots", 32}, {"M/s", 128}, {"Cm/s", 512}}, {5}, 5, {5}, 32},
        {"Rain/Snow", {{"Millimeters", 4096}, {"Inches", 8192}}, {6}, 6, {6}, 4096},
        {"Heights", {{"Meters", 1024}, {"Feet", 2048}}, {10, 8, 9}, 10, {10, 8}, 1024},
        {"Cyclone Wind", {{"Knots", 32}, {"Mph", 64}, {"M/s", 128}}, {17, 16}, 17, {}, 128},
    };
    return rows;
}

int UnitsRowSelection(const WeatherManager2& manager, size_t row) {
    if (row >= UnitsRows().size()) return -1;
    int32_t units = 0;
    if (manager.GetClassUnits(UnitsRows()[row].classShown, &units) != S_OK) return -1;
    const auto& items = UnitsRows()[row].items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].second == units) return static_cast<int>(i);
    return -1;
}

bool ApplyUnitsChoice(WeatherManager2& manager, size_t row, int index) {
    if (!manager.IsInitialised() || row >= UnitsRows().size()) return false;
    const UnitsRow& r = UnitsRows()[row];
    const int32_t code = index >= 0 && index < static_cast<int>(r.items.size()) ? r.items[static_cast<size_t>(index)].second
                                                                                : r.fallBack;
    for (int32_t c : r.classesSet) manager.SetClassUnits(c, code);
    if (!manager.IsDataLoaded()) return true;
    std::vector<TWParam> params;
    manager.GetParams(&params);
    for (int32_t c : r.redrawWhenActive)
        if (manager.GetClassActive(c)) {
            manager.SetParams(&params, true);
            break;
        }
    return true;
}

bool ApplyWindInKnots(WeatherManager2& manager, bool knots) {
    manager.SetWindInKnots(knots);
    if (!manager.IsDataLoaded() || !manager.GetClassActive(4)) return true;
    std::vector<TWParam> params;
    manager.GetParams(&params);
    return manager.SetParams(&params, true) == S_OK;
}

}  // namespace weather
