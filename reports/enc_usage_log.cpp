#include "reports/enc_usage_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/win/file_replace.h"
#include "reports/le_bytes.h"
#include "reports/log_texts.h"
#include "shell/common/crc32.h"

namespace reports {

namespace {

constexpr double kOleDayOfEpoch = 25569.0;  // 1 January 1970

uint16_t DayCount(double oleDate) {
    const double day = std::trunc(oleDate);
    if (!(day > 0)) return 0;
    return day >= 65535 ? 65535 : static_cast<uint16_t>(day);
}

// "ddddd" of a day count.
std::string ShortDate(uint16_t day) {
    const std::time_t seconds = static_cast<std::time_t>((day - kOleDayOfEpoch) * 86400.0);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return ShortDateText(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

// The ring's bytes, as many whole slots as the file holds, the rest zero.
std::vector<uint8_t> ReadRing(const std::filesystem::path& file, bool* exists) {
    std::vector<uint8_t> image(kEncUsageFileBytes, 0);
    std::string bytes;
    const bool read = win::ReadFileBytes(file, &bytes);
    if (exists) *exists = read;
    if (read) {
        const std::size_t whole = std::min(bytes.size() / kEncUsageSlotBytes * kEncUsageSlotBytes, image.size());
        std::memcpy(image.data(), bytes.data(), whole);
    }
    return image;
}

}  // namespace

void EncodeEncUsageSlot(const EncUsageSlot& s, uint8_t* out) {
    out[0] = s.afternoon;
    out[1] = s.enc;
    Put32(out + 2, static_cast<uint32_t>(s.agency));
    std::memcpy(out + 6, s.cell.data(), 8);
    Put16(out + 14, static_cast<uint16_t>(s.edition));
    Put16(out + 16, s.editionDay);
    Put16(out + 18, static_cast<uint16_t>(s.update));
    Put16(out + 20, s.updateDay);
}

EncUsageSlot DecodeEncUsageSlot(const uint8_t* in) {
    EncUsageSlot s;
    s.afternoon = in[0];
    s.enc = in[1];
    s.agency = static_cast<int32_t>(Get32(in + 2));
    std::memcpy(s.cell.data(), in + 6, 8);
    s.edition = static_cast<int16_t>(Get16(in + 14));
    s.editionDay = Get16(in + 16);
    s.update = static_cast<int16_t>(Get16(in + 18));
    s.updateDay = Get16(in + 20);
    return s;
}

std::filesystem::path EncUsageRingFile(const std::filesystem::path& programFolder) {
    return programFolder / "Log" / "ENCused.dat";
}

std::filesystem::path EncUsageArchiveFile(const std::filesystem::path& programFolder, int year, int month, int day,
                                          int hour) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d.enc", ((year - 2000) % 100 + 100) % 100, month % 100, day % 100,
                  hour % 100);
    return programFolder / "Log" / name;
}

int EncUsageSlotOf(int hour, int minute) { return (std::clamp(hour, 0, 23) % 12) * 60 + std::clamp(minute, 0, 59); }

bool RecordEncUsage(const std::filesystem::path& programFolder, int hour, int minute,
                    std::span<const EncUsageRow> legend) {
    const auto file = EncUsageRingFile(programFolder);
    std::vector<uint8_t> image = ReadRing(file, nullptr);
    const int s = EncUsageSlotOf(hour, minute);
    uint8_t* slotBytes = image.data() + std::size_t(s) * kEncUsageSlotBytes;
    EncUsageSlot slot = DecodeEncUsageSlot(slotBytes);
    slot.agency = 0;
    const auto used = std::find_if(legend.begin(), legend.end(), [](const EncUsageRow& r) { return r.marked; });
    if (used != legend.end()) {
        slot.afternoon = hour >= 12 ? 1 : 0;
        slot.agency = used->agency;
        slot.cell.fill(0);
        std::memcpy(slot.cell.data(), used->cellName.data(), std::min<std::size_t>(used->cellName.size(), 8));
        slot.enc = used->enc ? 1 : 0;
        slot.edition = static_cast<int16_t>(used->edition);
        slot.editionDay = DayCount(used->editionDate);
        slot.update = static_cast<int16_t>(used->update);
        slot.updateDay = DayCount(used->updateDate);
    }
    EncodeEncUsageSlot(slot, slotBytes);
    const int next = (s + 1) % kEncUsageSlots;
    Put32(image.data() + std::size_t(next) * kEncUsageSlotBytes + 2, static_cast<uint32_t>(kEncUsageEndMarker));

    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return win::ReplaceFileContents(file, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

std::string TextEncLog(const std::filesystem::path& programFolder, const EncLogHeader& h) {
    std::string bytes;
    if (!win::ReadFileBytes(EncUsageRingFile(programFolder), &bytes)) return {};
    std::string text = Format("ENC 12 hr.log %s  mmsi:%d  ", h.shipName.c_str(), h.mmsi) +
                       LongDateText(h.year, h.month, h.day) +
                       "\n\ntime  Agency  Cell     ENC ed. date       upd  date\n";
    for (int i = 0; i < kEncUsageSlots; ++i) {
        const std::size_t at = std::size_t(i) * kEncUsageSlotBytes;
        if (at + kEncUsageSlotBytes > bytes.size()) {
            text += "---\n";
            continue;
        }
        const EncUsageSlot s = DecodeEncUsageSlot(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
        if (s.agency == 0) {
            text += "---\n";
        } else if (s.agency == kEncUsageEndMarker) {
            text += std::string(57, '-') + "\n";
        } else {
            const std::string cell(s.cell.data(), strnlen(s.cell.data(), 8));
            text += Format("%02d:%02d %6d  %8s", i / 60 + (s.afternoon ? 12 : 0), i % 60, s.agency, cell.c_str());
            text += s.enc ? "  X" : "  -";
            text += Format(" %3d  ", s.edition) + ShortDate(s.editionDay) + Format(" %3d  ", s.update) +
                    ShortDate(s.updateDay) + "\n";
        }
    }
    return text;
}

bool FormatEncLog(const std::filesystem::path& programFolder, const EncLogHeader& header,
                  const std::filesystem::path& output) {
    const std::string text = TextEncLog(programFolder, header);
    return !text.empty() && WriteLogText(output, text);
}

EncArchiveOutcome ArchiveEncUsageLog(const std::filesystem::path& programFolder, int year, int month, int day,
                                     int hour) {
    EncArchiveOutcome outcome;
    outcome.file = EncUsageArchiveFile(programFolder, year, month, day, hour);
    std::string ring;
    if (!win::ReadFileBytes(EncUsageRingFile(programFolder), &ring)) {
        outcome.result = EncArchiveResult::NoRingFile;
        outcome.text = "No ENC usage log to archive";
        return outcome;
    }
    ring.resize(kEncUsageFileBytes, '\0');
    // A read-only archive is this hour's seal: never replaced, whoever runs
    // the program (the owner's write bit is looked at, as root ignores it).
    struct stat info {};
    if (::stat(outcome.file.c_str(), &info) == 0) {
        if ((info.st_mode & S_IWUSR) == 0) {
            outcome.result = EncArchiveResult::AlreadyArchived;
            outcome.text = "ENC usage log already archived this hour: " + outcome.file.filename().string();
            return outcome;
        }
    }
    uint32_t crc = shell::common::Crc32Update(kEncArchiveCrcStart, ring.data(), ring.size());
    uint8_t tail[4];
    Put32(tail, crc);
    ring.append(reinterpret_cast<const char*>(tail), 4);
    std::error_code error;
    std::filesystem::create_directories(outcome.file.parent_path(), error);
    if (!win::ReplaceFileContents(outcome.file, ring)) {
        outcome.result = EncArchiveResult::WriteFailed;
        outcome.text = "ENC usage log archive could not be written: " + outcome.file.string();
        return outcome;
    }
    std::filesystem::permissions(outcome.file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::replace, error);
    outcome.text = "ENC usage log archived: " + outcome.file.filename().string();
    return outcome;
}

bool VerifyEncArchive(const std::filesystem::path& archive) {
    std::string bytes;
    if (!win::ReadFileBytes(archive, &bytes) || bytes.size() != kEncArchiveBytes) return false;
    const uint32_t crc = shell::common::Crc32Update(kEncArchiveCrcStart, bytes.data(), kEncUsageFileBytes);
    return Get32(reinterpret_cast<const uint8_t*>(bytes.data()) + kEncUsageFileBytes) == crc;
}

}  // namespace reports
