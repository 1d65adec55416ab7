#include "weather/weather_manager2.h"

#include <syslog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/weatherservice/grib_reader.h"
#include "platform/weatherservice/weather_classes.h"
#include "platform/win/caught_failure.h"

namespace weather {

namespace fs = std::filesystem;
namespace ws = weatherservice;

// What a load found, made on the loading thread, taken over on the main one.
struct WeatherManager2::PendingLoad {
    ws::WeatherDatabase database;
    std::string path;
    HRESULT result = S_OK;
    std::string message;
};

int CountGribMessages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<ws::GribMessage> messages;
    std::string why;
    if (in.bad() || !ws::FindGribMessages(bytes, &messages, &why)) return -1;
    return static_cast<int>(messages.size());
}

std::string LoadResultText(HRESULT result) {
    if (result >= 0) return "";
    switch (static_cast<uint32_t>(result)) {
        case 0xE0000001u: return "File is not found.";
        case 0xE0000002u: return "Corrupted or wrong format file.";
        case 0xE0000003u: return "The file data cannot be accessed.";
        case 0xE0000021u: return "The internal component processing the weather data cannot be created.";
        case 0xE0000024u: return "Wrong format of cyclones data.";
        case 0xE0000025u: return "Wrong point values in cyclones.";
        default: {
            char text[48];
            std::snprintf(text, sizeof text, "Error 0x%08X.", static_cast<unsigned>(result));
            return text;
        }
    }
}

WeatherManager2::WeatherManager2(fs::path settingsFile)
    : settingsFile_(std::move(settingsFile)), alarmCondition_(settingsFile_) {
    if (!settingsFile_.empty()) alarmCondition_.Load();
}

win::FailureCounts& WeatherManager2::ClosingFailures() {
    static win::FailureCounts counts;
    return counts;
}

win::FailureCounts& WeatherManager2::LoadFailures() {
    static win::FailureCounts counts;
    return counts;
}

WeatherManager2::~WeatherManager2() {
    if (loader_.joinable()) loader_.join();
    if (settingsFile_.empty()) return;
    // The closing edge: a destructor must not throw, so what cannot be
    // written is logged and counted, and the program goes on closing.
    try {
        const bool params = WriteParamSettings() == S_OK;
        const bool alarms = alarmCondition_.Save() == S_OK;
        if (!params || !alarms) syslog(LOG_ERR, "weather settings not saved to %s", settingsFile_.string().c_str());
    } catch (...) {
        const win::CaughtFailure failure = win::CurrentFailure();
        ClosingFailures().Add(failure.kind);
        syslog(LOG_ERR, "weather settings not saved (%s): %s", win::FailureKindName(failure.kind),
               failure.what.c_str());
    }
}

HRESULT WeatherManager2::Init(WeatherView* view) {
    view_ = view;
    ws::TopicId topic{};
    const HRESULT hr = database_.GetTopicId(&topic);
    if (hr != S_OK) return hr;
    ReadParamSettings();
    initialised_ = true;
    return S_OK;
}

bool WeatherManager2::TakeNoCyclonesFlag() {
    const bool flag = noCyclonesInEffect_;
    noCyclonesInEffect_ = false;
    return flag;
}

void WeatherManager2::Show() {
    const bool was = shown_;
    shown_ = true;
    PublishLayer();
    if (!was && view_) view_->Redraw();
}

void WeatherManager2::Hide() {
    const bool was = shown_;
    shown_ = false;
    PublishLayer();
    if (was && view_) view_->Redraw();
}

HRESULT WeatherManager2::PrepareLayer(ws::TopicId* topic) const {
    if (!topic || !initialised_) return E_FAIL;
    return database_.GetTopicId(topic);
}

bool WeatherManager2::GetViewCentre(GeoPoint* out) const {
    return out && view_ && view_->IsInitialised() && view_->Centre(out);
}

bool WeatherManager2::GetOwnShipPosition(GeoPoint* out) const {
    return out && view_ && view_->IsInitialised() && view_->OwnShipPosition(out);
}

// ---- loading ------------------------------------------------------------------------------------

std::unique_ptr<WeatherManager2::PendingLoad> WeatherManager2::RunLoad(ws::WeatherDatabase database,
                                                                      const std::string& path) {
    auto load = std::make_unique<PendingLoad>();
    load->path = path;
    std::string why;
    // The loading thread's edge: whatever escapes the load is counted, logged
    // and answered as a failed load, never let out of the thread.
    try {
        load->result = database.Open("");
        if (load->result >= 0) load->result = database.LoadForecast(path, &why);
    } catch (...) {
        const win::CaughtFailure failure = win::CurrentFailure();
        LoadFailures().Add(failure.kind);
        syslog(LOG_ERR, "weather forecast %s not loaded (%s): %s", path.c_str(), win::FailureKindName(failure.kind),
               failure.what.c_str());
        load->result = E_UNEXPECTED;
    }
    load->message = LoadResultText(load->result);
    // A damaged file is named with what is wrong with it; a file read in
    // part, with what was not read.
    if (load->result < 0 && !why.empty()) load->message += " " + why;
    if (load->result == S_FALSE) load->message = why;
    load->database = std::move(database);
    return load;
}

