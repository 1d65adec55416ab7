#include "shell/settings_block.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "shell/common/crc32.h"
#include "shell/common/file_aside.h"
#include "shell/globals.h"

namespace shell {

// Aligned so that the 32-bit fields at 4-byte offsets are whole words.
alignas(8) SettingsRecord SettingsBlock;

namespace {

constexpr const char* kSettingsFileName = "dta4.res";
constexpr const char* kSettingsTempName = "dta4.res.tmp";

SettingsLoadReport lastLoadReport;
SettingsSaveHooks saveHooks;
SettingsSaveFailures lastSaveFailures;
std::filesystem::path settingsFolder = ".";
bool saveRunning = false;

bool WriteAll(int fd, const uint8_t* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void AppendPastTrackPoint(SettingsRecord& record, const PastTrackPoint& point, const PastTrackEnvironment& environment,
                          bool requested, int minute) {
    int slot = record.pastTrackIndex;
    if (slot < 0 || slot >= kPastTrackSlots) slot = 0;
    record.pastTrack[slot] = point;
    record.pastTrackEnv[slot] = environment;
    record.pastTrackRequested[slot] = requested ? 1 : 0;
    record.pastTrackMinute = static_cast<int16_t>(minute);
    record.pastTrackIndex = slot + 1 < kPastTrackSlots ? slot + 1 : 0;
}

int PastTrackNewestSlot(const SettingsRecord& record) {
    const int index = record.pastTrackIndex;
    if (index > 0 && index <= kPastTrackSlots) return index - 1;
    // Index 0 right after a wrap: the newest point is the last slot, not the
    // oldest one in slot 0.
    return record.pastTrack[kPastTrackSlots - 1].time != 0 ? kPastTrackSlots - 1 : 0;
}

void ClearPastTrack(SettingsRecord& record) {
    for (int slot = 0; slot < kPastTrackSlots; ++slot) {
        record.pastTrack[slot] = PastTrackPoint{};
        record.pastTrackEnv[slot] = PastTrackEnvironment{};
        record.pastTrackRequested[slot] = 0;
    }
    record.pastTrackIndex = 0;
}

const char* SettingsLoadResultText(SettingsLoadResult result) {
    switch (result) {
        case SettingsLoadResult::Loaded: return "settings block loaded";
        case SettingsLoadResult::Missing: return "no settings block file: new settings";
        case SettingsLoadResult::Truncated: return "settings block file too short: new settings";
        case SettingsLoadResult::Oversized: return "settings block file too long: new settings";
        case SettingsLoadResult::CrcMismatch: return "settings block file damaged (CRC): new settings";
        case SettingsLoadResult::ReadError: return "settings block file unreadable: new settings";
    }
    return "unknown";
}

uint32_t SettingsRecordCrc(const SettingsRecord& record) {
    return shell::common::Crc32Update(kSettingsCrcStart, &record, sizeof(record));
}

void SetNewBlockValues(SettingsRecord& record) {
    std::memset(&record, 0, sizeof(record));
    record.mmsi = kNewBlockMmsi;
    record.boatLength = 100;
    record.boatWidth = 25;
    record.boatTransducer = 0;
    record.ntAll = 1;
    record.ntSelType = 31;
}

SettingsLoadReport LoadSettingsFile(SettingsRecord& record, const std::filesystem::path& folder) {
    SettingsLoadReport report;
    const std::filesystem::path file = folder / kSettingsFileName;

    std::error_code ec;
    const bool present = std::filesystem::exists(file, ec);
    if (!present && !ec) {
        report.result = SettingsLoadResult::Missing;
    } else {
        // One byte more than a good file, so an oversized file shows itself
        // without reading all of it.
        static uint8_t buffer[kSettingsFileSize + 1];
        std::size_t got = 0;
        bool readFailed = ec || !std::filesystem::is_regular_file(file, ec);
        if (!readFailed) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                readFailed = true;
            } else {
                in.read(reinterpret_cast<char*>(buffer), sizeof(buffer));
                got = static_cast<std::size_t>(in.gcount());
                if (in.bad()) readFailed = true;
            }
        }
        if (readFailed) {
            report.result = SettingsLoadResult::ReadError;
        } else if (got < kSettingsFileSize) {
            report.result = SettingsLoadResult::Truncated;
        } else if (got > kSettingsFileSize) {
            report.result = SettingsLoadResult::Oversized;
        } else {
            uint32_t stored = 0;
            for (int i = 3; i >= 0; --i) stored = (stored << 8) | buffer[kSettingsRecordSize + i];
            if (shell::common::Crc32Update(kSettingsCrcStart, buffer, kSettingsRecordSize) == stored) {
                std::memcpy(&record, buffer, kSettingsRecordSize);
                report.result = SettingsLoadResult::Loaded;
            } else {
                report.result = SettingsLoadResult::CrcMismatch;
            }
        }
    }

