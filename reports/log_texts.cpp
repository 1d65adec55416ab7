#include "reports/log_texts.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/geodesy/geodesy.h"
#include "platform/win/code_page.h"
#include "platform/win/file_replace.h"
#include "shell/text/text_formats.h"

namespace reports {

namespace {

// The shell's form without the blank after the degree sign and the blank
// before the hemisphere letter.
std::string Compact(std::string text) {
    if (text.size() > 4) text.erase(4, 1);
    if (text.size() > 11) text.erase(11, 1);
    return text;
}

}  // namespace

int32_t SixHundredThousandths(int32_t chartUnits) { return static_cast<int32_t>(nrm2deg(chartUnits) * 600000.0); }

std::string LogLatitude(int32_t chartUnits) { return Compact(shell::text::FormatLatLon(SixHundredThousandths(chartUnits), false)); }

std::string LogLongitude(int32_t chartUnits) { return Compact(shell::text::FormatLatLon(SixHundredThousandths(chartUnits), true)); }

std::string LongDateText(int year, int month, int day) {
    const QString text = QLocale().toString(QDate(year, month, day), QLocale::LongFormat);
    return win::Utf8ToCp1252(text.toStdString(), false);
}

std::string ShortDateText(int year, int month, int day) {
    const QString text = QLocale().toString(QDate(year, month, day), QLocale::ShortFormat);
    return win::Utf8ToCp1252(text.toStdString(), false);
}

std::string ShortTimeText(int hour, int minute) {
    const QString text = QLocale().toString(QTime(hour, minute), QLocale::ShortFormat);
    return win::Utf8ToCp1252(text.toStdString(), false);
}

int TimeZoneHoursWest() {
    tzset();
    return static_cast<int>(timezone / 3600);
}

bool WriteLogText(const std::filesystem::path& file, std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return win::ReplaceFileContents(file, bytes);
}

std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace reports
