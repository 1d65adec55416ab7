#include <filesystem>

#include "platform/chartsdk/chart_versions.h"
#include "platform/win/code_page.h"
#include "platform/win/text_files.h"
#include "weather/download/document_text.h"
#include "weather/download/weather_dl_manager.h"

namespace weatherdl {

namespace ws = weatherservice;
namespace fs = std::filesystem;

void WeatherDLManager::ResetRequests() {
    reportedRequest.Reset();
    subRequest = WeatherSubRequest{};
    sentRequest.Reset();
    receivedFiles.clear();
}

HRESULT WeatherDLManager::Send(const std::string& document) {
    const HRESULT hr = control->SendRequest(win::Cp1252ToUtf16(document));
    return ws::Failed(hr) ? Failure(hr) : ws::S_OK;
}

void WeatherDLManager::PurgeProductAndSubscriptionFiles(const std::string& folder) const {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EndsWith(name, ".xml")) continue;
        if (name.find(".products.xml") == std::string::npos && name.find(".subscription.xml") == std::string::npos)
            continue;
        if (!it->is_directory(ec)) doomed.push_back(it->path());
    }
    for (const fs::path& file : doomed) fs::remove(file, ec);
}

HRESULT WeatherDLManager::RequestSubscription() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("RequestSubscription", [this] {
        if (requestPending) return Failure(ws::ERROR_BUSY);
        ResetRequests();
        PurgeProductAndSubscriptionFiles(WeatherPath("Subscription"));
        std::string document;
        if (!subRequest.GenerateXml(&document))
            return Failure(ws::E_FAIL, "Could not generate subscription request xml data.");
        const HRESULT hr = Send(document);
        if (ws::Failed(hr)) return hr;
        requestPending = true;
        subRequestPending = true;
        return ws::S_OK;
    });
}

HRESULT WeatherDLManager::RequestData(const WeatherRequest& request) {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("RequestData", [this, &request] {
        if (requestPending) return Failure(ws::ERROR_BUSY);
        ResetRequests();
        sentRequest = request;
        std::string document;
        if (!sentRequest.GenerateXml(&document))
            return Failure(ws::E_FAIL, "Could not generate data request xml data.");
        const HRESULT hr = Send(document);
        if (ws::Failed(hr)) return hr;
        requestPending = true;
        subRequestPending = false;
        return ws::S_OK;
    });
}

HRESULT WeatherDLManager::ContinueRequest() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("ContinueRequest", [this] {
        if (!requestPending) return ws::S_FALSE;
        const HRESULT hr = control->Continue();
        return ws::Failed(hr) ? Failure(hr) : ws::S_OK;
    });
}

HRESULT WeatherDLManager::ContinueRequest(const std::string& replyFile) {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("ContinueRequest", [this, &replyFile] {
        if (!requestPending) return ws::S_FALSE;
        std::error_code ec;
        if (!fs::is_regular_file(replyFile, ec)) return Failure(ws::E_INVALIDARG);
        HRESULT hr = control->LoadResponseFile(win::Cp1252ToUtf16(replyFile));
        if (ws::Failed(hr)) return Failure(hr);
        bool keepPolling = true;
        hr = TimerMethod(keepPolling);
        if (!keepPolling) {
            requestPending = false;
            subRequestPending = false;
        }
        return hr;
    });
}

HRESULT WeatherDLManager::CancelRequest() {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("CancelRequest", [this] {
        if (!requestPending) return ws::S_FALSE;
        std::string document;
        const bool made = subRequestPending ? subRequest.GenerateXml(&document) : sentRequest.GenerateXml(&document);
        if (!made) return Failure(ws::E_FAIL, "Failed to create subscription request string in CancelRequest.");
        std::u16string text = win::Cp1252ToUtf16(document);
        const HRESULT hr = control->GetResponse(&text, nullptr);
        if (ws::Failed(hr)) return Failure(hr);
        subRequestPending = false;
        requestPending = false;
        return ws::S_OK;
    });
}

HRESULT WeatherDLManager::TimerMethod(bool& keepPolling) {
    HRESULT result = ws::S_OK;
    if (!Ready(&result)) return result;
    return Guarded("TimerMethod", [this, &keepPolling] {
        if (!requestPending) {
            keepPolling = false;
            return ws::S_OK;
        }
        std::u16string status;
        const HRESULT hr = control->PeekResponse(&status);
        if (ws::Failed(hr)) {
            keepPolling = false;
            return Failure(hr);
        }
        if (hr == ws::S_FALSE) {
            keepPolling = true;
            return ws::S_FALSE;
        }
        return subRequestPending ? PollSubscription(status, keepPolling) : PollData(status, keepPolling);
    });
}

