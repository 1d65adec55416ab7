#include "weather/download/weather_dl_manager.h"

#include <syslog.h>

#include <cstdio>
#include <filesystem>

#include "platform/chartsdk/chart_versions.h"
#include "platform/weatherservice/error_info.h"
#include "platform/win/code_page.h"
#include "platform/win/program_folder.h"
#include "platform/win/system_id.h"
#include "platform/win/system_messages.h"

namespace weatherdl {

namespace ws = weatherservice;

std::string FormatComError(int32_t code, std::string* text) {
    std::string message;
    std::u16string description;
    if (ws::GetErrorInfo(&description)) message = win::Utf16ToCp1252(description);
    if (message.empty()) {
        message = win::SystemMessageText(code);
        while (!message.empty()) {
            const unsigned char last = static_cast<unsigned char>(message.back());
            if (last > ' ' && last != '.') break;
            message.pop_back();
        }
    }
    if (message.empty()) message = "Unidentified error";
    char code_text[16];
    std::snprintf(code_text, sizeof code_text, "%#08x", static_cast<unsigned>(code));
    std::string result = message + " (HR=" + code_text + ")";
    if (text) *text = result;
    return result;
}

WeatherDLManager::WeatherDLManager(WeatherDLEnvironment environment) : environment_(std::move(environment)) {
    while (environment_.programFolder.size() > 1 && environment_.programFolder.back() == '/')
        environment_.programFolder.pop_back();
}

WeatherDLManager::~WeatherDLManager() { Shutdown(); }

void WeatherDLManager::Log(const std::string& text) const {
    if (environment_.log)
        environment_.log(text);
    else
        syslog(LOG_WARNING, "%s", text.c_str());
}

HRESULT WeatherDLManager::Failure(HRESULT code) {
    FormatComError(code, &errorText);
    return code;
}

HRESULT WeatherDLManager::Failure(HRESULT code, const std::string& text) {
    errorText = text;
    return code;
}

bool WeatherDLManager::Ready(HRESULT* result) {
    if (initialised && control) return true;
    *result = Failure(ws::ERROR_NOT_READY);
    return false;
}

HRESULT WeatherDLManager::Guarded(const char* operation, const std::function<HRESULT()>& body) {
    try {
        return body();
    } catch (const std::exception&) {
        ++exceptionsCaught_;
        return Failure(ws::E_FAIL, std::string("Exception occurred in ") + operation + ".");
    }
}

std::string WeatherDLManager::ProgramFolderPath() const {
    return environment_.programFolder.empty() ? win::ProgramFolder().string() : environment_.programFolder;
}

std::string WeatherDLManager::DaraFolder() const { return weatherFolder + "/DARA"; }

std::string WeatherDLManager::WeatherPath(const std::string& name) const {
    return (!weatherFolder.empty() && weatherFolder.back() == '/') ? weatherFolder + name : weatherFolder + "/" + name;
}

std::string WeatherDLManager::ControlText(const std::u16string& text) const {
    if (ChartKernelVersion < kSecondDialectVersion) return win::Utf16ToCp1252(text);
    return text.empty() ? std::string() : win::Utf16ToCp1252(std::u16string_view(text).substr(1));
}

void WeatherDLManager::Disconnect() {
    if (eventSink) {
        eventSink->manager = nullptr;
        if (control) control->Unadvise(eventSink->cookie);
        eventSink->source.reset();
        eventSink.reset();
    }
    control.reset();
}

HRESULT WeatherDLManager::Init() {
    if (initialised) return ws::S_OK;
    HRESULT result = ws::E_FAIL;
    try {
        result = InitSteps();
    } catch (const std::exception&) {
        ++exceptionsCaught_;
        Disconnect();
        errorText = "Exception occurred in Init.";
        return ws::E_FAIL;
    }
    if (result == ws::E_FAIL && errorText.empty()) errorText = "Unspecified error in Init.";
    return result;
}

HRESULT WeatherDLManager::InitSteps() {
    const std::string programFolder = ProgramFolderPath();
    weatherFolder = programFolder + "/Weather";
    const std::string dara = DaraFolder();

    const std::string registryFile = environment_.registryFile.empty()
                                         ? (std::filesystem::path(programFolder) / win::Registry::kFileName).string()
                                         : environment_.registryFile;
    const std::string systemId = win::ReadSystemId(win::Registry(registryFile));
    if (systemId.empty()) return Failure(ws::E_FAIL, "Z-Ivi System ID could not be located!");

    HRESULT hr = environment_.createControl ? environment_.createControl(&control) : ws::CreateDCAMControl(&control);
    if (ws::Failed(hr) || !control) {
        control.reset();
        return Failure(ws::Failed(hr) ? hr : ws::E_FAIL);
    }

    eventSink = std::make_unique<DARAControlEventsSink>();
    eventSink->manager = this;
    eventSink->source = control;
    hr = control->Advise(eventSink.get(), &eventSink->cookie);
    if (ws::Failed(hr)) {
        Failure(hr);
        eventSink->source.reset();
        eventSink.reset();
        control.reset();
        return hr;
    }

    hr = control->Initialize(win::Cp1252ToUtf16(systemId), win::Cp1252ToUtf16(dara), win::Cp1252ToUtf16(appName),
                             win::Cp1252ToUtf16(appVersion));
    if (ws::Failed(hr)) {
        Failure(hr);
        Disconnect();
        return hr;
    }

    if (!config.LoadFromFile(dara + "/configuration.xml")) {
        std::u16string document;
        hr = control->GetConfiguration(&document);
        if (ws::Failed(hr)) {
            Failure(hr);
            Disconnect();
            return hr;
        }
        // The control's text begins with a byte-order mark.
        const std::string text =
            document.empty() ? std::string() : win::Utf16ToCp1252(std::u16string_view(document).substr(1));
        if (!config.ReadXml(text)) {
            errorText = "Could not load configuration.xml";
            Disconnect();
            return ws::E_FAIL;
        }
    }

    LoadSubscriptionFile(&subscription, WeatherPath("Subscription/Subscription.xml"));

    subRequestPending = false;
    requestPending = false;
    std::error_code ec;
    const std::string storedSub = dara + "/Stored_SubReq.xml";
    const std::string storedData = dara + "/Stored_Req.xml";
    if (std::filesystem::exists(storedSub, ec) && subRequest.LoadFromFile(storedSub)) {
        subRequestPending = true;
        requestPending = true;
        std::filesystem::remove(storedSub, ec);
    } else if (std::filesystem::exists(storedData, ec) && sentRequest.LoadFromFile(storedData)) {
        reportedRequest = sentRequest;
        requestPending = true;
        std::filesystem::remove(storedData, ec);
    }

    initialised = true;
    return LoadInfoFiles();
}

void WeatherDLManager::Shutdown() {
    if (!initialised) return;
    try {
        weatherFiles.clear();
        const std::string dara = DaraFolder();
        if (subRequestPending) {
            WeatherSubRequest copy = subRequest;
            if (!copy.SaveToFile(dara + "/Stored_SubReq.xml"))
                Log("Weather download: the pending subscription request could not be stored in " + dara + ".");
        } else if (requestPending) {
            WeatherRequest copy = sentRequest;
            if (!copy.SaveToFile(dara + "/Stored_Req.xml"))
                Log("Weather download: the pending data request could not be stored in " + dara + ".");
        }
        Disconnect();
        initialised = false;
    } catch (const std::exception&) { ++exceptionsCaught_; }
}

HRESULT WeatherDLManager::SetConfig() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("SetConfig", [this] {
        if (!config.loaded) return Failure(ws::E_FAIL, "Configuration.xml has not been loaded.");
        std::string text;
        if (!config.WriteXml(&text)) return Failure(ws::E_FAIL, "Could not generate Configuration XML data.");
        const HRESULT hr = control->SetConfiguration(win::Cp1252ToUtf16(text));
        if (ws::Failed(hr)) return Failure(hr);
        if (!config.SaveToFile(DaraFolder() + "/configuration.xml"))
            return Failure(ws::E_FAIL, "Could not save configuration.xml changes.");
        return ws::S_OK;
    });
}

}  // namespace weatherdl
