#pragma once

// The chart catalogue window's working part without the window: the cells of
// a database grouped by producer in label order, the status and description
// lines of a cell with its import log, the find by label, and the loading
// thread that reads a database without touching any widget. The thread
// hands its result to a callback (the window queues it to its own thread)
// and is joined before the loader goes.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "manualupdate/chart_catalogue_model.h"

namespace manualupdate {

struct CatalogueProducer {
    int32_t code = 0;
    std::string name;          // the agency's name, or the code in decimal
    std::vector<size_t> cells;  // indexes into the tree's cells, label order
};

struct CatalogueTree {
    std::string database;
    std::vector<CatalogueCell> cells;           // label order
    std::vector<CatalogueProducer> producers;  // in order of first appearance
    // The text of a cell's node: its label, four spaces, its name, and
    // " (Withdrawn)" for a withdrawn cell.
    std::string NodeText(size_t cell) const;
    // The first cell whose node text begins with the text, ignoring case; -1 when none.
    int FindByText(const std::string& text) const;
};

// Groups the cells by producer, each in label order.
CatalogueTree BuildCatalogueTree(std::string database, std::vector<CatalogueCell> cells);

// Name and two-letter token of a producing agency from GDAL's table; empty when unknown.
std::string AgencyName(int32_t code);
std::string AgencyToken(int32_t code);

// Status bits of a cell (dataset property 257): withdrawn, newer edition.
constexpr int32_t kCellWithdrawn = 0x1;
constexpr int32_t kCellNewerEdition = 0x2;

struct CellStatus {
    bool withdrawn = false;
    bool newerEdition = false;
    bool outdated = false;
};
// The cell's status from the database; `isOutdated` (may be empty) asks the
// S-63 manager's list of outdated cells.
CellStatus ReadCellStatus(chartkernel::IGeoDatabase* database, const std::string& databaseName, const CatalogueCell& cell,
                          const std::function<bool(const std::string&, const std::string&)>& isOutdated);
// The information lines of a cell: status lines, description, and the
// import log "<cell>.LLL" from the log folder when there is one.
std::vector<std::string> CellInfoLines(const CatalogueCell& cell, const CellStatus& status, const std::string& logFolder);

// Removing a cell is allowed in an S-57 or S-63 database of more than one cell.
bool RemoveAllowed(const std::string& databaseName, size_t cellCount);

// Reads a database's cells on a thread of its own.
class CatalogueLoader {
public:
    using Opener = std::function<chartkernel::ComPtr<chartkernel::IGeoDatabase>(const std::string& name)>;
    using Done = std::function<void(std::shared_ptr<CatalogueTree> tree, std::string error)>;

    CatalogueLoader() = default;
    ~CatalogueLoader();  // stops and joins the thread
    CatalogueLoader(const CatalogueLoader&) = delete;
    CatalogueLoader& operator=(const CatalogueLoader&) = delete;

    // False while a load runs. `done` is called on the loading thread.
    bool Start(const std::string& database, Opener open, Done done);
    bool Busy() const { return busy_.load(); }
    // Waits for a running load.
    void Join();

private:
    std::atomic<bool> busy_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::thread thread_;
};

// The status of every cell of the database as a text file: one line per
// cell (name, edition, update, issue and update dates, usage, producer,
// status); written through a temporary file. False with the reason.
bool ExportDatabaseStatus(chartkernel::IGeoDatabase* database, const std::string& path, std::string* why);

}  // namespace manualupdate
