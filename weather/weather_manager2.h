#pragma once

// The weather display manager: the one object through which a forecast
// reaches the chart. It owns the weather database, loads forecasts (a GRIB
// file or a weather database folder) and cyclone files into it, keeps the
// time range of the loaded data and the time the overlay shows, the display
// records of the 17 parameter classes, the alarm conditions and the
// draw-parameter list of the chart view's weather layer.
//
// Threads. A forecast loads on a loading thread of its own: it decodes into
// a copy of the database and describes it (parameters, times) without
// touching the manager's state; the main thread takes the result over whole
// in TakeOverLoad, on the load's end message. So the layer, the read-out
// and the time line never see half-replaced data, and the alarm sets are
// validated on the main thread with the editor. One load runs at a time.
// The chart view's drawing thread reads only IsShown, IsLayerDisabled
// (atomics) and LayerSnapshot (under layerMutex_); the download reads
// LoadedDataPath (under pathMutex_).
// Everything else runs on the main thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/weatherservice/conditions_interpreter.h"
#include "platform/win/caught_failure.h"
#include "platform/weatherservice/weather_database.h"
#include "platform/weatherservice/weather_layer.h"
#include "weather/alarm_condition.h"
#include "weather/download/weather_links.h"
#include "weather/weather_objects.h"
#include "weather/weather_records.h"
#include "weather/weather_view.h"

namespace weather {

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// An OLE date not yet set, and the empty range's ends.
inline constexpr double kTimeNotSet = 2.2250738585072014e-308;
inline constexpr double kTimeNone = 1.7976931348623157e308;

class WeatherManager2 final : public weatherdl::LoadedWeatherData {
public:
    // Weather.ini holds [Weather Params] and [Alarm Conditions]; an empty path
    // keeps no settings.
    explicit WeatherManager2(std::filesystem::path settingsFile = {});
    // Writes the settings; failures are logged and, when they throw, counted in ClosingFailures.
    ~WeatherManager2() override;
    static win::FailureCounts& ClosingFailures();
    // Forecast loads ended by an exception on the loading thread, by kind.
    static win::FailureCounts& LoadFailures();
    WeatherManager2(const WeatherManager2&) = delete;
    WeatherManager2& operator=(const WeatherManager2&) = delete;

    // ---- life cycle and state ------------------------------------------------------------
    // The main chart view, not owned; null for none.
    HRESULT Init(WeatherView* view);
    bool IsInitialised() const { return initialised_; }
    bool IsLayerDisabled() const { return loading_.load(); }
    bool IsDataLoaded() const { return initialised_ && dataLoaded_; }
    bool IsShown() const { return initialised_ && dataLoaded_ && shown_; }
    bool TakeNoCyclonesFlag();
    void Show();
    void Hide();
    HRESULT PrepareLayer(weatherservice::TopicId* topic) const;
    bool GetViewCentre(GeoPoint* out) const;
    bool GetOwnShipPosition(GeoPoint* out) const;

    // ---- loading ------------------------------------------------------------------------------
    // Starts a forecast load on the loading thread; false while one runs.
    // loaded runs on the loading thread when it ends: it should post the end
    // to the main thread, which then calls TakeOverLoad.
    bool StartLoad(const std::string& path, std::function<void()> loaded = {});
    // Main thread: takes a finished load over (waits for the thread first).
    // S_FALSE when there was nothing to take over.
    HRESULT TakeOverLoad();
    // Main thread: waits for a running load and takes it over.
    void WaitForLoad();
    // A whole load on the calling thread (main thread): true when the data
    // hold at least one parameter afterwards.
    bool LoadWeatherFile(const std::string& path);
    HRESULT LoadCycloneFile(const std::string& path);
    std::string GetWeatherLoadMessage() const { return weatherLoadMessage_; }
    std::string GetCycloneLoadMessage() const { return cycloneLoadMessage_; }
    void ClearLoadMessages();
    std::string WeatherFileName() const { return weatherFileName_; }
    std::string CycloneFileName() const { return cycloneFileName_; }
    std::string LoadedDataPath() const override;
    // The reason of the last failed load in one sentence, "" after success.
    std::string LastLoadError() const;

    // ---- drawing ------------------------------------------------------------------------------
    HRESULT BuildDrawParams();
    const std::vector<weatherservice::DrawParam>& GetDrawParams() const { return drawParams_; }
    void ClearDrawParams();
    HRESULT CountDrawParams(int* count) const;
    HRESULT GetParamClass(int32_t index, int32_t* paramClass) const;
    int32_t ParamCount() const { return paramCount_; }
    // What the drawing thread draws: null while nothing is to be drawn.
    std::shared_ptr<const weatherservice::WeatherLayerInput> LayerSnapshot() const;

