#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/chartsdk/chart_versions.h"
#include "platform/win/ole_date.h"
#include "platform/win/path_inside.h"
#include "weather/download/document_text.h"
#include "weather/download/received_names.h"
#include "weather/download/weather_dl_manager.h"

namespace weatherdl {

namespace ws = weatherservice;
namespace fs = std::filesystem;

namespace {

// Windows error numbers DeleteFolder answers with.
constexpr int32_t kAccessDenied = 5;
constexpr int32_t kFolderNotEmpty = 145;

bool IsDataFileName(const std::string& name) { return ChartKernelVersion < kDatabaseVersion || HasDataMark(name); }

int32_t SystemCode(int error) {
    switch (error) {
        case ENOTEMPTY:
        case EEXIST: return kFolderNotEmpty;
        case EACCES:
        case EPERM:
        case EROFS: return kAccessDenied;
        default: return error ? error : -1;
    }
}

// A file that is already gone counts as deleted.
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

}  // namespace

std::string WeatherDLManager::InfoFilePath(const WeatherFileInfo& entry) const {
    const size_t cut = entry.fileName.find_last_of('/');
    std::string name = cut == std::string::npos ? entry.fileName : entry.fileName.substr(cut + 1);
    if (IsDataFileName(entry.fileName)) name = StripDataMarks(name);
    return WeatherPath("winfo/" + name + ".winfo");
}

// Deletions act only inside the weather folder: an information file names
// its data, and a damaged or foreign one must not make the program delete
// anything else.
bool WeatherDLManager::InsideWeatherFolder(const std::string& path) const {
    return win::LiesInside(weatherFolder, path);
}

bool WeatherDLManager::IsLoadedData(const std::string& path) const {
    return display_ && display_->LoadedDataPath() == path;
}

bool WeatherDLManager::RemoveData(const WeatherFileInfo& entry) {
    if (!InsideWeatherFolder(entry.fileName)) return false;
    if (IsDataFileName(entry.fileName)) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(entry.fileName, ec))) return false;
        return RemoveFile(entry.fileName);
    }
    return DeleteFolder(entry.fileName) == 0;
}

void WeatherDLManager::SortWeatherFiles() {
    std::sort(weatherFiles.begin(), weatherFiles.end(), WeatherInfoTimeGreater);
}

HRESULT WeatherDLManager::LoadInfoFiles() {
    return Guarded("LoadInfoFiles", [this] {
        const std::string folder = WeatherPath("winfo");
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return ws::S_OK;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (EndsWith(name, ".winfo")) names.push_back(std::move(name));
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            WeatherFileInfo info;
            if (info.LoadFile(folder + "/" + name)) weatherFiles.push_back(std::move(info));
        }
        SortWeatherFiles();
        return ws::S_OK;
    });
}

int32_t WeatherDLManager::DeleteFolder(const std::string& path) {
    try {
        std::error_code ec;
        if (path.empty() || !fs::is_directory(fs::symlink_status(path, ec))) return 0;
        if (!InsideWeatherFolder(path)) return kAccessDenied;
        int32_t code = 0;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path entry = it->path();
            const bool folder = fs::is_directory(fs::symlink_status(entry, ec));
            const int rc = folder ? ::rmdir(entry.c_str()) : ::unlink(entry.c_str());
            if (rc != 0) {
                code = SystemCode(errno);
                break;
            }
        }
        if (::rmdir(path.c_str()) != 0) code = SystemCode(errno);
        return code;
    } catch (const std::exception&) {
        ++exceptionsCaught_;
        return -1;
    }
}

HRESULT WeatherDLManager::DeleteWeatherFile(const int32_t& index) {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    if (weatherFiles.empty()) return Failure(ws::E_ABORT, "No weather files are present!");
    if (static_cast<uint32_t>(index) >= weatherFiles.size()) return Failure(ws::E_INVALIDARG);
    return Guarded("DeleteWeatherFile", [this, index] {
        // The data on show is never deleted.
        if (IsLoadedData(weatherFiles[static_cast<size_t>(index)].fileName))
            return Failure(ws::E_FAIL, "Cannot delete the currently loaded weather data file.");
        // The chosen entry goes, not the first of its name: two information
        // files may name the same data, and the mariner picked this row.
        const auto entry = weatherFiles.begin() + static_cast<std::ptrdiff_t>(index);
        // Data that cannot be deleted keeps its information file and its entry,
        // so that the mariner still sees it and can try again.
        if (!RemoveData(*entry)) return Failure(ws::E_FAIL, "Failed to erase weather data file!");
        const bool infoRemoved = RemoveFile(InfoFilePath(*entry));
        weatherFiles.erase(entry);
        if (!infoRemoved) return Failure(ws::E_FAIL, "Failed to erase weather info file!");
        return ws::S_OK;
    });
}

HRESULT WeatherDLManager::DeleteOldWeatherFiles(const double& days, int32_t& deleted) {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    if (weatherFiles.empty()) return Failure(ws::E_ABORT, "No weather files are present!");
    return Guarded("DeleteOldWeatherFiles", [this, &days, &deleted] {
        const double now = win::NowLocalDateTime();
        deleted = 0;
        bool allDone = true;
        for (size_t i = 0; i < weatherFiles.size();) {
            const WeatherFileInfo& entry = weatherFiles[i];
            if (now - entry.sendTime <= days || IsLoadedData(entry.fileName)) {
                ++i;
                continue;
            }
            if (!RemoveData(entry)) {
                allDone = false;
                ++i;
                continue;
            }
            if (!RemoveFile(InfoFilePath(entry))) {
                allDone = false;
                ++i;
                continue;
            }
            ++deleted;
            weatherFiles.erase(weatherFiles.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!allDone) return Failure(ws::E_FAIL, "Failed to delete one or more files.");
        return ws::S_OK;
    });
}

}  // namespace weatherdl
