#include "S63Loader/s63_manager.h"

#include <algorithm>
#include <filesystem>

#include "S63Loader/status_texts.h"
#include "S63Loader/vendor_layouts.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

constexpr int kSignedCellBudget = 5000;
constexpr int kS57ScanEntries = 51;

bool EitherExists(const std::string& folder, const char* name) {
    return FileExists(folder + "/" + name) || FileExists(folder + "/ENC_ROOT/" + name);
}

// The first line of a marker file, empty when there is none.
std::string FirstLine(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadLines(path, &lines) || lines.empty()) return {};
    return lines[0];
}

bool HasCellFileForm(const std::string& name) {
    if (name.size() != 12) return false;
    for (size_t i = 9; i < 12; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

}  // namespace

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

S63Manager::S63Manager(std::string programFolder, KernelPrograms programs)
    : programFolder_(WithoutTrailingSlash(std::move(programFolder))), programs_(std::move(programs)) {
    medium.manager = this;
    mediaListing.owner = this;
}

std::vector<S63_PublicKey> S63Manager::Certificates() const {
    std::lock_guard lock(certificatesLock_);
    return certificates_;
}

void S63Manager::SetCertificates(std::vector<S63_PublicKey> certificates) {
    std::lock_guard lock(certificatesLock_);
    certificates_ = std::move(certificates);
}

int32_t S63Manager::LoadCertificate(const std::string& name) {
    if (name.empty()) return -2;
    try {
        const std::string stem = SystemFolder() + "/CERT/" + name;
        const std::string crtPath = stem + ".CRT", txtPath = stem + ".TXT";
        S63_PublicKey key;
        key.name = name;
        const std::string loadedMark = FirstLine(stem + ".LOADED");
        if (!loadedMark.empty() && FileExists(crtPath)) {
            uint32_t running = 0;
            const std::string crc = CalcFileCrc32(&running, crtPath) == 0 ? Crc32ToText(running) : std::string();
            if (!crc.empty() && crc == loadedMark && key.ReadCertificate(crtPath) == 0) {
                if (FileExists(txtPath)) {
                    S63_PublicKey text;
                    if (text.ReadKeyText(txtPath, 0) != 0) {
                        key.keyTextUnreadable = true;
                        key.keyTextMatches = true;
                    } else {
                        key.keyTextMatches = key.SameNumbers(text);
                    }
                } else {
                    key.keyTextMatches = true;
                }
                key.trusted = FirstLine(stem + ".TRUSTED") == crc;
            }
        }
        {
            std::lock_guard lock(certificatesLock_);
            auto it = std::find_if(certificates_.begin(), certificates_.end(),
                                   [&](const S63_PublicKey& k) { return k.name == name; });
            if (it != certificates_.end())
                *it = key;
            else if (name == "IHO")
                certificates_.insert(certificates_.begin(), key);
            else
                certificates_.push_back(key);
        }
        const bool iho = name == "IHO";
        if (key.expired) return iho ? -48 : -47;
        if (key.keyTextUnreadable) return iho ? -51 : -22;
        if (!key.valid) return iho ? -25 : -23;
        if (!key.keyTextMatches) return iho ? -24 : -21;
        if (!key.trusted) return iho ? -42 : -43;
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::LoadAllCertificates(std::string* errors) {
    try {
        int32_t result = 0;
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(SystemFolder() + "/CERT", ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // The pattern matches in any case; only ".LOADED" itself is cut off.
            if (name.size() < 7 || UpperText(name.substr(name.size() - 7)) != ".LOADED") continue;
            for (size_t at; (at = name.find(".LOADED")) != std::string::npos;) name.erase(at, 7);
            if (!name.empty() && name != "IHO") names.push_back(name);
        }
        for (const std::string& name : names) {
            const int32_t r = LoadCertificate(name);
            if (r < 0) {
                if (errors) *errors += name + ": " + S63StatusText(r) + "\n";
                result = r;
            }
        }
        return result;
    } catch (const std::exception&) { return -3; }
}

bool S63Manager::IsS63ExchangeSet(const std::string& folder) {
    if (folder.empty()) return false;
    try {
        const std::string root = WithoutTrailingSlash(folder);
        int budget = kSignedCellBudget;
        return EitherExists(root, "SERIAL.ENC") && EitherExists(root, "CATALOG.031") &&
               HasTwinBandCellFile(root, &budget);
    } catch (const std::exception&) { return false; }
}

bool S63Manager::IsAioExchangeSet(const std::string& folder) {
    if (folder.empty()) return false;
    const std::string root = WithoutTrailingSlash(folder);
    if (EitherExists(root, "SERIAL.AIO") && EitherExists(root, "CATALOG.031")) return true;
    return IsS57Source(root, true);
}

bool S63Manager::IsMediaListing(const std::string& folder) {
    return !folder.empty() && FileExists(WithoutTrailingSlash(folder) + "/MEDIA.TXT");
}

bool S63Manager::IsRazavaEncNavStick(const std::string& folder) {
    if (!IsS63ExchangeSet(folder)) return false;
    const std::string root = WithoutTrailingSlash(folder);
    return FileExists(root + layout::kRazavaArea) &&
           (FileExists(root + layout::kRazavaSyncDb) || FileExists(root + layout::kRazavaChartDb));
}

bool S63Manager::IsS57Source(const std::string& folder, bool aioCells) {
    if (folder.empty()) return false;
    try {
        const std::string root = WithoutTrailingSlash(folder);
        if (!aioCells && EitherExists(root, "CATALOG.031")) return true;
        const std::string scan = FolderExists(root + "/ENC_ROOT") ? root + "/ENC_ROOT" : root;
        if (!FolderExists(scan)) return false;
        bool cellSeen = false, aioSeen = false;
        int examined = 0;
        std::error_code ec;
        for (fs::directory_iterator it(scan, ec), end; !ec && it != end && examined < kS57ScanEntries;
             it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            ++examined;
            const std::string name = it->path().filename().string();
            if (!HasCellFileForm(name)) continue;
            if (IsLetterBandCellFile(name)) return false;
            cellSeen = true;
            if (IsBand8CellFile(name)) aioSeen = true;
        }
        return aioCells ? aioSeen : cellSeen && !aioSeen;
    } catch (const std::exception&) { return false; }
}

}  // namespace s63loader
