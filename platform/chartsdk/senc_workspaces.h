#pragma once
// The SENC databases of the SDK as geodatabase workspaces: a folder with the
// builder's catalogue ("senc.cat") or a geodatabase catalogue ("root.cat").
// A workspace's name and compile time are the catalogue's meta values
// "name" and "compiled" (seconds since 1970 UTC); one written before those
// existed is named by its folder and has no date. The installed databases
// are the workspaces directly below the geodatabase root, in folder-name
// order. Every call reads the files afresh; nothing is kept.
#include <string>
#include <vector>

namespace chartsdk {

struct SencWorkspaceInfo {
    std::string name;
    double compiled = 0;  // date-time (days since 30 December 1899), 0 none
};

// False when the folder holds no SENC database.
bool ReadSencWorkspace(const std::string& folder, SencWorkspaceInfo* info);
// The folders of the installed databases.
std::vector<std::string> InstalledSencWorkspaces();
// The folder of the first installed database named `name`; empty when none.
std::string FindSencCatalogPath(const std::string& name);
// Compile date of the first installed database named `name`; 0 when none.
double SencCatalogDateByName(const std::string& name);
// Compile date of the database in the folder; 0 when none or no date.
double SencCatalogDate(const std::string& folder);
// The catalogue's flag that the database is kept up to date from a
// removable medium rather than from the ENC storage (meta value
// "from_media" "1"); false when the folder holds no geodatabase catalogue.
bool SencCatalogFlag(const std::string& folder);

}  // namespace chartsdk
