#pragma once

// The demo exchange set imported into a chart database of a test's own chart
// area, for the tests of the kernel and of the chart layers above it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

namespace testsupport {

// Points the kernel's chart area at `area`, makes the database `name` there
// and opens it, with its import interface. Empty on success, else what failed.
inline std::string OpenNewDatabase(const std::filesystem::path& area, const std::string& name,
                                   chartkernel::ComPtr<chartkernel::IGeoDatabase>* db,
                                   chartkernel::ComPtr<chartkernel::IGeoDatabaseImport>* import) {
    using namespace chartkernel;
    SetChartArea(area.string());
    ComPtr<IInstalledDatabases> installed;
    if (CreateInstance(CLSID_InstalledDatabases, &installed) != S_OK || installed->Create(name) != S_OK)
        return "cannot create database " + name;
    if (CreateInstance(CLSID_GeoDatabase, db) != S_OK) return "cannot make a database object";
    if ((*db)->Open(name.c_str()) != S_OK) return "cannot open " + name + ": " + (*db)->LastError();
    if (db->As(import) != S_OK) return "no import interface";
    return {};
}

// Points the kernel's chart area at `area`, makes the database `name` there
// and imports the exchange set below `root` into it. Empty on success, else
// what failed.
inline std::string ImportDemoDatabase(const std::filesystem::path& area, const std::string& name,
                                      const std::filesystem::path& root,
                                      chartkernel::ComPtr<chartkernel::IGeoDatabase>* db,
                                      uint32_t* importedCount = nullptr) {
    using namespace chartkernel;
    ComPtr<IGeoDatabaseImport> import;
    if (std::string why = OpenNewDatabase(area, name, db, &import); !why.empty()) return why;
    uint32_t imported = 0, failed = 0;
    if (import->ImportFolder(root.string(), &imported, &failed) != S_OK)
        return "import of " + root.string() + " failed: " + (*db)->LastError();
    if (importedCount) *importedCount = imported;
    return {};
}

}  // namespace testsupport