bool WeatherManager2::StartLoad(const std::string& path, std::function<void()> loaded) {
    if (loading_.exchange(true)) return false;
    if (loader_.joinable()) loader_.join();
    {
        std::lock_guard<std::mutex> lock(pathMutex_);
        loadedPath_.clear();
    }
    PublishLayer();  // the layer is left out while the load runs
    loader_ = std::thread([this, path, db = database_, loaded = std::move(loaded)]() mutable {
        auto load = RunLoad(std::move(db), path);
        {
            std::lock_guard<std::mutex> lock(pendingMutex_);
            pending_ = std::move(load);
        }
        if (loaded) loaded();
    });
    return true;
}

HRESULT WeatherManager2::TakeOverLoad() {
    if (loader_.joinable()) loader_.join();
    std::unique_ptr<PendingLoad> load;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        load = std::move(pending_);
    }
    if (!load) return S_FALSE;
    Apply(*load);
    loading_ = false;
    PublishLayer();
    return S_OK;
}

void WeatherManager2::WaitForLoad() { TakeOverLoad(); }

bool WeatherManager2::LoadWeatherFile(const std::string& path) {
    if (loading_.exchange(true)) return false;
    if (loader_.joinable()) loader_.join();
    auto load = RunLoad(database_, path);
    Apply(*load);
    loading_ = false;
    PublishLayer();
    return dataLoaded_;
}

void WeatherManager2::Apply(PendingLoad& load) {
    // Everything the last load left is replaced, also when this one failed
    // early: no flag, file name or draw parameter of it stays standing.
    database_ = std::move(load.database);
    database_.SetTimeOffset(timeOffset_);
    weatherFileName_.clear();
    weatherLoadMessage_ = load.message;
    paramCount_ = database_.ParamCount();
    ComputeTimeRange();
    std::vector<int32_t> classes;
    for (int32_t i = 0; i < paramCount_; ++i) {
        int32_t c = 0;
        if (database_.GetParamClass(i, &c) == S_OK) classes.push_back(c);
    }
    alarmCondition_.SetAvailableClasses(classes);
    alarmCondition_.ValidateAllSets();
    UpdateAlarmExpression(true);
    dataLoaded_ = paramCount_ > 0;
    const bool forecastHeld = database_.forecast() != nullptr;
    if (forecastHeld && load.result >= 0) weatherFileName_ = load.path;
    BuildDrawParams();
    std::lock_guard<std::mutex> lock(pathMutex_);
    loadedPath_ = weatherFileName_;
    lastError_ = weatherFileName_.empty() ? "The weather data " + load.path + " cannot be loaded." : "";
}

HRESULT WeatherManager2::LoadCycloneFile(const std::string& path) {
    if (loading_.load()) return E_ABORT;
    cycloneFileName_.clear();
    HRESULT hr = database_.Open("");
    if (hr < 0) return hr;
    hr = database_.LoadCyclones(path);
    cycloneLoadMessage_ = LoadResultText(hr);
    if (hr == S_FALSE) noCyclonesInEffect_ = true;
    else if (hr >= 0) noCyclonesInEffect_ = false;
    paramCount_ = database_.ParamCount();
    ComputeTimeRange();
    std::vector<int32_t> classes;
    for (int32_t i = 0; i < paramCount_; ++i) {
        int32_t c = 0;
        if (database_.GetParamClass(i, &c) == S_OK) classes.push_back(c);
    }
    alarmCondition_.SetAvailableClasses(classes);
    BuildDrawParams();
    dataLoaded_ = paramCount_ > 0;
    if (hr == S_OK) cycloneFileName_ = path;
    PublishLayer();
    return S_OK;
}

void WeatherManager2::ClearLoadMessages() {
    weatherLoadMessage_.clear();
    cycloneLoadMessage_.clear();
}

std::string WeatherManager2::LoadedDataPath() const {
    std::lock_guard<std::mutex> lock(pathMutex_);
    return loadedPath_;
}

std::string WeatherManager2::LastLoadError() const {
    std::lock_guard<std::mutex> lock(pathMutex_);
    return lastError_;
}

