#pragma once

// The SQLite catalogue of one chart database: one row per dataset with its
// identifier, cell name, header block, compilation scale, usage band,
// edition, update, dates, producer, coverage and the stored-form file.
// Values reach SQL only as bound parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace chartkernel {

struct CatalogueEntry {
    DataSetInfo info;
    std::string storeFile;  // relative to the database folder
    uint64_t storeSize = 0;
    std::string source;  // the imported base cell's path
};

class ChartCatalogue {
public:
    ChartCatalogue() = default;
    ~ChartCatalogue();
    ChartCatalogue(const ChartCatalogue&) = delete;
    ChartCatalogue& operator=(const ChartCatalogue&) = delete;

    // Opens (creating when asked) the catalogue file.
    HRESULT Open(const std::string& file, bool create, std::string* error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    HRESULT LoadAll(std::vector<CatalogueEntry>* out, std::string* error);
    // Inserts or replaces the row of the entry's dataset id, in one transaction.
    HRESULT Put(const CatalogueEntry& entry, std::string* error);
    HRESULT Remove(const GUID& id, std::string* error);
    HRESULT SetStatus(const GUID& id, int32_t status, std::string* error);

private:
    HRESULT Exec(const char* sql, std::string* error);
    HRESULT AddStationColumn(std::string* error);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;  // prepared once: every import writes a row
    bool writeAhead_ = false;      // this connection put the file in write-ahead mode
};

}  // namespace chartkernel
