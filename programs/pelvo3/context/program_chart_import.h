#pragma once

// The ENC import as the chart side uses it: the import manager, the demo
// exchange set imported through it, and the chart loader it takes its
// manager and importer from. The context holds it while it lives.

#include <filesystem>
#include <functional>
#include <string>

namespace chartinstall {
class ChartLoader;
}
namespace s63loader {
class S63Manager;
class S57Importer;
}

namespace pelvo3 {

// The calls of an import that a window of the program runs, each made on
// the main thread.
struct S57ImportCalls {
    std::function<void(const std::string&)> line;  // a progress line
    // A file's errors: 1 continue, 2 skip, 3 stop; empty: nobody is asked,
    // the kernel's proposals stand.
    std::function<int(const std::string&)> ask;
    std::function<void(bool stopped)> finished;  // the run has ended
};

class ChartImport {
public:
    // Gives the program's chart loader once the chart area is set; empty: none.
    virtual void SetLoader(std::function<chartinstall::ChartLoader*()> loader) = 0;
    // The loader's manager and importer, or its own; problems go to `problems`.
    virtual void Start(const std::filesystem::path& programFolder, std::string* problems) = 0;
    // A folder of plain S-57 cells into a chart database; false with the
    // reason when no cell could be imported.
    virtual bool ImportS57Set(const std::filesystem::path& folder, const std::string& database, std::string* why) = 0;
    // The same on the loading thread without waiting for it; false with the
    // reason when it cannot start (the loader busy, no plain S-57 set).
    virtual bool StartS57Import(const std::filesystem::path& folder, const std::string& database, S57ImportCalls calls,
                                std::string* why) = 0;
    // The first start's database in the chart area: imported from the
    // exchange set whose ENC_ROOT is given, once; a start cut short (the
    // database still marked as being loaded) is taken up again. False with
    // the reason when there is no database to open; true with a notice in
    // `why` when cells were refused for room (the next start takes them up).
    virtual bool PrepareDatabase(const std::filesystem::path& encRoot, const std::string& database,
                                 std::string* why) = 0;
    // Null before Start.
    virtual s63loader::S63Manager* Manager() const = 0;
    virtual s63loader::S57Importer* Importer() const = 0;
    // What went wrong at Start (empty: nothing).
    virtual const std::string& Problems() const = 0;

protected:
    virtual ~ChartImport() = default;
};

}  // namespace pelvo3
