#pragma once

// The bearing list's files: "Log/bearings.csv" written at every settings
// save and read at start-up, the same format for export and import, and the
// fixed-column print text "Log/bearings.txt".

#include <filesystem>
#include <functional>
#include <string>

#include "bridge/bearing_list.h"

namespace bridge {

inline constexpr const char* kBearingCsvHeader = "From lat.;From lon.;To lat.;To lon.;Date;Time;LOP;Type;Brg;Dist mtr.;Note";
inline constexpr const char* kBearingFormatError = "Error in bearing list file format, unable to load the file";

// Every entry (all) or the selected ones; false when the file cannot be
// written, with the system's error number in `error` (may be null; 0 when
// none was left).
bool SaveBearingCsv(const std::filesystem::path& file, const BearingList& list, bool all, int* error = nullptr);

// The save of every entry to the program's own file, after which the event
// log is told "file 001: " and the file; a write that failed tells it what
// failed on that file instead, as the DR log does. putMessage may be empty.
bool SaveBearingListFile(const std::filesystem::path& file, const BearingList& list,
                         const std::function<void(const std::string&)>& putMessage);

enum class BearingLoad {
    kLoaded,
    kCannotOpen,
    kWrongHeader,  // a chosen file whose first line is not the header: nothing loaded
};

// Empties the list and reads the file; checkHeader for a file the user chose
// (the automatic file's first line is skipped unread). A line that does not
// scan completely is skipped; a date or time that does not exist ends the
// reading there. `skipped` counts the skipped lines (may be null).
BearingLoad LoadBearingCsv(const std::filesystem::path& file, bool checkHeader, BearingList& list,
                           int* skipped = nullptr);

// The print text of the selected entries, headed by the given date-time text.
std::string BearingPrintText(const BearingList& list, const std::string& dateTimeText);
bool WriteBearingPrintText(const std::filesystem::path& file, const BearingList& list,
                           const std::string& dateTimeText);

}  // namespace bridge
