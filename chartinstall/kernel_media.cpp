#include "chartinstall/kernel_media.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "S63Loader/exchange_set_files.h"
#include "platform/chartkernel/database_objects.h"
#include "platform/chartkernel/kernel_factory.h"

namespace chartinstall {

namespace fs = std::filesystem;
using namespace chartkernel;

namespace {

constexpr const char* kCurrentFile = "current-database.txt";
constexpr const char* kStagingPrefix = ".staging-";

bool SafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

uint32_t FileCrc(const std::string& path, bool* ok) {
    uint32_t running = 0;
    const int32_t r = s63loader::CalcFileCrc32(&running, path);
    // An empty file is fine: its CRC is that of nothing.
    *ok = r == 0 || (r == -1 && fs::exists(path) && fs::file_size(path) == 0);
    if (r == -1 && *ok) running = 0xFFFFFFFFu;
    return ~running;
}

HRESULT CopyChecked(const std::string& from, const KernelManifest& manifest, const fs::path& to,
                    const std::function<void(int32_t)>& progress) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return kCdFileSystem;
    size_t done = 0;
    for (const KernelManifest::File& file : manifest.files) {
        const fs::path source = fs::path(from) / file.path;
        if (!fs::is_regular_file(source, ec)) return kCdMediumDamaged;
        fs::create_directories((to / file.path).parent_path(), ec);
        fs::copy_file(source, to / file.path, fs::copy_options::overwrite_existing, ec);
        if (ec) return kCdFileSystem;
        bool ok = false;
        if (FileCrc((to / file.path).string(), &ok) != file.crc || !ok) return kCdMediumDamaged;
        ++done;
        if (progress) progress(static_cast<int32_t>(done * 100 / std::max<size_t>(manifest.files.size(), 1)));
    }
    fs::copy_file(fs::path(from) / kManifestName, to / kManifestName, fs::copy_options::overwrite_existing, ec);
    return ec ? kCdFileSystem : S_OK;
}

}  // namespace

bool ReadKernelManifest(const std::string& folder, KernelManifest* manifest, std::string* why) {
    const auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    std::ifstream in(fs::path(folder) / kManifestName, std::ios::binary);
    if (!in) return fail("no manifest");
    KernelManifest m;
    std::string line;
    bool header = false, edition = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "KERNELDB") {
            int version = 0;
            if (!(fields >> version) || version != 1) return fail("unsupported manifest version");
            header = true;
        } else if (key == "NAME") {
            std::getline(fields >> std::ws, m.name);
        } else if (key == "EDITION") {
            if (!(fields >> m.edition)) return fail("bad edition");
            edition = true;
        } else if (key == "FILE") {
            std::string crc, path;
            fields >> crc;
            std::getline(fields >> std::ws, path);
            if (crc.size() != 8 || crc.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return fail("bad CRC of " + path);
            if (!SafeRelativePath(path)) return fail("bad path " + path);
            m.files.push_back({static_cast<uint32_t>(std::stoul(crc, nullptr, 16)), path});
        } else {
            return fail("unknown line " + key);
        }
    }
    if (!header || !edition || m.name.empty() || !IsValidDatabaseName(m.name)) return fail("incomplete manifest");
    if (manifest) *manifest = std::move(m);
    return true;
}

bool WriteKernelManifest(const std::string& folder, const std::string& name, int32_t edition) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = fs::relative(it->path(), folder, ec).generic_string();
        if (relative != kManifestName) files.push_back(relative);
    }
    if (ec) return false;
    std::sort(files.begin(), files.end());
    std::ofstream out(fs::path(folder) / kManifestName, std::ios::binary | std::ios::trunc);
    out << "KERNELDB 1\r\nNAME " << name << "\r\nEDITION " << edition << "\r\n";
    for (const std::string& file : files) {
        bool ok = false;
        const uint32_t crc = FileCrc((fs::path(folder) / file).string(), &ok);
        if (!ok) return false;
        char text[16];
        std::snprintf(text, sizeof text, "%08X", crc);
        out << "FILE " << text << " " << file << "\r\n";
    }
    return static_cast<bool>(out);
}

