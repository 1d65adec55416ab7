#pragma once
// The one place that opens the AIO database ("root.cat" in the AIO folder
// below the SDK's geodatabase root) and hands the open workspace out. A
// missing database is no failure: success and no workspace.
#include <string>

#include "platform/chartsdk/geodatabase_read.h"
#include "platform/chartsdk/sdk_ref_count.h"
#include "platform/win/locks.h"

namespace razava {

class RazavaAIOWorkspaceProvider final : public sdk::SDKRefCounted<RazavaAIOWorkspaceProvider, sdk::ISDKComponent> {
public:
    RazavaAIOWorkspaceProvider();
    // Always 0x80000009; the out pointer is not touched.
    SDKResult QueryInterface(const char* name, void** out) override;

    // Opens (and caches) regardless of the enabled flag.
    virtual SDKResult IsDatabaseAvailable(bool& available);
    virtual SDKResult SetEnabled(const bool& enabled);
    virtual SDKResult GetEnabled(bool& enabled);
    // 0 with or without a workspace, 2 when disabled, failures with bit 31.
    virtual SDKResult GetWorkspace(sdk::SDKRefPtr<sdk::gdb::IWorkspace>& out);
    virtual SDKResult CloseWorkspace();
    virtual SDKResult Reset();

    // root path + "\" + sub-folder.
    virtual std::u16string GetAioDatabasePath(const std::u16string& subFolder);
    virtual std::u16string GetConfigString(const char* key);

    // The process-wide root path is read once per run; tests start over.
    static void ForgetRootPathForTests();

protected:
    friend class sdk::SDKRefCounted<RazavaAIOWorkspaceProvider, sdk::ISDKComponent>;
    virtual ~RazavaAIOWorkspaceProvider();
    virtual SDKResult OpenWorkspace(const bool& honourEnabled, sdk::SDKRefPtr<sdk::gdb::IWorkspace>& out);

private:
    bool enabled_ = true;
    ordan::util::CritSection lock_;  // enabled flag and the open workspace
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> workspace_;
};

// A workspace factory by component class id (also used by the installer).
SDKResult CreateWorkspaceFactory(const char* classId, sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory>* out);

}  // namespace razava
