#pragma once

// The SQLite catalogue of one chart database: one row per dataset with its
// identifier, cell name, header block, compilation scale, usage band,
// edition, update, dates, producer, coverage and the stored-form file.
// Values reach SQL only as bound parameters.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace chartkernel {

struct CatalogueEntry {
    DataSetInfo info;
    std::string storeFile;  // relative to the database folder; empty: the form is in the catalogue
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
    // Opens the catalogue file read-only, changing nothing in it (its
    // journal mode, its tables): for reads beside the connection that writes.
    HRESULT OpenForReading(const std::string& file, std::string* error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    HRESULT LoadAll(std::vector<CatalogueEntry>* out, std::string* error);
    // Inserts or replaces the row of the entry's dataset id with the cell's
    // stored form (null: the form is the entry's file), in one transaction.
    HRESULT Put(const CatalogueEntry& entry, const uint8_t* form, size_t formSize, std::string* error);
    // The cell name and form file of every row, those LoadAll leaves out too.
    HRESULT RowFiles(std::vector<std::string>* cellNames, std::vector<std::string>* storeFiles, std::string* error);
    // The stored form of a cell kept in the catalogue; KERNEL_E_NOTFOUND when none is.
    HRESULT ReadForm(const GUID& id, std::vector<uint8_t>* out, std::string* error);
    // The row and the form, in one transaction.
    HRESULT Remove(const GUID& id, std::string* error);
    HRESULT SetStatus(const GUID& id, int32_t status, std::string* error);
    // A number that changes whenever another connection committed to the
    // file since this one last asked; -1 when it cannot be read.
    int64_t DataVersion();
    // The open connection, for reads of the file's other tables (the
    // mariner's updates) while the caller keeps others off it.
    sqlite3* Connection() const { return db_; }

private:
    HRESULT Exec(const char* sql, std::string* error);
    // A statement prepared on its first use and kept for the connection's
    // life (every import runs the same few); null when it cannot be prepared.
    sqlite3_stmt* Kept(sqlite3_stmt** slot, const char* sql);
    // Runs a kept statement that returns no rows.
    HRESULT Run(sqlite3_stmt** slot, const char* sql, std::string* error);
    void Rollback();
    HRESULT AddStationColumn(std::string* error);
    HRESULT PutRow(const CatalogueEntry& entry, std::string* error);
    HRESULT PutForm(const GUID& id, const uint8_t* form, size_t formSize, std::string* error);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;  // prepared once: every import writes a row
    sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *formPut_ = nullptr, *formDelete_ = nullptr;
    sqlite3_stmt* formRead_ = nullptr;  // every load of a small cell reads its form
    sqlite3_stmt* dataVersion_ = nullptr;
    bool formsTable_ = false;  // the table of stored forms is known to be there
    bool writeAhead_ = false;      // this connection put the file in write-ahead mode
};

// The rows of the named database's catalogue in the chart area, by cell
// name, for readers outside the kernel (reports, the status file). Nothing
// is created: KERNEL_E_NOTFOUND when the name is no database there.
HRESULT ReadDatabaseCatalogue(const std::filesystem::path& chartArea, const std::string& name,
                              std::vector<CatalogueEntry>* out, std::string* error);

}  // namespace chartkernel
