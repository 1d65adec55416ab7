#include "weatherrouting/routing_time.h"

#include <QDateTime>
#include <QLocale>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/win/text_files.h"

namespace SWRouting {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int* year, int* month, int* day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    *year = static_cast<int>(y + (m <= 2));
    *month = static_cast<int>(m);
    *day = static_cast<int>(d);
}

constexpr long long kDaysFrom1899To1970 = 25569;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The number in text[from, from + count) or fallback when any character is
// not a digit (a leading sign allowed, as the platform's integer reading does).
int Field(const std::string& text, size_t from, size_t count, int fallback) {
    size_t i = from;
    const size_t end = from + count;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end) return fallback;
    int value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return fallback;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

bool Digits(const std::string& s, size_t at, size_t count) {
    if (at + count > s.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Minutes east of UTC of the designator at `at`, or 0 without one. A text
// that is no designator counts as none: the time stays as written.
int ZoneOffsetMinutes(const std::string& s, size_t at) {
    if (at < s.size() && s[at] == '.') {  // fractional seconds
        ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    }
    if (at >= s.size()) return 0;
    const char sign = s[at];
    if (sign != '+' && sign != '-') return 0;  // "Z" and anything else: as written
    if (!Digits(s, at + 1, 2)) return 0;
    const int hours = (s[at + 1] - '0') * 10 + (s[at + 2] - '0');
    int minutes = 0;
    size_t m = at + 3;
    if (m < s.size() && s[m] == ':') ++m;
    if (Digits(s, m, 2)) minutes = (s[m] - '0') * 10 + (s[m + 1] - '0');
    if (hours > 14 || minutes > 59) return 0;
    const int offset = hours * 60 + minutes;
    return sign == '-' ? -offset : offset;
}

}  // namespace

std::optional<double> TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    const double days = static_cast<double>(DaysFromCivil(year, month, day) + kDaysFrom1899To1970);
    const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Before 1899 the platform keeps the fraction positive behind a negative day count.
    return days >= 0 ? days + fraction : days - fraction;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw RoutingTimeError("Invalid date");
    const std::optional<double> t = TryEncodeDateTime(year, month, day, hour, minute, second);
    if (!t) throw RoutingTimeError("Invalid time");
    return *t;
}

void DecodeDateTime(double dateTime, int* year, int* month, int* day, int* hour, int* minute, int* second) {
    long long dayCount = static_cast<long long>(std::floor(dateTime));
    long long seconds = std::llround((dateTime - std::floor(dateTime)) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++dayCount;
    }
    CivilFromDays(dayCount - kDaysFrom1899To1970, year, month, day);
    *hour = static_cast<int>(seconds / 3600);
    *minute = static_cast<int>(seconds / 60 % 60);
    *second = static_cast<int>(seconds % 60);
}

std::optional<double> TryParseRoutingTime(const std::string& text) {
    if (text.size() < 19) return 0.0;
    const int year = Field(text, 0, 4, 1899);
    const int month = Field(text, 5, 2, 12);
    const int day = Field(text, 8, 2, 30);
    const int hour = Field(text, 11, 2, 12);
    const int minute = Field(text, 14, 2, 0);
    const int second = Field(text, 17, 2, 0);
    const std::optional<double> local = TryEncodeDateTime(year, month, day, hour, minute, second);
    if (!local) return std::nullopt;
    const int offset = ZoneOffsetMinutes(text, 19);
    return *local - offset / 1440.0;
}

double ParseRoutingTime(const std::string& text) {
    const std::optional<double> t = TryParseRoutingTime(text);
    if (!t) throw RoutingTimeError("Invalid date or time");
    return *t;
}

std::string FormatRoutingTime(double dateTime) {
    int y, mo, d, h, mi, s;
    DecodeDateTime(dateTime, &y, &mo, &d, &h, &mi, &s);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, h, mi, s);
    return buffer;
}

std::string FormatRoutingDuration(double from, double to) {
    const double difference = to - from;
    if (difference < 0) return "Unknown";
    const int days = static_cast<int>(difference);
    const double hours = (difference - days) * 24.0;
    std::string text;
    char buffer[64];
    if (days != 0) {
        std::snprintf(buffer, sizeof buffer, "%d days, ", days);
        text = buffer;
    }
    if (hours > 0.1) {
        std::snprintf(buffer, sizeof buffer, "%.1f hours", hours);
        text += buffer;
    } else if (text.size() >= 2) {
        text.resize(text.size() - 2);
    }
    return text;
}

double DateTimeToVariantTime(double dateTime) { return dateTime; }
double VariantTimeToDateTime(double oleDate) { return oleDate; }

bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string* text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) == 0 || ec) return false;
    return win::ReadTextFileAnyEncoding(file, text);
}

namespace {

QDateTime ToQDateTime(double dateTime) {
    int y, mo, d, h, mi, s;
    DecodeDateTime(dateTime, &y, &mo, &d, &h, &mi, &s);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

}  // namespace

std::string FormatLongDateTime(double dateTime) {
    const QLocale locale = QLocale::system();
    const QDateTime t = ToQDateTime(dateTime);
    return (locale.toString(t.date(), QLocale::LongFormat) + ' ' + locale.toString(t.time(), QLocale::ShortFormat))
        .toStdString();
}

std::string FormatDayMonthTime(double dateTime) {
    const QLocale locale = QLocale::system();
    const QDateTime t = ToQDateTime(dateTime);
    return (QString::number(t.date().day()) + '/' + locale.monthName(t.date().month(), QLocale::ShortFormat) + ' ' +
            locale.toString(t.time(), QLocale::ShortFormat))
        .toStdString();
}

double NowUtcDateTime() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return seconds / 86400.0 + kDaysFrom1899To1970;
}

}  // namespace SWRouting
