#include "programs/pelvo3/context/program_dates.h"

#include <QDate>

#include <cmath>

namespace pelvo3 {

namespace {

const QDate kDayZero(1899, 12, 30);

}  // namespace

QDate DateOfDateTime(double dateTime) { return kDayZero.addDays(static_cast<qint64>(std::floor(dateTime))); }

double DateTimeOfDate(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

}  // namespace pelvo3
