#include "S63Loader/exchange_set_files.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/zip/zip_archive.h"
#include "shell/common/crc32.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

constexpr char kDigitBands[] = "12345689";
constexpr char kLetterBands[] = "IJKLMNPQ";

bool HasCellFileFrame(const std::string& name) {
    if (name.size() < 12 || name[name.size() - 4] != '.') return false;
    for (size_t i = name.size() - 3; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

char OtherBand(char band, const char* from, const char* to) {
    for (int i = 0; from[i]; ++i)
        if (from[i] == band) return to[i];
    return band;
}

bool IsCellFileName(const std::string& name) {
    if (name.size() != 12) return false;
    for (size_t i = 9; i < 12; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

int32_t Crc32AddRange(uint32_t* running, const uint8_t* buffer, size_t start, size_t count) {
    if (!buffer || !running) return -2;
    *running = shell::common::Crc32Update(*running, buffer + start, count);
    return 0;
}

int32_t Crc32AddBuffer(uint32_t* running, const uint8_t* buffer, size_t count) {
    return Crc32AddRange(running, buffer, 0, count);
}

int32_t CalcFileCrc32(uint32_t* running, const std::string& path) {
    if (path.empty() || !FileExists(path)) return -2;
    *running = 0xFFFFFFFFu;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    int32_t result = -1;
    uint8_t block[512];
    if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        for (;;) {
            const size_t n = std::fread(block, 1, sizeof block, file);
            if (n > 0) Crc32AddBuffer(running, block, n);
            if (n < sizeof block) break;
        }
        result = std::ferror(file) ? -1 : 0;
    }
    std::fclose(file);
    return result;
}

std::string Crc32ToText(uint32_t running) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", ~running);
    return text;
}

int32_t HexTextToBytes(const std::string& text, Bytes* bytes) {
    if (!bytes || text.size() % 2 != 0) return -2;
    bytes->clear();
    if (text.empty()) return 0;
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '.') digits += c;
    bytes->assign(digits.size() / 2, 0);
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int high = value(digits[i]), low = value(digits[i + 1]);
        if (high < 0 || low < 0) return -3;
        (*bytes)[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    return 0;
}

int32_t BytesToHexText(const Bytes& bytes, std::string* text, bool grouping) {
    if (!text) return -2;
    if (bytes.empty()) return 0;
    std::string out;
    char digits[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        out += digits;
        if (grouping && i % 2 == 1) out += ' ';
    }
    *text = out;
    return 0;
}

bool IsLetterBandCellFile(const std::string& fileName) {
    return HasCellFileFrame(fileName) && Contains(kLetterBands, std::string(1, fileName[2]).c_str());
}

bool IsBand8CellFile(const std::string& fileName) {
    if (!HasCellFileFrame(fileName)) return false;
    return (fileName[2] == '8' && fileName[3] == '0') || fileName[2] == 'P' || fileName[2] == 'Q';
}

std::string ToLetterBandName(const std::string& cellName) {
    if (cellName.size() != 8) return {};
    std::string out = cellName;
    out[2] = OtherBand(out[2], kDigitBands, kLetterBands);
    return out;
}

std::string ToDigitBandName(const std::string& cellName) {
    if (cellName.size() != 8) return {};
    std::string out = cellName;
    out[2] = OtherBand(out[2], kLetterBands, kDigitBands);
    return out;
}

bool HasTwinBandCellFile(const std::string& folder, int* budget) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            if (HasTwinBandCellFile(entry.path().string(), budget)) return true;
            if (*budget <= 0) return false;
            continue;
        }
        --*budget;
        const std::string name = entry.path().filename().string();
        if (IsCellFileName(name)) {
            const std::string cell = name.substr(0, 8);
            const std::string twin = IsLetterBandCellFile(name) ? ToDigitBandName(cell) : ToLetterBandName(cell);
            if (FileExists(folder + "/" + twin + "." + name.substr(9))) return true;
        }
        if (*budget <= 0) return false;
    }
    return false;
}