void WeatherManager2::ComputeTimeRange() {
    double fa = kTimeNone, fb = kTimeNotSet, ca = kTimeNone, cb = kTimeNotSet;
    for (int32_t i = 0; i < paramCount_; ++i) {
        double first = 0, last = 0;
        int32_t c = 0;
        if (database_.GetParamTimes(i, &first, &last) != S_OK || database_.GetParamClass(i, &c) != S_OK) continue;
        if (ws::IsCycloneClass(c)) {
            ca = std::min(ca, first);
            cb = std::max(cb, last);
        } else {
            fa = std::min(fa, first);
            fb = std::max(fb, last);
        }
    }
    const bool noCyclone = ca == kTimeNone || cb == kTimeNotSet;
    const bool noForecast = fa == kTimeNone || fb == kTimeNotSet;
    if (noCyclone) startTime_ = fa, endTime_ = fb;
    else if (noForecast) startTime_ = ca, endTime_ = cb;
    else if (cb < fa) startTime_ = fa, endTime_ = fb;
    else if (fb < ca) startTime_ = ca, endTime_ = cb;
    else startTime_ = std::min(fa, ca), endTime_ = std::max(fb, cb);
    if (displayTime_ < startTime_) displayTime_ = startTime_;
    if (displayTime_ > endTime_) displayTime_ = endTime_;
}

// ---- drawing ------------------------------------------------------------------------------------

HRESULT WeatherManager2::GetParamClass(int32_t index, int32_t* paramClass) const {
    if (!paramClass || index < 0 || index >= paramCount_) return E_INVALIDARG;
    *paramClass = 0;
    int32_t c = 0;
    if (database_.GetParamClass(index, &c) == S_OK) *paramClass = c;
    return S_OK;
}

HRESULT WeatherManager2::CountDrawParams(int* count) const {
    if (!count) return E_INVALIDARG;
    int n = 0;
    for (int32_t i = 0; i < paramCount_; ++i) {
        int32_t c = 0;
        GetParamClass(i, &c);
        const WeatherDisplayRecord* r = weatherObjects_.Find(c);
        if (!r || !r->active) continue;
        n += (r->metrics & 1 ? 1 : 0) + (r->metrics & 2 ? 1 : 0) + (r->metrics & 4 ? 1 : 0);
    }
    if (!alarmExpression_.empty()) {
        const WeatherDisplayRecord* zone = weatherObjects_.Find(ws::kClassAlarmZone);
        if (zone) n += (zone->metrics & 4 ? 1 : 0) + (zone->metrics & 1 ? 1 : 0);
    }
    *count = n;
    return S_OK;
}

void WeatherManager2::ClearDrawParams() { drawParams_.clear(); }

HRESULT WeatherManager2::BuildDrawParams() {
    ClearDrawParams();
    int n = 0;
    CountDrawParams(&n);
    if (n == 0 && alarmExpression_.empty()) {
        PublishLayer();
        return S_OK;
    }
    using P = ws::DrawParam;
    drawParams_.push_back({P::kTime, displayTime_, 0, {}});
    for (int32_t i = 0; i < paramCount_; ++i) {
        int32_t c = 0;
        GetParamClass(i, &c);
        if (c == 0) continue;
        const WeatherDisplayRecord* r = weatherObjects_.Find(c);
        if (!r || !r->active) continue;
        if (r->metrics & 1) drawParams_.push_back({P::kValues, 0, c, {}});
        if (r->metrics & 2) drawParams_.push_back({P::kLines, 0, c, {}});
        if (r->metrics & 4) drawParams_.push_back({P::kAreaFill, 0, c, {}});
    }
    if (!alarmExpression_.empty()) {
        const WeatherDisplayRecord* zone = weatherObjects_.Find(ws::kClassAlarmZone);
        if (zone && zone->active) {
            if (zone->metrics & 1) drawParams_.push_back({P::kValues, 0, ws::kClassAlarmZone, {}});
            if (zone->metrics & 4) drawParams_.push_back({P::kAreaFill, 0, ws::kClassAlarmZone, {}});
        }
        drawParams_.push_back({P::kAlarmExpression, 0, 0, alarmExpression_});
    }
    PublishLayer();
    return S_OK;
}

void WeatherManager2::PublishLayer() {
    std::shared_ptr<const ws::WeatherLayerInput> next;
    if (IsShown() && !loading_.load() && !drawParams_.empty()) {
        auto input = std::make_shared<ws::WeatherLayerInput>();
        input->database = database_;
        input->params = drawParams_;
        for (const WeatherDisplayRecord& r : weatherObjects_.records()) {
            if (r.paramClass < 1 || r.paramClass > 17) continue;
            input->pointSymbol[static_cast<size_t>(r.paramClass)] = r.pointSymbol;
            input->units[static_cast<size_t>(r.paramClass)] =
                r.paramClass == ws::kClassWind && windInKnots_ ? 32 : r.units;
        }
        next = std::move(input);
    }
    std::lock_guard<std::mutex> lock(layerMutex_);
    layer_ = std::move(next);
}

std::shared_ptr<const ws::WeatherLayerInput> WeatherManager2::LayerSnapshot() const {
    std::lock_guard<std::mutex> lock(layerMutex_);
    return layer_;
}

void WeatherManager2::RedrawIfShown(bool redraw) {
    PublishLayer();
    if (redraw && shown_ && view_ && view_->IsInitialised()) view_->Redraw();
}

}  // namespace weather
