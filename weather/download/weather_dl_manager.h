#pragma once

// The weather download manager: the one object through which the program
// orders weather data from the chart maker's data centre and keeps what it
// received. It owns the connection configuration, the subscription, the one
// request that may be pending (a subscription or a data request), the lists
// of received forecasts, and the data-centre control with the sink through
// which the control's events reach it.
//
// Everything runs on the main thread; nothing here is locked. The weather
// window reads and writes the public members directly and shows errorText
// after a negative result. Operations answer a result code: negative is a
// failure (its text in errorText), 0 success, 1 nothing to do or no answer
// yet, 21 not initialised (or no control), 170 a request is already pending.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/weatherservice/dcam_control.h"
#include "weather/download/weather_dl_config.h"
#include "weather/download/weather_file_info.h"
#include "weather/download/weather_links.h"
#include "weather/download/weather_requests.h"
#include "weather/download/weather_subscription.h"

namespace weatherdl {

using weatherservice::HRESULT;

// What the program hands the manager when it makes it.
struct WeatherDLEnvironment {
    // The program folder; the weather folder is its "Weather".
    std::string programFolder;
    // The registry store holding the workstation's system id; empty: the one
    // of the program folder.
    std::string registryFile;
    // Makes the data-centre control; empty: the installed control.
    // Test seam: the program leaves it empty.
    std::function<HRESULT(std::shared_ptr<weatherservice::IDCAMControl>*)> createControl;
    // Where failures that no caller sees go; empty: the system log.
    // Test seam: the program leaves it empty.
    std::function<void(const std::string&)> log;
};

// The text for a result code: the thread's error description, else the
// system's message, else "Unidentified error", followed by " (HR=0x...)".
std::string FormatComError(int32_t code, std::string* text);

class WeatherDLManager {
public:
    class DARAControlEventsSink;

    explicit WeatherDLManager(WeatherDLEnvironment environment = {});
    ~WeatherDLManager();
    WeatherDLManager(const WeatherDLManager&) = delete;
    WeatherDLManager& operator=(const WeatherDLManager&) = delete;

    HRESULT Init();
    // Stores a pending request, releases the control; nothing when not
    // initialised.
    void Shutdown();
    HRESULT SetConfig();

    HRESULT RequestSubscription();
    HRESULT RequestData(const WeatherRequest& request);
    HRESULT ContinueRequest();
    HRESULT ContinueRequest(const std::string& replyFile);
    HRESULT CancelRequest();
    // One poll of the pending request; keepPolling tells whether to poll on.
    HRESULT TimerMethod(bool& keepPolling);

    HRESULT LoadInfoFiles();
    HRESULT CreateInfoFromRequest42();
    HRESULT CreateInfoFromRequest45();
    HRESULT CreateInfoFromRequest50();
    HRESULT DeleteWeatherFile(const int32_t& index);
    HRESULT DeleteOldWeatherFiles(const double& days, int32_t& deleted);
    // 0 when the folder is gone afterwards (or was never there).
    int32_t DeleteFolder(const std::string& path);

    // The control's events.
    HRESULT OnQueryRequestFile(std::u16string* path);
    HRESULT OnNotify();
    HRESULT OnQuerySendFolder(std::u16string* folder);
    HRESULT OnQueryReceivedFolder(std::u16string* folder);
    HRESULT OnRequestFileSaved(const std::u16string& path, const std::u16string& second);

    void SetDisplayManager(const LoadedWeatherData* display) { display_ = display; }
    void SetWeatherWindow(WeatherWindowLink* window) { window_ = window; }
    // Exceptions the operations caught and turned into E_FAIL.
    int exceptionsCaught() const { return exceptionsCaught_; }

    WeatherDLConfig config;
    WeatherSub subscription;
    WeatherSubRequest subRequest;
    bool subRequestPending = false;
    WeatherRequest reportedRequest;
    bool requestPending = false;
    WeatherRequest sentRequest;
    std::shared_ptr<weatherservice::IDCAMControl> control;
    std::string appName = "Ordan DARATest";
    std::string appVersion = "1.0";
    std::string weatherFolder;
    std::string errorText;
    std::vector<WeatherFileInfo> weatherFiles;   // every downloaded model, newest first
    std::vector<WeatherFileInfo> receivedFiles;  // the models of the current request
    bool initialised = false;
    std::unique_ptr<DARAControlEventsSink> eventSink;

private:
    HRESULT InitSteps();
    void Disconnect();
    // 21 with its text when the control cannot be used.
    bool Ready(HRESULT* result);
    HRESULT Failure(HRESULT code);
    HRESULT Failure(HRESULT code, const std::string& text);
    // Runs an operation, turning an exception into E_FAIL with its text.
    HRESULT Guarded(const char* operation, const std::function<HRESULT()>& body);
    void Log(const std::string& text) const;
    std::string ProgramFolderPath() const;
    std::string DaraFolder() const;
    std::string WeatherPath(const std::string& name) const;
    std::string ControlText(const std::u16string& text) const;
    void ResetRequests();
    HRESULT Send(const std::string& document);
    HRESULT PollData(const std::u16string& status, bool& keepPolling);
    HRESULT PollSubscription(const std::u16string& status, bool& keepPolling);
    void FetchSubscriptionWithData();
    void PurgeProductAndSubscriptionFiles(const std::string& folder) const;
    bool InsideWeatherFolder(const std::string& path) const;
    bool IsLoadedData(const std::string& path) const;
    bool RemoveData(const WeatherFileInfo& entry);
    std::string InfoFilePath(const WeatherFileInfo& entry) const;
    void EnterRecord(const WeatherFileInfo& record);
    void SortWeatherFiles();

    WeatherDLEnvironment environment_;
    const LoadedWeatherData* display_ = nullptr;
    WeatherWindowLink* window_ = nullptr;
    int exceptionsCaught_ = 0;
};

// The control's events reach the manager through this sink. It never owns
// the manager; the manager clears manager first when it disconnects, so an
// event that comes in meanwhile is answered with S_OK and nothing else.
class WeatherDLManager::DARAControlEventsSink final : public weatherservice::ControlEvents {
public:
    HRESULT Invoke(int32_t dispId, weatherservice::EventArg* args, int count) override {
        return InvokeEvent(dispId, args, count);
    }
    HRESULT InvokeEvent(int32_t dispId, weatherservice::EventArg* args, int count);

    WeatherDLManager* manager = nullptr;
    std::shared_ptr<weatherservice::IDCAMControl> source;
    uint32_t cookie = 0;
};

}  // namespace weatherdl
