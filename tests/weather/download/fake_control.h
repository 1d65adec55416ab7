#pragma once

// A data-centre control whose every answer a test sets, and which records
// what the manager asked of it.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/chartsdk/chart_versions.h"
#include "platform/weatherservice/dcam_control.h"
#include "platform/weatherservice/error_info.h"
#include "platform/win/code_page.h"
#include "platform/win/registry.h"
#include "support/temp_dir.h"
#include "weather/download/weather_dl_manager.h"
#include "xmlbind/weather_xml.h"

namespace weathertest {

namespace ws = weatherservice;

class FakeControl final : public ws::IDCAMControl {
public:
    struct Peek {
        ws::HRESULT result;
        std::string status;  // 8-bit; given back as the control of the current generation does
    };

    ws::HRESULT Initialize(const std::u16string& systemId, const std::u16string& folder, const std::u16string& app,
                           const std::u16string& version) override {
        Enter("Initialize");
        initializeArgs = {win::Utf16ToCp1252(systemId), win::Utf16ToCp1252(folder), win::Utf16ToCp1252(app),
                          win::Utf16ToCp1252(version)};
        return Answer(initializeResult);
    }
    ws::HRESULT SetConfiguration(const std::u16string& document) override {
        Enter("SetConfiguration");
        lastConfiguration = document;
        return Answer(setConfigurationResult);
    }
    ws::HRESULT GetConfiguration(std::u16string* document) override {
        Enter("GetConfiguration");
        if (getConfigurationResult >= 0) *document = u"\xFEFF" + win::Cp1252ToUtf16(configuration);
        return Answer(getConfigurationResult);
    }
    ws::HRESULT SendRequest(const std::u16string& document) override {
        Enter("SendRequest");
        sent.push_back(win::Utf16ToCp1252(document));
        return Answer(sendResult);
    }
    ws::HRESULT PeekResponse(std::u16string* status) override {
        Enter("PeekResponse");
        if (peeks.empty()) return ws::S_FALSE;
        const Peek p = peeks.front();
        peeks.pop_front();
        if (p.result >= 0 && p.result != ws::S_FALSE) *status = Text(p.status);
        return Answer(p.result);
    }
    ws::HRESULT GetResponse(std::u16string* document, const std::u16string* folder) override {
        Enter("GetResponse");
        responses.push_back(
            {win::Utf16ToCp1252(*document), folder ? std::optional(win::Utf16ToCp1252(*folder)) : std::nullopt});
        if (getResponseResult < 0) return Answer(getResponseResult);
        if (folder) {
            if (store) store(win::Utf16ToCp1252(*folder));
            if (finalAnswer) *document = Text(*finalAnswer);
        }
        return ws::S_OK;
    }
    ws::HRESULT LoadResponseFile(const std::u16string& path) override {
        Enter("LoadResponseFile");
        loadedReplies.push_back(win::Utf16ToCp1252(path));
        return Answer(loadResult);
    }
    ws::HRESULT Continue() override {
        Enter("Continue");
        return Answer(continueResult);
    }
    ws::HRESULT Advise(ws::ControlEvents* s, uint32_t* cookie) override {
        Enter("Advise");
        if (adviseResult < 0) return Answer(adviseResult);
        sink = s;
        *cookie = 7;
        return ws::S_OK;
    }
    ws::HRESULT Unadvise(uint32_t cookie) override {
        Enter("Unadvise");
        if (cookie == 7) sink = nullptr;
        return ws::S_OK;
    }

    // The control's generation decides whether its texts carry a mark.
    std::u16string Text(const std::string& text) const {
        return ChartKernelVersion >= 405 ? u"\xFEFF" + win::Cp1252ToUtf16(text) : win::Cp1252ToUtf16(text);
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    ws::HRESULT initializeResult = ws::S_OK;
    ws::HRESULT setConfigurationResult = ws::S_OK;
    ws::HRESULT getConfigurationResult = ws::S_OK;
    ws::HRESULT sendResult = ws::S_OK;
    ws::HRESULT getResponseResult = ws::S_OK;
    ws::HRESULT loadResult = ws::S_OK;
    ws::HRESULT continueResult = ws::S_OK;
    ws::HRESULT adviseResult = ws::S_OK;
    // The call that throws instead of answering; empty: none.
    std::string throwOn;
    // The description a failing call leaves; empty: none.
    std::string failureText;
    std::string configuration =
        "<Saved_Configuration><field ID=\"ProtocolType\" caption=\"T\" value=\"1\"/>"
        "<group ID=\"HTTPGroup\" caption=\"I\" filter=\"1\"><field ID=\"HttpTimeout\" caption=\"T\" value=\"31\"/>"
        "<field ID=\"HttpAutoSendReceive\" caption=\"A\" value=\"true\"/></group></Saved_Configuration>";
    std::deque<Peek> peeks;
    std::optional<std::string> finalAnswer;
    std::function<void(const std::string&)> store;

    std::vector<std::string> calls;
    std::vector<std::string> initializeArgs;
    std::u16string lastConfiguration;
    std::vector<std::string> sent;
    std::vector<std::pair<std::string, std::optional<std::string>>> responses;
    std::vector<std::string> loadedReplies;
    ws::ControlEvents* sink = nullptr;

private:
    void Enter(const char* call) {
        calls.push_back(call);
        if (throwOn == call) throw std::runtime_error("the control broke down");
    }
    ws::HRESULT Answer(ws::HRESULT result) {
        if (result < 0 && !failureText.empty()) ws::SetErrorInfo(win::Cp1252ToUtf16(failureText));
        return result;
    }
};

// A program folder with a registry store that holds a system id (unless
// told otherwise) and a manager over a FakeControl.
class ManagerRig {
public:
    explicit ManagerRig(bool withSystemId = true) {
        if (withSystemId) {
            win::Registry registry(dir.file(win::Registry::kFileName));
            registry.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "SystemID",
                                 "VESSEL-7");
        }
        std::filesystem::create_directories(dir.path() / "Weather" / "DARA");
        Renew();
    }

    // A new manager over a new control, as at the next start of the program.
    weatherdl::WeatherDLManager& Renew() {
        manager.reset();
        control = std::make_shared<FakeControl>();
        weatherdl::WeatherDLEnvironment env;
        env.programFolder = dir.path().string();
        env.createControl = [this](std::shared_ptr<ws::IDCAMControl>* out) {
            ++created;
            if (createResult < 0) {
                ws::SetErrorInfo(u"The control is not registered.");
                return createResult;
            }
            *out = control;
            return ws::S_OK;
        };
        env.log = [this](const std::string& text) { logged.push_back(text); };
        manager = std::make_unique<weatherdl::WeatherDLManager>(env);
        return *manager;
    }

    std::string Weather(const std::string& name = "") const {
        return name.empty() ? (dir.path() / "Weather").string() : (dir.path() / "Weather" / name).string();
    }

    testsupport::TempDir dir;
    std::shared_ptr<FakeControl> control;
    std::unique_ptr<weatherdl::WeatherDLManager> manager;
    ws::HRESULT createResult = ws::S_OK;
    int created = 0;
    std::vector<std::string> logged;
};

}  // namespace weathertest