int32_t ResetDirectory(const std::string& folder, bool hidden) {
    (void)hidden;  // no hidden or system attribute here; the work folders are private instead
    if (folder.empty()) return -40;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec))) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code removeError;
            fs::remove_all(it->path(), removeError);  // links go, what they name stays
            if (removeError) return -40;
        }
        return ec ? -40 : 0;
    }
    if (fs::exists(fs::symlink_status(folder, ec))) return -40;  // a file or a link stands in its place
    fs::create_directories(folder, ec);
    return ec || !fs::is_directory(folder) ? -40 : 0;
}

int32_t CopyMediaTree(const std::string& source, const std::string& destination) {
    if (source.empty() || destination.empty()) return -40;
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return -40;
    if (!fs::is_directory(destination, ec)) {
        fs::create_directories(destination, ec);
        if (ec || !fs::is_directory(destination)) return -40;
    }
    const bool internalDatabase = Contains(source, "/INFO/RAZAVA/InternalDB");
    static const char* const kSkipped[] = {"/INFO/ADP",
                                           "/INFO/eNP",
                                           "/INFO/NSW",
                                           "/INFO/SENC",
                                           "/INFO/RAZAVA/Setup",
                                           "$RECYCLE.BIN",
                                           "System Volume Information"};
    std::vector<std::string> folders;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string from = source + "/" + name, to = destination + "/" + name;
        std::error_code typeError;
        if (it->is_symlink(typeError)) continue;  // a medium's links could reach anything
        if (it->is_directory(typeError)) {
            bool skip = false;
            for (const char* part : kSkipped) skip = skip || Contains(from, part);
            if (!skip) folders.push_back(name);
            continue;
        }
        if (internalDatabase && !Contains(from, "ZirEdez.db3") && !Contains(from, "ENCSync.db3")) continue;
        std::error_code copyError;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, copyError);
        if (copyError) return -40;
    }
    if (ec) return -40;
    for (const std::string& name : folders) {
        const int32_t r = CopyMediaTree(source + "/" + name, destination + "/" + name);
        if (r < 0) return r;
    }
    return 0;
}

int32_t UnzipWithCrcCheck(const std::string& archive, const std::string& destination, std::string* firstPath,
                          bool skipCheck) {
    if (archive.empty() || !FileExists(archive) || destination.empty() || !FolderExists(destination)) return -2;
    std::vector<platform::zip::ZipExtracted> extracted;
    const platform::zip::ZipError e = platform::zip::ExtractZipTree(archive, destination, &extracted);
    if (firstPath && !extracted.empty()) *firstPath = extracted.front().path.string();
    if (e != platform::zip::ZipError::kNone) return -1;
    if (!skipCheck)
        for (const auto& member : extracted)
            if (!member.crcMatches) return -6;
    return 0;
}

std::string TimeRemainingText(double days) {
    if (days < 0 || !std::isfinite(days)) return "Unknown";
    const double whole = std::floor(days);
    const auto dayCount = static_cast<uint16_t>(static_cast<long long>(whole));
    const long long minutesOfDay = static_cast<long long>((days - whole) * 24 * 60 + 1e-9);
    const int hours = static_cast<int>(minutesOfDay / 60), minutes = static_cast<int>(minutesOfDay % 60);
    std::string text = "Estimated time remaining: ";
    char part[32];
    bool any = false;
    if (dayCount != 0) {
        std::snprintf(part, sizeof part, "%d days, ", dayCount);
        text += part;
        any = true;
    }
    if (hours != 0) {
        std::snprintf(part, sizeof part, "%d hours, ", hours);
        text += part;
        any = true;
    }
    if (minutes != 0) {
        std::snprintf(part, sizeof part, "%d minutes, ", minutes);
        text += part;
        any = true;
    }
    if (any)
        text.resize(text.size() - 2);
    else
        text += "Less than 1 minute";
    return text;
}

std::string PadLeftZeros(const std::string& text, size_t width) {
    if (text.empty() || text.size() >= width) return text;
    return std::string(width - text.size(), '0') + text;
}

std::string ToLocalPath(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

}  // namespace s63loader