std::vector<std::string> KernelMediaAdmin::Databases() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(ChartArea(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec) && IsValidDatabaseName(name) && fs::is_regular_file(it->path() / "catalogue.db", ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

HRESULT KernelMediaAdmin::GetCount(int32_t* count) {
    if (!count) return E_POINTER;
    *count = static_cast<int32_t>(Databases().size());
    return S_OK;
}

HRESULT KernelMediaAdmin::GetName(int32_t index, std::string* name) {
    const std::vector<std::string> names = Databases();
    if (!name) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return E_INVALIDARG;
    *name = names[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT KernelMediaAdmin::GetEdition(int32_t index, int32_t* edition) {
    std::string folder;
    if (!edition) return E_POINTER;
    if (const HRESULT hr = GetFolder(index, &folder); hr < 0) return hr;
    KernelManifest manifest;
    *edition = ReadKernelManifest(folder, &manifest) ? manifest.edition : 0;
    return S_OK;
}

HRESULT KernelMediaAdmin::GetCurrent(int32_t* index) {
    if (!index) return E_POINTER;
    std::ifstream in(fs::path(ChartArea()) / kCurrentFile);
    std::string name;
    std::getline(in, name);
    const std::vector<std::string> names = Databases();
    const auto it = std::find(names.begin(), names.end(), name);
    *index = it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
    return S_OK;
}

HRESULT KernelMediaAdmin::SetCurrent(int32_t index) {
    std::string name;
    if (const HRESULT hr = GetName(index, &name); hr < 0) return hr;
    std::ofstream out(fs::path(ChartArea()) / kCurrentFile, std::ios::trunc);
    out << name << "\n";
    return out ? S_OK : kCdFileSystem;
}

HRESULT KernelMediaAdmin::Examine(const std::string& folder, std::string* name, int32_t* edition, int32_t* other) {
    if (!name || !edition) return E_POINTER;
    KernelManifest manifest;
    if (!ReadKernelManifest(folder, &manifest)) return kCdBadFolder;
    *name = manifest.name;
    *edition = manifest.edition;
    if (other) *other = static_cast<int32_t>(manifest.files.size());
    return S_OK;
}

HRESULT KernelMediaAdmin::CheckSignature(const std::string& folder, int32_t* valid) {
    if (!valid) return E_POINTER;
    *valid = 0;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return E_INVALIDARG;
    if (!fs::exists(fs::path(folder) / kManifestName)) return S_FALSE;  // nothing to check against
    KernelManifest manifest;
    if (!ReadKernelManifest(folder, &manifest)) return S_OK;  // a damaged manifest: invalid
    size_t done = 0;
    for (const KernelManifest::File& file : manifest.files) {
        bool ok = false;
        if (FileCrc((fs::path(folder) / file.path).string(), &ok) != file.crc || !ok) return S_OK;
        if (onProgress) onProgress(static_cast<int32_t>(++done * 100 / manifest.files.size()));
    }
    *valid = 1;
    return S_OK;
}

HRESULT KernelMediaAdmin::Copy(const std::string& folder, int32_t, std::string* copied) {
    if (!copied) return E_POINTER;
    KernelManifest manifest;
    if (!ReadKernelManifest(folder, &manifest)) return kCdBadFolder;
    uintmax_t needed = 0;
    std::error_code ec;
    for (const KernelManifest::File& file : manifest.files) {
        const uintmax_t size = fs::file_size(fs::path(folder) / file.path, ec);
        if (ec) return kCdMediumDamaged;
        needed += size;
    }
    const fs::space_info space = fs::space(ChartArea(), ec);
    if (!ec && space.available < needed) return kCdDiskFull;
    const fs::path target = fs::path(ChartArea()) / manifest.name;
    const fs::path staging = fs::path(ChartArea()) / (kStagingPrefix + manifest.name);
    fs::remove_all(staging, ec);
    if (const HRESULT hr = CopyChecked(folder, manifest, staging, onProgress); hr < 0) {
        fs::remove_all(staging, ec);
        return hr;
    }
    // A database not installed yet goes into place at once; an installed one
    // waits in the staging folder for Update.
    if (!fs::exists(target)) {
        fs::rename(staging, target, ec);
        if (ec) {
            fs::remove_all(staging, ec);
            return kCdFileSystem;
        }
        *copied = target.string();
    } else {
        *copied = staging.string();
    }
    return S_OK;
}

HRESULT KernelMediaAdmin::Update(const std::string& copied, int32_t) {
    const fs::path staging(copied);
    const std::string stagingName = staging.filename().string();
    if (staging.parent_path() != fs::path(ChartArea()) || stagingName.rfind(kStagingPrefix, 0) != 0)
        return E_INVALIDARG;
    KernelManifest manifest;
    if (!ReadKernelManifest(copied, &manifest)) return kCdMediumDamaged;
    const fs::path target = fs::path(ChartArea()) / manifest.name;
    const fs::path old = fs::path(ChartArea()) / (".old-" + manifest.name);
    std::error_code ec;
    fs::remove_all(old, ec);
    fs::rename(target, old, ec);
    if (ec) return kCdFileSystem;
    fs::rename(staging, target, ec);
    if (ec) {
        std::error_code back;
        fs::rename(old, target, back);  // the installed edition stays usable
        return kCdFileSystem;
    }
    fs::remove_all(old, ec);
    return S_OK;
}

HRESULT KernelMediaAdmin::Remove(int32_t index) {
    std::string folder;
    if (const HRESULT hr = GetFolder(index, &folder); hr < 0) return hr;
    // Taken out of the chart area in one step first, so a removal that
    // fails leaves the database whole rather than half deleted.
    const fs::path trash = fs::path(ChartArea()) / (".removing-" + fs::path(folder).filename().string());
    std::error_code ec;
    fs::remove_all(trash, ec);
    fs::rename(folder, trash, ec);
    if (ec) return kCdFileSystem;
    fs::remove_all(trash, ec);
    return S_OK;
}

HRESULT KernelMediaAdmin::GetFolder(int32_t index, std::string* folder) {
    std::string name;
    if (!folder) return E_POINTER;
    if (const HRESULT hr = GetName(index, &name); hr < 0) return hr;
    *folder = (fs::path(ChartArea()) / name).string();
    return S_OK;
}

}  // namespace chartinstall
