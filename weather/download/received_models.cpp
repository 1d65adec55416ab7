#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/win/ole_date.h"
#include "platform/win/text_files.h"
#include "weather/download/document_text.h"
#include "weather/download/received_names.h"
#include "weather/download/weather_dl_manager.h"

namespace weatherdl {

namespace ws = weatherservice;
namespace fs = std::filesystem;

namespace {

// A received file whose name time lies more than this before the answer's
// send time belongs to an earlier request (just under one minute).
constexpr double kNameTimeTolerance = 0.00069444444;
// "yyyy-mm-dd_hh-nn-ss_": the product name starts behind it.
constexpr size_t kProductNameStart = 20;
constexpr const char* kSaveFailed = "Failed to generate .winfo file xml data for downloaded model.";

// One received file that may describe a model (the working record of the
// second generation's creator).
struct WeatherDataFile {
    std::string path;
    double fileTime = kNoTime;  // last write, local time
    std::string productName;
    std::string baseName;
};

double LastWriteTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return kNoTime;
    std::tm tm{};
    localtime_r(&st.st_mtim.tv_sec, &tm);
    double value = kNoTime;
    win::EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec < 60 ? tm.tm_sec : 59, static_cast<int>(st.st_mtim.tv_nsec / 1000000), &value);
    return value;
}

}  // namespace

void WeatherDLManager::EnterRecord(const WeatherFileInfo& record) {
    weatherFiles.push_back(record);
    receivedFiles.push_back(record);
}

namespace {

// The information of one requested product.
WeatherFileInfo ProductInfo(const WeatherRequestProduct& p, const WeatherSub_Product& s,
                            const WeatherRequest& reported) {
    WeatherFileInfo info;
    info.name = s.name;
    info.description = s.description;
    info.sendTime = reported.sendTime;
    info.startDate = reported.startDate;
    info.period = p.period;
    info.timeStep = p.timeStep;
    info.north = p.north;
    info.south = p.south;
    info.west = p.west;
    info.east = p.east;
    for (int32_t id : p.objects) {
        const auto it = s.objects.find(id);
        if (it != s.objects.end()) info.objects.push_back(it->second);
    }
    return info;
}

// The received files of the weather folder that may describe a new model,
// by name.
std::vector<std::string> CandidateNames(const std::string& folder, const std::vector<WeatherFileInfo>& known) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!HasDataMark(name)) continue;
        const std::string path = folder + "/" + name;
        if (std::any_of(known.begin(), known.end(), [&](const WeatherFileInfo& k) { return k.fileName == path; }))
            continue;
        if (StripDataMarks(name).size() <= kProductNameStart + 1) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

HRESULT WeatherDLManager::CreateInfoFromRequest42() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("CreateInfoFromRequest42", [this] {
        const std::string winfo = WeatherPath("winfo");
        bool entered = false;
        for (const std::string& name : CandidateNames(weatherFolder, weatherFiles)) {
            const std::string base = StripDataMarks(name);
            const std::string productName = base.substr(kProductNameStart);
            const double nameTime = FileNameTime(base);
            for (const WeatherRequestProduct& p : sentRequest.products) {
                const auto s = subscription.products.find(p.productId);
                if (s == subscription.products.end() || s->second.name != productName) continue;
                if (reportedRequest.sendTime - nameTime > kNameTimeTolerance) continue;
                WeatherFileInfo info = ProductInfo(p, s->second, reportedRequest);
                info.fileName = WeatherPath(name);
                std::error_code ec;
                fs::create_directory(winfo, ec);
                if (!info.SaveFile(winfo + "/" + base + ".winfo"))
                    return Failure(ws::E_FAIL, "Failed to create .winfo file for downloaded model.");
                EnterRecord(info);
                entered = true;
                break;
            }
        }
        if (!entered) return ws::E_FAIL;
        SortWeatherFiles();
        return ws::S_OK;
    });
}

HRESULT WeatherDLManager::CreateInfoFromRequest45() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("CreateInfoFromRequest45", [this] {
        const std::string winfo = WeatherPath("winfo");
        std::vector<WeatherDataFile> candidates;
        for (const std::string& name : CandidateNames(weatherFolder, weatherFiles)) {
            WeatherDataFile f;
            f.path = WeatherPath(name);
            f.fileTime = LastWriteTime(f.path);
            f.baseName = StripDataMarks(name);
            f.productName = f.baseName.substr(kProductNameStart);
            candidates.push_back(std::move(f));
        }
        if (candidates.empty()) return ws::E_FAIL;
        std::sort(candidates.begin(), candidates.end(),
                  [](const WeatherDataFile& a, const WeatherDataFile& b) { return a.fileTime < b.fileTime; });
        int entered = 0;
        bool failed = false;
        for (const WeatherRequestProduct& p : sentRequest.products) {
            const auto s = subscription.products.find(p.productId);
            if (s == subscription.products.end()) continue;
            // The product's newest forecast; its cyclone file only when no
            // forecast came, so that the model listed is the one that loads.
            const auto ofProduct = [&](bool forecast) {
                return std::find_if(candidates.rbegin(), candidates.rend(), [&](const WeatherDataFile& f) {
                    return f.productName == s->second.name &&
                           (!forecast || f.path.find(kGribMark) != std::string::npos);
                });
            };
            auto newest = ofProduct(true);
            if (newest == candidates.rend()) newest = ofProduct(false);
            if (newest == candidates.rend()) continue;
            WeatherFileInfo info = ProductInfo(p, s->second, reportedRequest);
            info.fileName = newest->path;
            const std::string target = winfo + "/" + newest->baseName + ".winfo";
            candidates.erase(std::next(newest).base());
            std::error_code ec;
            fs::create_directory(winfo, ec);
            // A model whose information cannot be saved does not keep the
            // later ones from theirs; the failure is reported at the end.
            if (!info.SaveFile(target)) {
                errorText = kSaveFailed;
                failed = true;
                continue;
            }
            EnterRecord(info);
            ++entered;
        }
        if (entered > 0) SortWeatherFiles();
        return failed || entered == 0 ? ws::E_FAIL : ws::S_OK;
    });
}

HRESULT WeatherDLManager::CreateInfoFromRequest50() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("CreateInfoFromRequest50", [this] {
        WeatherFileInfo info;
        info.fileName = WeatherPath("WeatherGeoDBs/" + sentRequest.id);
        std::error_code ec;
        if (!PlainName(sentRequest.id) || !fs::is_directory(info.fileName, ec)) return ws::E_FAIL;
        bool first = true;
        for (const WeatherRequestProduct& p : sentRequest.products) {
            const auto s = subscription.products.find(p.productId);
            if (s == subscription.products.end()) continue;
            const WeatherFileInfo one = ProductInfo(p, s->second, reportedRequest);
            if (first) {
                const std::string fileName = info.fileName;
                info = one;
                info.fileName = fileName;
                first = false;
            } else {
                info.name += ", " + one.name;
                info.objects.insert(info.objects.end(), one.objects.begin(), one.objects.end());
            }
        }
        const std::string winfo = WeatherPath("winfo");
        fs::create_directory(winfo, ec);
        if (!info.SaveFile(winfo + "/" + sentRequest.id + ".winfo")) return Failure(ws::E_FAIL, kSaveFailed);
        EnterRecord(info);
        SortWeatherFiles();
        return ws::S_OK;
    });
}

}  // namespace weatherdl
