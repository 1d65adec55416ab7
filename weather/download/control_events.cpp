#include <filesystem>

#include "platform/win/code_page.h"
#include "weather/download/weather_dl_manager.h"

namespace weatherdl {

namespace ws = weatherservice;

namespace {

// The text after the last '/' (or '\', as Windows paths of the control name it).
std::string LastComponent(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

bool IsStringByRef(const ws::EventArg& arg) { return arg.type == ws::EventArg::Type::StringByRef; }

}  // namespace

HRESULT WeatherDLManager::DARAControlEventsSink::InvokeEvent(int32_t dispId, ws::EventArg* args, int count) {
    if (!manager) return ws::S_OK;
    if (dispId != ws::kEventNotify && (!args || count <= 0)) return ws::DISP_E_PARAMNOTFOUND;
    switch (dispId) {
        case ws::kEventQueryRequestFile:
        case ws::kEventQuerySendFolder:
        case ws::kEventQueryReceivedFolder:
            if (!IsStringByRef(args[0])) return ws::DISP_E_TYPEMISMATCH;
            if (dispId == ws::kEventQueryRequestFile) return manager->OnQueryRequestFile(args[0].ref);
            if (dispId == ws::kEventQuerySendFolder) return manager->OnQuerySendFolder(args[0].ref);
            return manager->OnQueryReceivedFolder(args[0].ref);
        case ws::kEventNotify: return manager->OnNotify();
        case ws::kEventRequestFileSaved:
            if (count < 2) return ws::DISP_E_PARAMNOTFOUND;
            if (args[0].type != ws::EventArg::Type::String || args[1].type != ws::EventArg::Type::String)
                return ws::DISP_E_TYPEMISMATCH;
            return manager->OnRequestFileSaved(args[0].value, args[1].value);
        default: return ws::DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT WeatherDLManager::OnQueryRequestFile(std::u16string* path) {
    if (!path) return ws::E_INVALIDARG;
    std::string name = LastComponent(win::Utf16ToCp1252(*path));
    if (name.empty()) name = "Request.xml";
    std::string folder;
    if (window_) {
        const std::string wanted = window_->RequestFolder();
        std::error_code ec;
        if (!wanted.empty() && std::filesystem::is_directory(wanted, ec)) folder = WithSlash(wanted);
    }
    if (folder.empty()) folder = WithSlash(ProgramFolderPath());
    *path = win::Cp1252ToUtf16(folder + name);
    return ws::S_OK;
}

HRESULT WeatherDLManager::OnNotify() { return ws::S_OK; }

HRESULT WeatherDLManager::OnQuerySendFolder(std::u16string* folder) {
    if (!folder) return ws::E_INVALIDARG;
    *folder = win::Cp1252ToUtf16(weatherFolder + "/Send");
    return ws::S_OK;
}

HRESULT WeatherDLManager::OnQueryReceivedFolder(std::u16string* folder) {
    if (!folder) return ws::E_INVALIDARG;
    *folder = win::Cp1252ToUtf16(weatherFolder + "/Received");
    return ws::S_OK;
}

HRESULT WeatherDLManager::OnRequestFileSaved(const std::u16string& path, const std::u16string& /*second*/) {
    try {
        if (!window_) return ws::S_OK;
        const std::string saved = win::Utf16ToCp1252(path);
        if (!saved.empty()) {
            window_->SetRequestFileName(LastComponent(saved));
            const size_t cut = saved.find_last_of("/\\");
            window_->SetRequestFolder(cut == std::string::npos ? std::string() : saved.substr(0, cut + 1));
        }
        if (window_->DataButtonDown() && window_->RequestPageActive() && !window_->RequestFileLabelVisible())
            window_->ShowRequestFileLabel("Request file '" + window_->RequestFileName() + "' was saved to '" +
                                          window_->RequestFolder() + "'.");
    } catch (const std::exception&) { ++exceptionsCaught_; }
    return ws::S_OK;
}

}  // namespace weatherdl