HRESULT WeatherDLManager::PollSubscription(const std::u16string& status, bool& keepPolling) {
    std::string text = ControlText(status);
    if (!subRequest.ParseXml(&text)) {
        keepPolling = false;
        std::u16string answer = status;
        const HRESULT hr = control->GetResponse(&answer, nullptr);
        if (ws::Failed(hr)) return Failure(hr);
        return Failure(ws::E_FAIL, "Error parsing response peek.");
    }
    if (subRequest.percentage < 100) {
        keepPolling = true;
        return ws::S_OK;
    }
    keepPolling = false;
    std::u16string answer = status;
    const std::u16string folder = win::Cp1252ToUtf16(WeatherPath("Subscription"));
    const HRESULT hr = control->GetResponse(&answer, &folder);
    if (ws::Failed(hr)) return Failure(hr);
    std::string final = ControlText(answer);
    if (!subRequest.ParseXml(&final)) return Failure(ws::E_FAIL, "Could not parse GetResponse xml data.");
    return ws::S_OK;
}

HRESULT WeatherDLManager::PollData(const std::u16string& status, bool& keepPolling) {
    std::string text = ControlText(status);
    if (!reportedRequest.ParseXml(&text)) {
        keepPolling = false;
        std::u16string answer = status;
        const HRESULT hr = control->GetResponse(&answer, nullptr);
        if (ws::Failed(hr)) return Failure(hr);
        return Failure(ws::E_FAIL, "Error parsing respone peek.");
    }
    if (reportedRequest.id != sentRequest.id) {
        keepPolling = true;
        return ws::S_FALSE;
    }
    if (reportedRequest.percentage < 100) {
        keepPolling = true;
        return ws::S_OK;
    }
    keepPolling = false;
    const int32_t version = ChartKernelVersion;
    std::string target = weatherFolder;
    if (version >= kDatabaseVersion) {
        if (!PlainName(reportedRequest.id))
            return Failure(ws::E_FAIL, "The answer names a request that cannot have a folder of its own.");
        target = WeatherPath("WeatherGeoDBs/" + reportedRequest.id);
    }
    std::u16string answer = status;
    const std::u16string folder = win::Cp1252ToUtf16(target);
    HRESULT hr = control->GetResponse(&answer, &folder);
    if (ws::Failed(hr)) return Failure(hr);
    std::string final = ControlText(answer);
    if (!reportedRequest.ParseXml(&final)) return Failure(ws::E_FAIL, "Could not parse GetResponse xml data.");

    if (version >= kDatabaseVersion) {
        const fs::path carried = fs::path(target) / "Subscription.xml";
        std::error_code ec;
        if (fs::exists(carried, ec)) {
            const fs::path kept = WeatherPath("Subscription/Subscription.xml");
            fs::create_directories(kept.parent_path(), ec);
            if (fs::copy_file(carried, kept, fs::copy_options::overwrite_existing, ec) && !ec) fs::remove(carried, ec);
        }
    } else if (version < kSecondDialectVersion) {
        FetchSubscriptionWithData();
    }
    PurgeProductAndSubscriptionFiles(weatherFolder);

    if (version >= kDatabaseVersion)
        hr = CreateInfoFromRequest50();
    else if (version >= kSecondDialectVersion)
        hr = CreateInfoFromRequest45();
    else
        hr = CreateInfoFromRequest42();
    if (ws::Failed(hr)) return Failure(hr, "Error creating .winfo for downloaded weather files.");
    return ws::S_OK;
}

// The first generation fetches the subscription that came with the data
// with an empty subscription request. Its failure does not fail the download.
void WeatherDLManager::FetchSubscriptionWithData() {
    PurgeProductAndSubscriptionFiles(WeatherPath("Subscription"));
    try {
        WeatherSubRequest empty;
        std::string document;
        if (!empty.GenerateXml(&document)) return;
        std::u16string text = win::Cp1252ToUtf16(document);
        const std::u16string folder = win::Cp1252ToUtf16(WeatherPath("Subscription"));
        const HRESULT hr = control->GetResponse(&text, &folder);
        if (ws::Failed(hr)) Failure(hr);
    } catch (const std::exception&) {
        ++exceptionsCaught_;
        errorText = "Exception while getting subscription included with data download.";
    }
}

}  // namespace weatherdl
