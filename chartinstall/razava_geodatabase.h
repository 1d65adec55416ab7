#pragma once

// The chart installer's one access to the SDK's SENC geodatabase workspaces:
// the workspace factory, made on first use and kept to the end (a failed
// creation is tried again at the next call); a database folder opened as a
// workspace together with its manual-update folder; a workspace's name and
// texts; the installed database of a name with its compile date; and the
// catalogue's flag that the database is kept from a removable medium.
// The factory's first creation is guarded, since the SENC worker and the
// main thread may both reach it.

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/chartsdk/geodatabase_read.h"

namespace chartinstall {

class RazavaGeodatabase {
public:
    static RazavaGeodatabase& Instance();

    // A new reference to the factory; empty when it cannot be made.
    static sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> GetWorkspaceFactory();
    // Opens the database folder as a workspace. A path below a
    // "geodatabase" folder (and not of the "WorldUpdate" service) gets the
    // manual-update folder beside it: the first "geodatabase" replaced by
    // "manualupdate".
    bool OpenWorkspace(const std::string& path, sdk::SDKRefPtr<sdk::gdb::IWorkspace>* out);
    // The manual-update folder OpenWorkspace gives the path; empty for none.
    static std::string ManualUpdateFolder(const std::string& path);

    // The workspace's name; empty on any failure.
    static std::string GetWorkspaceName(const std::string& path);
    // A workspace property as text: 0, or the read's failure; 0x80000012 no
    // value; 0x80000004 a value that is no text.
    static int32_t GetWorkspaceText(sdk::gdb::IWorkspace* workspace, uint32_t index, std::string* out);
    // The folder of the first installed database of that name; empty when none.
    static std::string FindCatalogPath(const std::string& name);
    // Compile dates (days since 30 December 1899), 0 when none.
    static double GetCatalogDateByName(const std::string& name);
    static double GetCatalogDate(const std::string& path);
    // The database at the path is kept up to date from a removable medium.
    static bool IsCatalogFlagSet(const std::string& path);

private:
    RazavaGeodatabase() = default;
    std::mutex lock_;
    sdk::SDKRefPtr<sdk::gdb::IWorkspaceFactory> factory_;
};

}  // namespace chartinstall
