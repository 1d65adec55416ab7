#include "platform/chartkernel/status_export.h"

#include <algorithm>
#include <sstream>

#include "platform/chartkernel/chart_catalogue.h"
#include "platform/win/file_replace.h"

namespace chartkernel {

namespace fs = std::filesystem;

namespace {

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

// One database's block; false when its catalogue could not be read.
bool WriteDatabase(std::ostream& out, const fs::path& folder, const std::string& name,
                   const std::atomic<bool>* stop) {
    out << "\nDatabase: " << name << '\n';
    std::vector<CatalogueEntry> entries;
    std::string why;
    if (FAILED(ReadDatabaseCatalogue(folder, name, &entries, &why))) {
        std::replace(why.begin(), why.end(), '\n', ' ');
        out << "Cells: unreadable (" << (why.empty() ? "catalogue" : why) << ")\n";
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.info.cellName < b.info.cellName; });
    out << "Cells: " << entries.size() << '\n';
    out << "Cell;Edition;Update;Issue date;Update date;Usage band;Scale;Producer;Status\n";
    for (const CatalogueEntry& e : entries) {
        if (Stopped(stop)) return true;
        const DataSetInfo& c = e.info;
        out << c.cellName << ';' << c.edition << ';' << c.update << ';' << c.issueDate << ';' << c.updateDate << ';'
            << c.usageBand << ';' << c.compilationScale << ';' << c.producer << ';'
            << (c.status == 0 ? "usable" : "unusable") << '\n';
    }
    return true;
}

}  // namespace

HRESULT WriteDatabaseStatusFile(const fs::path& chartArea, const std::vector<std::string>& names, const fs::path& file,
                                const std::atomic<bool>* stop, std::string* error) {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::ostringstream text;
    text << "DBSTATUS 1\n";
    text << "Chart area: " << chartArea.string() << '\n';
    text << "Databases: " << sorted.size() << '\n';
    bool whole = true;
    for (const std::string& name : sorted) {
        if (Stopped(stop)) break;
        if (!WriteDatabase(text, chartArea, name, stop)) whole = false;
    }
    if (Stopped(stop)) {
        if (error) *error = "stopped";
        return E_ABORT;
    }

    if (!win::ReplaceFileContents(file, text.str())) {
        if (error) *error = "cannot write " + file.string();
        return KERNEL_E_IO;
    }
    return whole ? S_OK : S_FALSE;
}

}  // namespace chartkernel
