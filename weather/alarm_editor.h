#pragma once

// The rules of the alarm condition editor page, apart from its controls:
// the texts of the sets and terms lists ("OR: " before every enabled set
// but the first, " AND" after every term but the last), the parameters it
// offers, reading and bounding a typed limit, when its OK serves, and
// storing a term.

#include <string>
#include <vector>

#include "weather/alarm_condition.h"

namespace weather {

// One item per set: its display text (a space when empty), "OR: " before
// each but the first enabled one while any set is enabled.
std::vector<std::string> AlarmSetItems(const TWAlarmCondition& condition);
// One item per term: its display text (a space when empty) and " AND" but
// after the last.
std::vector<std::string> AlarmTermItems(const TWAlarmSet& set);

// The parameters offered: the forecast's available ones, or the whole table
// when missing ones are allowed or the forecast offers none. Each once.
std::vector<TWAttribute> AlarmParameterChoices(const TWAlarmCondition& condition, bool allowMissing);

// A typed limit: '.' or ',' as separator in every locale.
bool ReadAlarmLimit(const std::string& text, double* value);
// The shown form of a limit: "0.###" with a point.
std::string ShowAlarmLimit(double value);
// A limit kept within what the quantity can be (by metric): no negative
// speeds or heights, directions brought into [0, 360), percentages in
// [0, 100].
double BoundAlarmLimit(int32_t metric, double value);

// OK serves when a parameter is chosen, above or below is, the value reads,
// and a unit is offered and (with several) chosen.
bool AlarmTermOkEnabled(bool parameterChosen, bool aboveOrBelow, const std::string& valueText, int unitsOffered,
                        bool unitChosen);

// Stores the editor's choice into a term: the parameter, comparison 1 for
// above else 2, the bounded value (unchanged when it does not read) and the
// units (0 keeps them); a Beaufort wind limit becomes a whole force.
void StoreAlarmTerm(TWAlarmTerm* term, const TWAttribute& parameter, bool above, const std::string& valueText,
                    int32_t units);

}  // namespace weather