    // ---- display records and Weather.ini [Weather Params] ----------------------------------------
    int32_t GetClassActive(int32_t paramClass) const;
    HRESULT SetClassActive(int32_t paramClass, int32_t value);
    HRESULT GetClassMetrics(int32_t paramClass, int32_t* value) const;
    HRESULT SetClassMetrics(int32_t paramClass, int32_t value);
    HRESULT GetClassPointSymbol(int32_t paramClass, int32_t* value) const;
    HRESULT SetClassPointSymbol(int32_t paramClass, int32_t value);
    HRESULT GetClassUnits(int32_t paramClass, int32_t* value) const;
    HRESULT SetClassUnits(int32_t paramClass, int32_t value);
    bool GetWindInKnots() const { return windInKnots_; }
    void SetWindInKnots(bool value) { windInKnots_ = value; }
    HRESULT ReadParamSettings();
    HRESULT WriteParamSettings();

    // ---- parameter catalogue and value texts ------------------------------------------------------
    HRESULT FormatValue(int32_t metric, const weatherservice::WeatherValue& value, TWValue* record) const;
    HRESULT DescribeParam(TWParam* param) const;
    HRESULT GetParams(std::vector<TWParam>* list) const;
    HRESULT ApplyParam(const TWParam* param);
    HRESULT SetParams(const std::vector<TWParam>* list, bool redraw);

    // ---- time ------------------------------------------------------------------------------------
    HRESULT GetCurrentTime(double* time) const;
    double GetCurrentTimeValue() const { return displayTime_; }
    HRESULT GetFirstTime(double* time) const;
    HRESULT GetLastTime(double* time) const;
    HRESULT SetCurrentTime(double time, bool redraw);
    HRESULT SetTimeOffset(double offset, bool redraw);
    double TimeOffset() const { return timeOffset_; }
    TWAlarmCondition& GetAlarmCondition() { return alarmCondition_; }
    std::string GetAlarmExpression() const { return alarmExpression_; }
    void UpdateAlarmExpression(bool redraw);
    const weatherservice::WeatherDatabase* GetWeatherInterface() const;

    // ---- values at a position and along a route ------------------------------------------------
    HRESULT GetPointValues(const GeoPoint* position, std::vector<TWValue>* list) const;
    HRESULT GetGraphParamValues(const GeoPoint* position, std::vector<TWGraphParam>* rows);
    HRESULT ConvertToDisplayUnits(int32_t paramClass, double* value) const;
    HRESULT GetRouteTimeSeries(const std::vector<TWRoutePoint>* route, std::vector<TWAttribute>* attributes,
                               std::vector<std::vector<s_TimeSeriesPoint>>* series, bool relativeDirections) const;
    HRESULT CheckRouteAlarms(std::vector<TWRoutePoint>* route);

    // The cyclone description's date and time in the workstation's short date
    // and long time forms; set by the program, ISO forms when empty.
    std::function<std::string(double oleDate)> shortDate;
    std::function<std::string(double oleDate)> longTime;

private:
    struct PendingLoad;
    static std::unique_ptr<PendingLoad> RunLoad(weatherservice::WeatherDatabase database, const std::string& path);
    void Apply(PendingLoad& load);
    void ComputeTimeRange();
    void RedrawIfShown(bool redraw);
    void PublishLayer();
    bool Ready() const { return initialised_ && dataLoaded_; }
    std::vector<std::pair<int32_t, int32_t>> QueryPairs(bool withCyclone, HRESULT* hr) const;
    void SendSymbol(int32_t paramClass, int32_t symbol);
    void SendUnits(int32_t paramClass, int32_t units);

    std::filesystem::path settingsFile_;
    weatherservice::WeatherDatabase database_;
    weatherservice::ConditionsInterpreter interpreter_;
    cWeatherObjects weatherObjects_;
    // Set on the main thread; the chart view's drawing thread reads them (IsShown).
    std::atomic<bool> initialised_{false};
    std::atomic<bool> dataLoaded_{false};
    std::atomic<bool> shown_{false};
    bool noCyclonesInEffect_ = false;
    bool windInKnots_ = false;
    std::atomic<bool> loading_{false};
    int32_t paramCount_ = 0;
    std::string alarmExpression_;
    std::string weatherLoadMessage_;
    std::string cycloneLoadMessage_;
    TWAlarmCondition alarmCondition_;
    std::string weatherFileName_;
    std::string cycloneFileName_;
    double displayTime_ = kTimeNotSet;
    double startTime_ = kTimeNone;
    double endTime_ = kTimeNotSet;
    double timeOffset_ = 0.0;
    std::vector<weatherservice::DrawParam> drawParams_;
    WeatherView* view_ = nullptr;

    std::thread loader_;
    std::mutex pendingMutex_;
    std::unique_ptr<PendingLoad> pending_;

    mutable std::mutex pathMutex_;
    std::string loadedPath_;
    std::string lastError_;

    mutable std::mutex layerMutex_;
    std::shared_ptr<const weatherservice::WeatherLayerInput> layer_;
};

// GRIB messages in a file, -1 when it cannot be read as GRIB.
int CountGribMessages(const std::string& path);
// The load result as the weather window shows it; "" for success.
std::string LoadResultText(HRESULT result);
// The catalogue name of a parameter class, "" for none.
std::string ParamClassName(int32_t paramClass);

}  // namespace weather
