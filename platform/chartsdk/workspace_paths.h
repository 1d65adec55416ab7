#pragma once

// Where the SDK keeps its SENC geodatabase workspaces: the configured
// "geodatabase/root_path" (else "Geodatabases" in the program folder), one
// folder per database, "AIO" among them. Removals delete only below that
// root.

#include <string>

namespace chartsdk {

std::string GeodatabaseRoot();
// The folder of workspace `name` below the root; empty for a name that is
// empty, absolute or leaves the root.
std::string WorkspaceFolder(const std::string& name);
// Removes workspace `name`: 0 removed; 4 not installed; 0x80000004 a name
// that does not stay below the root; 0x80000016 the folder could not be removed.
int32_t RemoveWorkspace(const std::string& name);
// The ENC sources the SDK keeps for database `name` below its ENC storage
// root (`storageRoot`/`name`) are let go once the database was removed: 0
// removed, or nothing kept (no root, no such folder); 0x80000004 a name
// that does not stay below the root; 0x80000016 not removed.
int32_t RemoveFromEncStorage(const std::string& name, const std::string& storageRoot);

}  // namespace chartsdk
