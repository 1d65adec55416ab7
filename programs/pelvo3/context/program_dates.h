#pragma once

// Date-times as the settings keep them (days since 30 December 1899) and the
// calendar dates the windows show.

class QDate;

namespace pelvo3 {

QDate DateOfDateTime(double dateTime);
double DateTimeOfDate(const QDate& date);

}  // namespace pelvo3
