#include "weather/alarm_editor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace weather {

std::vector<std::string> AlarmSetItems(const TWAlarmCondition& condition) {
    std::vector<std::string> items;
    int firstEnabled = -1;
    for (size_t i = 0; i < condition.sets.size(); ++i) {
        const std::string text = condition.sets[i].GetText();
        items.push_back(text.empty() ? " " : text);
        if (condition.sets[i].enabled && firstEnabled < 0) firstEnabled = static_cast<int>(i);
    }
    if (firstEnabled >= 0)
        for (size_t i = 0; i < items.size(); ++i)
            if (static_cast<int>(i) != firstEnabled) items[i] = "OR: " + items[i];
    return items;
}

std::vector<std::string> AlarmTermItems(const TWAlarmSet& set) {
    std::vector<std::string> items;
    for (size_t i = 0; i < set.terms.size(); ++i) {
        std::string text = set.terms[i].GetText();
        if (text.empty()) text = " ";
        if (i + 1 < set.terms.size()) text += " AND";
        items.push_back(text);
    }
    return items;
}

std::vector<TWAttribute> AlarmParameterChoices(const TWAlarmCondition& condition, bool allowMissing) {
    const auto& from = allowMissing || condition.availableAttributes.empty() ? condition.attributes
                                                                               : condition.availableAttributes;
    std::vector<TWAttribute> out;
    for (const TWAttribute& a : from)
        if (std::none_of(out.begin(), out.end(), [&](const TWAttribute& b) { return b.name == a.name; }))
            out.push_back(a);
    return out;
}

bool ReadAlarmLimit(const std::string& text, double* value) {
    std::string t = text;
    t.erase(0, t.find_first_not_of(" \t"));
    t.erase(t.find_last_not_of(" \t") + 1);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty()) return false;
    double v = 0;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    if (value) *value = v;
    return true;
}

std::string ShowAlarmLimit(double value) { return FormatLimit(value); }

double BoundAlarmLimit(int32_t metric, double v) {
    switch (metric) {
        case 5:
        case 15:
        case 18:
        case 25:
        case 28: return v < 0 ? 0 : v;
        case 14:
        case 24: {
            // At most ten turns either way; the tenth gives up at the edge.
            for (int i = 1; v < 0; ++i) {
                v += 360;
                if (i == 10) return 0;
            }
            for (int i = 1; v >= 360; ++i) {
                v -= 360;
                if (i == 10) return 359.9;
            }
            return v;
        }
        case 21:
        case 32: return std::clamp(v, 0.0, 100.0);
        default: return v;
    }
}

bool AlarmTermOkEnabled(bool parameterChosen, bool aboveOrBelow, const std::string& valueText, int unitsOffered,
                        bool unitChosen) {
    return parameterChosen && aboveOrBelow && ReadAlarmLimit(valueText, nullptr) && unitsOffered >= 1 &&
           (unitsOffered == 1 || unitChosen);
}

void StoreAlarmTerm(TWAlarmTerm* term, const TWAttribute& parameter, bool above, const std::string& valueText,
                    int32_t units) {
    if (!term) return;
    term->attribute = parameter;
    term->comparison = above ? 1 : 2;
    double v = 0;
    if (ReadAlarmLimit(valueText, &v)) term->value = BoundAlarmLimit(parameter.metric, v);
    if (units != 0) term->units = units;
    if (parameter.paramClass == 4 && parameter.metric == 15 && term->units == 256) term->value = std::floor(term->value);
}

}  // namespace weather
