#include "nmea/field_rules.h"

namespace nmea_rules {

void AddPositionRules(RulesTable& table)
{
    (void)table;
}

}  // namespace nmea_rules
