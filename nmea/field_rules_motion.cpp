#include "nmea/field_rules.h"

namespace nmea_rules {

void AddMotionRules(RulesTable& table)
{
    (void)table;
}

}  // namespace nmea_rules