    if (report.result != SettingsLoadResult::Loaded) {
        // Bytes that did not check out are never used: the block starts new.
        SetNewBlockValues(record);
        if (report.result != SettingsLoadResult::Missing) {
            report.keptAs = shell::common::SetDamagedFileAside(file);
            report.blockSaveHeld = report.keptAs.empty();
        }
    }
    record.startMarker = kSettingsStartMarker;
    return report;
}

std::filesystem::path SetSettingsFileAside(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kSettingsFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    return shell::common::SetDamagedFileAside(file);
}

SettingsLoadReport LoadSettingsBlock(const std::filesystem::path& folder) {
    settingsFolder = folder;
    lastLoadReport = LoadSettingsFile(SettingsBlock, folder);
    return lastLoadReport;
}

const SettingsLoadReport& LastSettingsLoadReport() { return lastLoadReport; }

bool WriteSettingsFile(SettingsRecord& record, const std::filesystem::path& folder) {
    record.saveMarker = kSettingsSaveMarker;

    static uint8_t image[kSettingsFileSize];
    std::memcpy(image, &record, kSettingsRecordSize);
    const uint32_t crc = SettingsRecordCrc(record);
    for (int i = 0; i < 4; ++i) image[kSettingsRecordSize + i] = static_cast<uint8_t>(crc >> (8 * i));

    // Written aside and renamed over the old file, so a failure part-way
    // leaves the previous block intact.
    const std::filesystem::path temp = folder / kSettingsTempName;
    const std::filesystem::path file = folder / kSettingsFileName;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, image, sizeof(image));
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

const SettingsSaveFailures& LastSettingsSaveFailures() { return lastSaveFailures; }

void SetSettingsSaveHooks(SettingsSaveHooks hooks) { saveHooks = std::move(hooks); }

void SetSettingsFolder(const std::filesystem::path& folder) { settingsFolder = folder; }

SettingsSaveResult SaveSettings(bool restoreSystemColours) {
    if (!initialsLoaded) return SettingsSaveResult::NotReady;
    if (SettingsBlock.mmsi == kNewBlockMmsi) return SettingsSaveResult::NewBlockMmsi;
    if (saveRunning) return SettingsSaveResult::Busy;
    struct RunningMark {
        RunningMark() { saveRunning = true; }
        ~RunningMark() { saveRunning = false; }
    } running;

    if (saveHooks.refreshBeforeSave) saveHooks.refreshBeforeSave(SettingsBlock);
    SettingsBlock.primaryRouteDbId = static_cast<uint32_t>(primaryRoute.routeId);
    SettingsBlock.secondaryRouteDbId = static_cast<uint32_t>(secondaryRoute.routeId);
    SettingsBlock.primaryRouteState = static_cast<uint8_t>(primaryRoute.mode);
    SettingsBlock.secondaryRouteState = static_cast<uint8_t>(secondaryRoute.mode);
    SettingsBlock.colourScheme = static_cast<int8_t>(colourScheme);

    // A damaged file that could not be set aside at load is not replaced.
    const bool blockWritten = !lastLoadReport.blockSaveHeld && WriteSettingsFile(SettingsBlock, settingsFolder);
    lastSaveFailures.block = !blockWritten && !lastLoadReport.blockSaveHeld;

    lastSaveFailures.mainFile = saveHooks.writeMainSettings && !saveHooks.writeMainSettings();
    if (saveHooks.saveBearingList) saveHooks.saveBearingList();
    if (saveHooks.saveChartSettings) saveHooks.saveChartSettings();
    if (restoreSystemColours && saveHooks.restoreSystemColours) saveHooks.restoreSystemColours();

    return blockWritten ? SettingsSaveResult::Saved : SettingsSaveResult::BlockNotWritten;
}

}  // namespace shell
