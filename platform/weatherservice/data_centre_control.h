#pragma once

// Our data-centre control. It keeps the one pending request (its ticket,
// transport and document) in its working folder, so that a request sent
// before the program ended is still answered after the next start. It runs
// on the caller's thread and raises its events there.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/weatherservice/control_settings.h"
#include "platform/weatherservice/dcam_control.h"
#include "platform/weatherservice/http_client.h"
#include "platform/weatherservice/reply_package.h"

namespace weatherservice {

class DataCentreControl final : public IDCAMControl {
public:
    // secondGeneration: the status texts begin with a byte-order mark and the
    // built-in configuration is of the second generation.
    explicit DataCentreControl(bool secondGeneration);

    HRESULT Initialize(const std::u16string& systemId, const std::u16string& workingFolder,
                       const std::u16string& appName, const std::u16string& appVersion) override;
    HRESULT SetConfiguration(const std::u16string& document) override;
    HRESULT GetConfiguration(std::u16string* document) override;
    HRESULT SendRequest(const std::u16string& document) override;
    HRESULT PeekResponse(std::u16string* status) override;
    HRESULT GetResponse(std::u16string* document, const std::u16string* targetFolder) override;
    HRESULT LoadResponseFile(const std::u16string& path) override;
    HRESULT Continue() override;
    HRESULT Advise(ControlEvents* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

private:
    struct Pending {
        std::string ticket;
        int protocol = 0;
        std::filesystem::path sendFolder;
        std::filesystem::path receivedFolder;
        std::string request;  // the request file's bytes
    };

    HRESULT Deliver(Pending* pending);
    HRESULT ExchangeFolders(Pending* pending);
    // The status file of the pending request, or S_FALSE when there is none yet.
    HRESULT FetchStatus(std::string* statusFile);
    HRESULT FetchReply(ReplyPackage* package);
    HRESULT StoreFiles(const std::vector<ReplyFile>& files, const std::filesystem::path& folder);
    void Forget(bool tellDataCentre);
    std::u16string StatusText(const std::string& statusFile) const;
    HRESULT RaiseFolderEvent(int32_t id, std::u16string* text);
    void RaiseNotify();
    void SaveState();
    void LoadState();
    HttpSettings HttpFor() const;

    bool secondGeneration_;
    bool initialised_ = false;
    std::filesystem::path working_;
    std::string systemId_;
    std::string configuration_;
    ControlSettings settings_;
    std::optional<Pending> pending_;
    std::string lastStatus_;
    std::optional<ReplyPackage> handReply_;
    std::vector<ReplyFile> keptSubscription_;
    std::map<uint32_t, ControlEvents*> sinks_;
    uint32_t nextCookie_ = 1;
};

}  // namespace weatherservice
