#pragma once

// Free helpers of the chart-medium readers, the cell authentication and the
// importer: CRC-32 of buffers and files, hexadecimal texts, the two band
// forms of cell file names, emptying and copying folders, unzipping with a
// CRC check of every member, and progress texts. Results: 0 success, the
// negative import status codes otherwise (-1 unspecified, -2 invalid
// argument, -3 exception, -6 checksum, -40 critical).
//
// Paths use '/' between folders; an exchange set's own names may use '\'
// (the catalogue's), which ToLocalPath turns into '/'.

#include <cstdint>
#include <string>
#include <vector>

namespace s63loader {

using Bytes = std::vector<uint8_t>;

// The running CRC starts at 0xFFFFFFFF; the CRC is its complement.
int32_t Crc32AddRange(uint32_t* running, const uint8_t* buffer, size_t start, size_t count);
int32_t Crc32AddBuffer(uint32_t* running, const uint8_t* buffer, size_t count);
// The running value of the whole file: -2 no path or no file, -1 empty or
// unreadable file (the value stays 0xFFFFFFFF), -3 exception.
int32_t CalcFileCrc32(uint32_t* running, const std::string& path);
// Eight upper-case hexadecimal digits of the complemented running value.
std::string Crc32ToText(uint32_t running);

// Blanks and dots are dropped; -2 for an odd length (counted before), -3 for
// a pair that is no hexadecimal number (the bytes read so far stay).
int32_t HexTextToBytes(const std::string& text, Bytes* bytes);
// Upper-case digits; with grouping a blank after every second byte. An empty
// byte string leaves the text as it was.
int32_t BytesToHexText(const Bytes& bytes, std::string* text, bool grouping);

bool IsLetterBandCellFile(const std::string& fileName);
bool IsBand8CellFile(const std::string& fileName);
// The 8-character cell name in the letter (signature) or digit (cell) form;
// empty when the name is not 8 characters long.
std::string ToLetterBandName(const std::string& cellName);
std::string ToDigitBandName(const std::string& cellName);
// A cell file lying beside its signature file (either one found first),
// within a budget of files examined.
bool HasTwinBandCellFile(const std::string& folder, int* budget);

// Empties an existing folder (links are removed, never followed) or creates
// a missing one with its parents. -40 for an empty path or a failure.
int32_t ResetDirectory(const std::string& folder, bool hidden);
// Copies a medium's folder tree, leaving out vendor and system folders.
int32_t CopyMediaTree(const std::string& source, const std::string& destination);
// Extracts every member of a zip archive into the destination, keeping
// member sub-folders. Member names that would leave the destination and
// links refuse the archive (-1, nothing written). Unless skipCheck is set, a
// member whose bytes do not match its CRC makes the result -6 (extraction
// goes on). -1 for an archive that cannot be read, -2 for missing arguments.
int32_t UnzipWithCrcCheck(const std::string& archive, const std::string& destination, std::string* firstPath,
                          bool skipCheck);

// "Estimated time remaining: ..." of a duration in days; "Unknown" below 0.
std::string TimeRemainingText(double days);
std::string PadLeftZeros(const std::string& text, size_t width);

// A name of the exchange set ('\' between folders) as a local path part.
std::string ToLocalPath(std::string name);
// Whether a file (not a folder) exists.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

}  // namespace s63loader
