#include "platform/weatherservice/data_centre_control.h"

#include <iterator>

#include "platform/win/code_page.h"
#include "platform/win/file_replace.h"
#include "platform/win/guid.h"
#include "platform/win/ini_file.h"
#include "platform/win/path_inside.h"
#include "platform/win/text_files.h"
#include "platform/weatherservice/error_info.h"
#include "platform/weatherservice/exchange_protocol.h"

namespace weatherservice {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStateFile = "DCAM.ini";
constexpr const char* kStateSection = "Pending";
constexpr const char* kRequestFile = "DCAM_request.xml";
constexpr const char* kHandReplyFile = "DCAM_reply";
constexpr const char* kKeptSubscriptionFile = "DCAM_subscription";
constexpr const char* kConfigurationFile = "configuration.xml";
constexpr const char* kProposedRequestFile = "WeatherRequest.xml";

HRESULT Fail(HRESULT hr, const std::string& text) {
    SetErrorInfo(win::Cp1252ToUtf16(text));
    return hr;
}

std::string Ansi(const std::u16string& text) { return win::Utf16ToCp1252(text); }
std::u16string Wide(const std::string& text) { return win::Cp1252ToUtf16(text); }

bool SafeTicket(const std::string& ticket) {
    if (ticket.empty() || ticket.size() > 64) return false;
    for (char c : ticket)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
    return true;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

DataCentreControl::DataCentreControl(bool secondGeneration) : secondGeneration_(secondGeneration) {}

HRESULT DataCentreControl::Initialize(const std::u16string& systemId, const std::u16string& workingFolder,
                                      const std::u16string& /*appName*/, const std::u16string& /*appVersion*/) {
    if (systemId.empty() || workingFolder.empty())
        return Fail(E_INVALIDARG, "The system id and the working folder must be given.");
    working_ = fs::path(Ansi(workingFolder));
    std::error_code ec;
    fs::create_directories(working_, ec);
    if (!fs::is_directory(working_))
        return Fail(E_ACCESS_DENIED, "The working folder " + working_.string() + " cannot be created.");
    systemId_ = Ansi(systemId);
    std::string bytes;
    ControlSettings read;
    if (win::ReadFileBytes(working_ / kConfigurationFile, &bytes) &&
        ReadControlSettings(win::TextOfFileBytes(bytes), &read)) {
        configuration_ = win::TextOfFileBytes(bytes);
        settings_ = read;
    } else {
        configuration_ = DefaultConfiguration(secondGeneration_);
        ReadControlSettings(configuration_, &settings_);
    }
    LoadState();
    initialised_ = true;
    return S_OK;
}

HRESULT DataCentreControl::SetConfiguration(const std::u16string& document) {
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    ControlSettings read;
    const std::string text = Ansi(document);
    if (!ReadControlSettings(text, &read))
        return Fail(E_INVALIDARG, "The connection configuration is not a configuration document.");
    configuration_ = text;
    settings_ = read;
    return S_OK;
}

HRESULT DataCentreControl::GetConfiguration(std::u16string* document) {
    if (!document) return E_POINTER;
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    *document = u"\xFEFF" + Wide(configuration_);
    return S_OK;
}

HttpSettings DataCentreControl::HttpFor() const {
    HttpSettings h;
    h.baseUrl = settings_.httpHost.empty() ? kDataCentreAddress : settings_.httpHost;
    while (!h.baseUrl.empty() && h.baseUrl.back() == '/') h.baseUrl.pop_back();
    h.timeoutSeconds = settings_.timeoutSeconds;
    h.proxyType = settings_.proxyType;
    h.proxyServer = settings_.proxyServer;
    h.proxyPort = settings_.proxyPort;
    h.proxyLogin = settings_.proxyAuthType == 1;
    h.proxyUser = settings_.proxyUser;
    h.proxyPassword = settings_.proxyPassword;
    h.systemId = systemId_;
    return h;
}

HRESULT DataCentreControl::RaiseFolderEvent(int32_t id, std::u16string* text) {
    HRESULT hr = S_OK;
    for (auto& [cookie, sink] : sinks_) {
        EventArg arg;
        arg.type = EventArg::Type::StringByRef;
        arg.ref = text;
        hr = sink->Invoke(id, &arg, 1);
        if (!text->empty()) break;
    }
    return hr;
}

void DataCentreControl::RaiseNotify() {
    for (auto& [cookie, sink] : sinks_) sink->Invoke(kEventNotify, nullptr, 0);
}

HRESULT DataCentreControl::ExchangeFolders(Pending* pending) {
    std::u16string send = Wide(settings_.sendPath);
    std::u16string received = Wide(settings_.receivePath);
    if (send.empty()) RaiseFolderEvent(kEventQuerySendFolder, &send);
    if (received.empty()) RaiseFolderEvent(kEventQueryReceivedFolder, &received);
    if (send.empty() || received.empty()) return Fail(E_INVALIDARG, "No exchange folder is configured.");
    pending->sendFolder = fs::path(Ansi(send));
    pending->receivedFolder = fs::path(Ansi(received));
    std::error_code ec;
    fs::create_directories(pending->sendFolder, ec);
    fs::create_directories(pending->receivedFolder, ec);
    if (!fs::is_directory(pending->sendFolder) || !fs::is_directory(pending->receivedFolder))
        return Fail(E_ACCESS_DENIED, "The exchange folders " + pending->sendFolder.string() + " and " +
                                         pending->receivedFolder.string() + " cannot be used.");
    return S_OK;
}

HRESULT DataCentreControl::Deliver(Pending* pending) {
    switch (pending->protocol) {
        case exchange::kProtocolInternet: {
            HttpReply reply;
            std::string error;
            const HRESULT hr = HttpCall(HttpFor(), "POST", exchange::kSendRequest, pending->request, &reply, &error);
            if (Failed(hr)) return Fail(hr, error);
            if (reply.status != 200)
                return Fail(E_FAIL, "The data centre refused the request: " + Trimmed(reply.body.substr(0, 300)));
            const std::string ticket = Trimmed(reply.body);
            if (!SafeTicket(ticket)) return Fail(E_FAIL, "The data centre's answer to the request is not readable.");
            pending->ticket = ticket;
            return S_OK;
        }
        case exchange::kProtocolFolder: {
            const HRESULT hr = ExchangeFolders(pending);
            if (Failed(hr)) return hr;
            if (pending->ticket.empty()) {
                std::string guid;
                if (!win::NewGuidText(&guid)) return Fail(E_FAIL, "No identifier could be made for the request.");
                pending->ticket = guid.substr(1, guid.size() - 2);
            }
            const fs::path file = pending->sendFolder / (pending->ticket + exchange::kRequestSuffix);
            if (!win::ReplaceFileContents(file, pending->request))
                return Fail(E_ACCESS_DENIED, "The request file " + file.string() + " cannot be written.");
            return S_OK;
        }
        case exchange::kProtocolFiles: {
            std::u16string path = Wide(kProposedRequestFile);
            for (auto& [cookie, sink] : sinks_) {
                EventArg arg;
                arg.type = EventArg::Type::StringByRef;
                arg.ref = &path;
                sink->Invoke(kEventQueryRequestFile, &arg, 1);
                break;
            }
            if (path.empty() || path == Wide(kProposedRequestFile))
                return Fail(E_INVALIDARG, "No place was given for the request file.");
            const fs::path file(Ansi(path));
            if (!win::ReplaceFileContents(file, pending->request))
                return Fail(E_ACCESS_DENIED, "The request file " + file.string() + " cannot be written.");
            for (auto& [cookie, sink] : sinks_) {
                EventArg args[2];
                args[0].value = path;
                args[1].value = u"";
                sink->Invoke(kEventRequestFileSaved, args, 2);
            }
            return S_OK;
        }
        case exchange::kProtocolSmtp:
        case exchange::kProtocolMapi:
            return Fail(E_NOTIMPL, "Requests by e-mail server or mail client cannot be sent from this workstation.");
        default:
            return Fail(E_INVALIDARG, "The communication type " + std::to_string(pending->protocol) + " is not known.");
    }
}

HRESULT DataCentreControl::SendRequest(const std::u16string& document) {
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    if (document.empty() || document.find(u'<') == std::u16string::npos)
        return Fail(E_INVALIDARG, "The request is not a document.");
    Pending next;
    next.protocol = settings_.protocolType;
    next.request = win::Utf16FileBytes(Ansi(document));
    const HRESULT hr = Deliver(&next);
    if (Failed(hr)) return hr;
    if (pending_) Forget(true);
    pending_ = std::move(next);
    lastStatus_.clear();
    handReply_.reset();
    SaveState();
    return S_OK;
}

HRESULT DataCentreControl::FetchStatus(std::string* statusFile) {
    switch (pending_->protocol) {
        case exchange::kProtocolInternet: {
            HttpReply reply;
            std::string error;
            const HRESULT hr = HttpCall(
                HttpFor(), "GET", std::string(exchange::kStatus) + "?ticket=" + pending_->ticket, "", &reply, &error);
            // The link may come back: a request is not given up for a poll that did not get through.
            if (Failed(hr)) return S_FALSE;
            if (reply.status == 404) return Fail(E_FAIL, "The data centre does not know the pending request.");
            if (reply.status != 200) return S_FALSE;
            *statusFile = std::move(reply.body);
            return S_OK;
        }
        case exchange::kProtocolFolder: {
            const fs::path file = pending_->receivedFolder / (pending_->ticket + exchange::kStatusSuffix);
            if (!fs::exists(file) || !win::ReadFileBytes(file, statusFile)) return S_FALSE;
            return S_OK;
        }
        case exchange::kProtocolFiles:
            if (!handReply_) return S_FALSE;
            *statusFile = handReply_->status;
            return S_OK;
        default: return S_FALSE;
    }
}

std::u16string DataCentreControl::StatusText(const std::string& statusFile) const {
    const std::u16string text = Wide(win::TextOfFileBytes(statusFile));
    return secondGeneration_ ? u"\xFEFF" + text : text;
}

HRESULT DataCentreControl::PeekResponse(std::u16string* status) {
    if (!status) return E_POINTER;
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    if (!pending_) return S_FALSE;
    std::string file;
    const HRESULT hr = FetchStatus(&file);
    if (hr != S_OK) return hr;
    if (file.empty() || file == lastStatus_) return S_FALSE;
    lastStatus_ = file;
    *status = StatusText(file);
    return S_OK;
}

HRESULT DataCentreControl::FetchReply(ReplyPackage* package) {
    std::string bytes;
    std::string reason;
    switch (pending_->protocol) {
        case exchange::kProtocolInternet: {
            HttpReply reply;
            std::string error;
            const HRESULT hr = HttpCall(HttpFor(), "GET", std::string(exchange::kReply) + "?ticket=" + pending_->ticket,
                                        "", &reply, &error);
            if (Failed(hr)) return Fail(hr, error);
            if (reply.status == 409) return Fail(E_FAIL, "The data centre's answer is not complete yet.");
            if (reply.status != 200)
                return Fail(E_FAIL,
                            "The data centre did not deliver the answer: " + Trimmed(reply.body.substr(0, 300)));
            bytes = std::move(reply.body);
            break;
        }
        case exchange::kProtocolFolder: {
            const fs::path file = pending_->receivedFolder / (pending_->ticket + exchange::kReplySuffix);
            if (!win::ReadFileBytes(file, &bytes)) return Fail(E_FAIL, "The data centre's answer has not arrived yet.");
            break;
        }
        case exchange::kProtocolFiles:
            if (!handReply_) return Fail(E_FAIL, "No reply file has been loaded.");
            *package = *handReply_;
            return S_OK;
        default: return Fail(E_FAIL, "No answer can come by this communication type.");
    }
    if (!ReadReplyPackage(bytes, package, &reason))
        return Fail(E_CONNECTION_BROKEN, "The data centre's answer cannot be used: " + reason);
    return S_OK;
}

HRESULT DataCentreControl::StoreFiles(const std::vector<ReplyFile>& files, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        return Fail(E_ACCESS_DENIED, "The folder " + folder.string() + " cannot be created.");
    // A link in the folder must not carry a received file out of it; such
    // an answer is refused before anything of it is written.
    for (const ReplyFile& f : files)
        if (!win::LiesInside(folder, folder / f.name))
            return Fail(E_ACCESS_DENIED,
                        "The received file " + (folder / f.name).string() + " would leave its folder.");
    for (const ReplyFile& f : files) {
        const fs::path target = folder / f.name;
        fs::create_directories(target.parent_path(), ec);
        if (!win::ReplaceFileContents(target, f.bytes))
            return Fail(E_ACCESS_DENIED, "The received file " + target.string() + " cannot be written.");
    }
    return S_OK;
}

void DataCentreControl::Forget(bool tellDataCentre) {
    if (!pending_) return;
    if (tellDataCentre) {
        std::error_code ec;
        switch (pending_->protocol) {
            case exchange::kProtocolInternet: {
                std::string error;
                HttpCall(HttpFor(), "POST", std::string(exchange::kClose) + "?ticket=" + pending_->ticket, "", nullptr,
                         &error);
                break;
            }
            case exchange::kProtocolFolder:
                fs::remove(pending_->sendFolder / (pending_->ticket + exchange::kRequestSuffix), ec);
                fs::remove(pending_->receivedFolder / (pending_->ticket + exchange::kStatusSuffix), ec);
                fs::remove(pending_->receivedFolder / (pending_->ticket + exchange::kReplySuffix), ec);
                win::ReplaceFileContents(pending_->sendFolder / (pending_->ticket + exchange::kCancelSuffix), "");
                break;
            default: break;
        }
    }
    pending_.reset();
    handReply_.reset();
    lastStatus_.clear();
}

HRESULT DataCentreControl::GetResponse(std::u16string* document, const std::u16string* targetFolder) {
    if (!document) return E_POINTER;
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    if (!targetFolder) {
        Forget(true);
        SaveState();
        return S_OK;
    }
    const fs::path folder(Ansi(*targetFolder));
    if (!pending_) {
        if (keptSubscription_.empty()) return Fail(E_UNEXPECTED, "No request is pending.");
        const HRESULT hr = StoreFiles(keptSubscription_, folder);
        if (Failed(hr)) return hr;
        keptSubscription_.clear();
        SaveState();
        return S_OK;
    }
    ReplyPackage package;
    HRESULT hr = FetchReply(&package);
    if (Failed(hr)) return hr;
    std::vector<ReplyFile> data;
    std::vector<ReplyFile> subscription;
    const std::string part = kSubscriptionPart;
    for (ReplyFile& f : package.files) {
        if (f.name.compare(0, part.size(), part) == 0) {
            f.name = f.name.substr(part.size());
            subscription.push_back(std::move(f));
        } else {
            data.push_back(std::move(f));
        }
    }
    hr = StoreFiles(data, folder);
    if (Failed(hr)) return hr;
    keptSubscription_ = std::move(subscription);
    *document = StatusText(package.status);
    if (pending_->protocol == exchange::kProtocolFolder) {
        std::error_code ec;
        fs::remove(pending_->receivedFolder / (pending_->ticket + exchange::kStatusSuffix), ec);
        fs::remove(pending_->receivedFolder / (pending_->ticket + exchange::kReplySuffix), ec);
        pending_.reset();
    }
    Forget(true);
    SaveState();
    return S_OK;
}

HRESULT DataCentreControl::LoadResponseFile(const std::u16string& path) {
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    const fs::path file(Ansi(path));
    std::string bytes;
    if (!win::ReadFileBytes(file, &bytes))
        return Fail(E_FILE_NOT_FOUND, "The reply file " + file.string() + " cannot be read.");
    ReplyPackage package;
    std::string reason;
    if (!ReadReplyPackage(bytes, &package, &reason))
        return Fail(E_INVALIDARG, "The reply file " + file.string() + " cannot be used: " + reason);
    if (!pending_ || pending_->protocol != exchange::kProtocolFiles) {
        if (pending_) Forget(false);
        pending_ = Pending{};
        pending_->protocol = exchange::kProtocolFiles;
    }
    handReply_ = std::move(package);
    lastStatus_.clear();
    SaveState();
    RaiseNotify();
    return S_OK;
}

HRESULT DataCentreControl::Continue() {
    if (!initialised_) return Fail(E_UNEXPECTED, "The data-centre control is not initialised.");
    if (!pending_) return S_FALSE;
    switch (pending_->protocol) {
        case exchange::kProtocolInternet: {
            HttpReply reply;
            std::string error;
            HRESULT hr = HttpCall(HttpFor(), "GET", std::string(exchange::kStatus) + "?ticket=" + pending_->ticket, "",
                                  &reply, &error);
            if (Failed(hr)) return Fail(hr, error);
            if (reply.status != 404) return S_OK;
            // The data centre lost the request: deliver it again.
            hr = Deliver(&*pending_);
            if (Failed(hr)) return hr;
            lastStatus_.clear();
            SaveState();
            return S_OK;
        }
        case exchange::kProtocolFolder: {
            std::error_code ec;
            const bool known =
                fs::exists(pending_->sendFolder / (pending_->ticket + exchange::kRequestSuffix), ec) ||
                fs::exists(pending_->receivedFolder / (pending_->ticket + exchange::kStatusSuffix), ec) ||
                fs::exists(pending_->receivedFolder / (pending_->ticket + exchange::kReplySuffix), ec);
            if (known) return S_OK;
            return Deliver(&*pending_);
        }
        default: return S_OK;
    }
}

HRESULT DataCentreControl::Advise(ControlEvents* sink, uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = nextCookie_++;
    sinks_[*cookie] = sink;
    return S_OK;
}

HRESULT DataCentreControl::Unadvise(uint32_t cookie) {
    return sinks_.erase(cookie) ? S_OK : Fail(E_INVALIDARG, "No sink is connected under that cookie.");
}

void DataCentreControl::SaveState() {
    if (working_.empty()) return;
    std::error_code ec;
    {
        win::IniFile state(working_ / kStateFile);
        state.EraseSection(kStateSection);
        if (pending_) {
            state.WriteString(kStateSection, "Ticket", pending_->ticket);
            state.WriteInteger(kStateSection, "Protocol", pending_->protocol);
            state.WriteString(kStateSection, "SendFolder", pending_->sendFolder.string());
            state.WriteString(kStateSection, "ReceivedFolder", pending_->receivedFolder.string());
        }
        state.UpdateFile();
    }
    if (pending_)
        win::ReplaceFileContents(working_ / kRequestFile, pending_->request);
    else
        fs::remove(working_ / kRequestFile, ec);
    if (handReply_)
        win::ReplaceFileContents(working_ / kHandReplyFile, WriteReplyPackage(*handReply_));
    else
        fs::remove(working_ / kHandReplyFile, ec);
    if (!keptSubscription_.empty())
        win::ReplaceFileContents(working_ / kKeptSubscriptionFile, WriteReplyPackage({"", keptSubscription_}));
    else
        fs::remove(working_ / kKeptSubscriptionFile, ec);
}

void DataCentreControl::LoadState() {
    pending_.reset();
    handReply_.reset();
    keptSubscription_.clear();
    win::IniFile state(working_ / kStateFile);
    if (state.SectionExists(kStateSection)) {
        Pending p;
        p.ticket = state.ReadString(kStateSection, "Ticket", "");
        p.protocol = state.ReadInteger(kStateSection, "Protocol", 0);
        p.sendFolder = state.ReadString(kStateSection, "SendFolder", "");
        p.receivedFolder = state.ReadString(kStateSection, "ReceivedFolder", "");
        if (win::ReadFileBytes(working_ / kRequestFile, &p.request) && p.protocol > 0) pending_ = std::move(p);
    }
    std::string bytes;
    ReplyPackage package;
    if (pending_ && win::ReadFileBytes(working_ / kHandReplyFile, &bytes) && ReadReplyPackage(bytes, &package, nullptr))
        handReply_ = std::move(package);
    if (win::ReadFileBytes(working_ / kKeptSubscriptionFile, &bytes) && ReadReplyPackage(bytes, &package, nullptr))
        keptSubscription_ = std::move(package.files);
}

}  // namespace weatherservice
