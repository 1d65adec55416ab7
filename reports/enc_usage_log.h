#pragma once

// Which chart cell was in use during the last 12 hours, minute by minute: a
// ring file of 720 one-minute slots in the "Log" folder, its text "ENC 12
// hr.log", and a sealed archive copy with a CRC-32 appended.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace reports {

constexpr int kEncUsageSlots = 720;
constexpr std::size_t kEncUsageSlotBytes = 22;
constexpr std::size_t kEncUsageFileBytes = kEncUsageSlots * kEncUsageSlotBytes;  // 15,840
constexpr std::size_t kEncArchiveBytes = kEncUsageFileBytes + 4;
constexpr int32_t kEncUsageEndMarker = 999999;
// Start value of the archive checksum; whatever checks an archive uses it too.
constexpr uint32_t kEncArchiveCrcStart = 0xFFFFFFFFu;

// One chart legend row as the log takes it.
struct EncUsageRow {
    std::string cellName;
    bool enc = false;
    int32_t edition = 0;
    double editionDate = 0;  // days since 30 December 1899
    int32_t update = 0;
    double updateDate = 0;
    int32_t agency = 0;  // producing agency code
    bool marked = false;  // the dataset in use
};

struct EncUsageSlot {
    uint8_t afternoon = 0;
    uint8_t enc = 0;
    int32_t agency = 0;  // 0 none recorded, 999999 the end marker
    std::array<char, 8> cell{};
    int16_t edition = 0;
    uint16_t editionDay = 0;
    int16_t update = 0;
    uint16_t updateDay = 0;
};

void EncodeEncUsageSlot(const EncUsageSlot& slot, uint8_t* out);
EncUsageSlot DecodeEncUsageSlot(const uint8_t* in);

// "Log/ENCused.dat" of the program folder.
std::filesystem::path EncUsageRingFile(const std::filesystem::path& programFolder);
// "Log/yymmddhh.enc" of a moment.
std::filesystem::path EncUsageArchiveFile(const std::filesystem::path& programFolder, int year, int month, int day,
                                          int hour);

// Slot of a local time: (hour mod 12) * 60 + minute.
int EncUsageSlotOf(int hour, int minute);

// Records the cell in use at this minute and moves the end marker behind
// it. The ring file is replaced whole, so a failed write leaves it as it
// was. False when it could not be written.
bool RecordEncUsage(const std::filesystem::path& programFolder, int hour, int minute,
                    std::span<const EncUsageRow> legend);

struct EncLogHeader {
    std::string shipName;
    int32_t mmsi = 0;
    int year = 2000, month = 1, day = 1;  // the main window's log date
};
// The text; empty when there is no ring file.
std::string TextEncLog(const std::filesystem::path& programFolder, const EncLogHeader& header);
bool FormatEncLog(const std::filesystem::path& programFolder, const EncLogHeader& header,
                  const std::filesystem::path& output);

enum class EncArchiveResult { Written, NoRingFile, AlreadyArchived, WriteFailed };
struct EncArchiveOutcome {
    EncArchiveResult result = EncArchiveResult::Written;
    std::filesystem::path file;
    std::string text;  // what the mariner is told
};
// Seals a copy of the ring file for the hour: the ring's bytes, then their
// CRC-32; read-only afterwards. A copy already made this hour is kept and
// reported.
EncArchiveOutcome ArchiveEncUsageLog(const std::filesystem::path& programFolder, int year, int month, int day,
                                     int hour);
// True when the archive holds a ring image and its matching checksum.
bool VerifyEncArchive(const std::filesystem::path& archive);

}  // namespace reports
