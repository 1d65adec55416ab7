#pragma once

// The records of the ENC import: an installed cell as the contents list
// keeps it, an outdated S-57 cell, a support file, one cell file of a
// medium, and an installed base medium with the listings of them. Dates
// are days since 30 December 1899; 1.0 stands for a missing date.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "S63Loader/dsa_keys.h"

namespace s63loader {

constexpr double kNoDate = 1.0;

// Calendar date of a "yyyymmdd" day as a date value; false for a day the
// calendar does not have.
bool DateFromDay(int year, int month, int day, double* date);
// "yyyymmdd" of a date value ("18991231" for kNoDate).
std::string DayText(double date);

// One installed cell: a row of a database's contents list, the header of a
// cell file, or a dataset of a chart database.
struct S57_VerifyData {
    std::string cellName;
    std::string fileExtension;  // without the dot; "000" for rows of a contents list
    int32_t edition = -1;
    int32_t update = -1;
    int32_t baseEdition = -1;
    int32_t baseUpdate = -1;
    int32_t agencyCode = 0;  // of a dataset the chart kernel reports; not in the file
    double issueDate = kNoDate;
    double updateDate = kNoDate;
    bool singleRecord = false;  // the cell file held its header record only

    // 0 read; -2 line too short; -64 format error; -3 impossible date.
    int32_t ReadContentsLine(const std::string& line);
    // Empty for a record without cell name.
    std::string FormatContentsLine() const;
};

inline constexpr const char* kContentsHeader = "Cellname;EDTN;UPDN;ISDT;UADT;Base cell EDTN;Base cell UPDN;";

// A cell of which a medium offered a newer edition or update than the
// database holds.
struct S57_OutdatedEntry {
    std::string databaseName;
    std::string cellName;
    int32_t edition = -1;
    int32_t update = -1;
    int32_t seenEdition = -1;
    int32_t seenUpdate = -1;

    // 0 read; -2 line too short; -65 format error; -3 failure.
    int32_t ReadLine(const std::string& line);
    std::string FormatLine() const;
    std::string Key() const { return databaseName + cellName; }
};

inline constexpr const char* kOutdatedHeader = "DBName;Cellname;EDTN;UPDN;Seen EDTN;Seen UPDN;";

// A text or picture file that belongs to a cell or to the medium.
struct S63_SupportFile {
    std::string path;
    std::string implementation;  // "BIN", "ASC", "TXT"
    std::string crc;             // eight hexadecimal digits
    bool copied = false;
};

// One ENC file of a medium (a base cell or an update). Copies carry every
// field, the verified flag included: a copy that kept the target's flag
// could mark a cell verified whose signature was never checked.
struct S63_Cell {
    bool signatureChecked = false;
    bool signatureVerified = false;
    bool plainS57 = false;
    bool excluded = false;  // taken out of the import by the mariner
    std::string fileName;
    int32_t edition = -1;
    int32_t update = -1;
    std::string filePath;
    std::string implementation;
    float southLatitude = 0, westLongitude = 0, northLatitude = 0, eastLongitude = 0;
    std::string crc = "0";
    std::string comment;
    std::string signaturePath;
    std::string signatureCrc = "0";
    double issueDate = kNoDate;
    double updateDate = kNoDate;
    bool issueDateMissing = true;
    bool updateDateMissing = true;
    std::vector<S63_SupportFile> supportFiles;
    // What the catalogue's entry of the file does wrong (a file outside
    // ENC_ROOT): told as the file's warnings when it is imported.
    std::vector<std::string> catalogueWarnings;

    // The file name without its extension.
    std::string CellName() const;

    // Verifies the signature file with a certificate key of the store,
    // whose flags are checked first: 0 verified, else the status of the
    // first failing step (codes by key kind: "IHO" or a data server's).
    int32_t VerifySignature(const S63_PublicKey* key);
    // The same with the key a medium carries: its trust flags are not
    // asked, since nothing the store knows vouches for it.
    int32_t VerifySignatureWithMediumKey(const S63_PublicKey* key);
};

// An installed or required BASE medium.
struct S63_BaseEntry {
    std::string producer;    // data server code
    std::string issue;       // medium id, at most 10 characters in the file
    double date = 0;         // whole days
    std::string kind = "B";  // "B" exchange set, "M" media listing, "U" update
    int32_t number = 0;
    std::string description;  // from STATUS.LST only

    bool IsValid() const;
    // "%02.2s%01.1s%02d"; "??B00" when the parts do not fit.
    std::string GetKey() const;
    std::string ToLine() const;
    // A line of "bases.dat": 0; -2 short; -57 faulty; -3 impossible date.
    int32_t ParseLine(const std::string& line);
    // An entry line of STATUS.LST: 0; -2 short; -58 faulty; -3 impossible date.
    int32_t ParseStatusLine(const std::string& line);
};

struct S63_BaseListing {
    std::map<std::string, S63_BaseEntry> entries;
    bool statusListRead = false;

    void Clear() {
        entries.clear();
        statusListRead = false;
    }
    int32_t LoadFromFile(const std::string& path);
    int32_t SaveToFile(const std::string& path) const;
    // \INFO\STATUS.LST of an update medium: 0 read; 4 no file; -2 no path;
    // -58 invalid; -3 exception.
    int32_t ReadStatusList(const std::string& path);
    S63_BaseEntry GetEntry(const std::string& key) const;
    bool StoreEntry(const S63_BaseEntry& entry);
    int CountEntries(const std::string& producer) const;
    bool RemoveProducer(const std::string& producer);
    // On the installed listing: true when every medium `required` names is
    // installed; the descriptions of missing ones go to `missing`.
    bool CheckUpdateCompatibility(const S63_BaseListing& required, std::vector<std::string>* missing) const;
};

// Whether a STATUS.LST / MEDIA.TXT header line names an update medium.
bool IsStatusListHeader(const std::string& line);

// Reads a whole text file into lines (LF, CR LF or CR ends a line); false
// when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>* lines);
// Writes lines ended by CR LF, replacing the file whole.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines);

std::string TrimText(const std::string& text);
std::string UpperText(std::string text);
// A decimal integer of the whole text (blanks around allowed); false when
// it is not one.
bool ParseInt(const std::string& text, int32_t* value);

}  // namespace s63loader
