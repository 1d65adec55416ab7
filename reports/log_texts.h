#pragma once

// Pieces of text the voyage logs and the ENC usage log share: positions
// without their inner blanks, dates and times in the workstation's locale,
// and text files written with CR LF line ends in the Windows code page.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace reports {

// A latitude " 57°30.000'N" or a longitude "011°30.000'E" (12 characters)
// of a value in chart units.
// Degrees times 600,000, truncated toward zero, of a value in chart units.
int32_t SixHundredThousandths(int32_t chartUnits);

std::string LogLatitude(int32_t chartUnits);
std::string LogLongitude(int32_t chartUnits);

// The long date ("dddddd") and the short time ("t") of the system locale
// (QLocale's default), in the code page.
std::string LongDateText(int year, int month, int day);
std::string ShortTimeText(int hour, int minute);
// The short date ("ddddd").
std::string ShortDateText(int year, int month, int day);

// The standard time-zone offset in whole hours, positive west of Greenwich.
int TimeZoneHoursWest();

// Writes the text with every "\n" as CR LF; the old file stays whole when
// the write fails.
bool WriteLogText(const std::filesystem::path& file, std::string_view text);

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace reports
