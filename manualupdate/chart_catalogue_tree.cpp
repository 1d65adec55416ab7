#include "manualupdate/chart_catalogue_tree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "manualupdate/containers/text.h"
#include "platform/chartkernel/s57_catalogue.h"

namespace manualupdate {

using namespace chartkernel;
using containers::CompareNoCase;
using containers::CompareNoCaseN;

std::string CatalogueTree::NodeText(size_t i) const {
    if (i >= cells.size()) return {};
    const CatalogueCell& c = cells[i];
    std::string name = c.name.substr(0, c.name.find('.'));
    std::string text = c.label + "    " + name;
    if (c.status & kCellWithdrawn) text += " (Withdrawn)";
    return text;
}

int CatalogueTree::FindByText(const std::string& text) const {
    if (text.empty()) return -1;
    for (size_t i = 0; i < cells.size(); ++i)
        if (CompareNoCaseN(text, NodeText(i), text.size()) == 0) return static_cast<int>(i);
    return -1;
}

namespace {

struct Agency {
    std::string token;
    std::string name;
};

const std::map<int32_t, Agency>& Agencies() {
    static const std::map<int32_t, Agency> agencies = [] {
        std::map<int32_t, Agency> m;
        std::ifstream in(FindGdalTable("s57agencies.csv"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (line.back() == '\r') line.pop_back();
            // AgencyID,Token,Code,AgencyName (the name may hold commas)
            size_t a = line.find(','), b = a == std::string::npos ? a : line.find(',', a + 1);
            size_t c = b == std::string::npos ? b : line.find(',', b + 1);
            if (c == std::string::npos) continue;
            m[std::atoi(line.substr(b + 1, c - b - 1).c_str())] = {line.substr(a + 1, b - a - 1), line.substr(c + 1)};
        }
        return m;
    }();
    return agencies;
}

}  // namespace

std::string AgencyName(int32_t code) {
    auto it = Agencies().find(code);
    return it == Agencies().end() ? std::string() : it->second.name;
}

std::string AgencyToken(int32_t code) {
    auto it = Agencies().find(code);
    return it == Agencies().end() ? std::string() : it->second.token;
}

CatalogueTree BuildCatalogueTree(std::string database, std::vector<CatalogueCell> cells) {
    CatalogueTree tree;
    tree.database = std::move(database);
    std::stable_sort(cells.begin(), cells.end(),
                     [](const CatalogueCell& a, const CatalogueCell& b) { return CompareNoCase(a.label, b.label) < 0; });
    tree.cells = std::move(cells);
    std::map<int32_t, size_t> byCode;
    for (size_t i = 0; i < tree.cells.size(); ++i) {
        int32_t code = tree.cells[i].producer;
        auto it = byCode.find(code);
        if (it == byCode.end()) {
            CatalogueProducer p;
            p.code = code;
            p.name = AgencyName(code);
            if (p.name.empty()) p.name = std::to_string(code);
            it = byCode.emplace(code, tree.producers.size()).first;
            tree.producers.push_back(std::move(p));
        }
        tree.producers[it->second].cells.push_back(i);
    }
    return tree;
}

CellStatus ReadCellStatus(IGeoDatabase* database, const std::string& databaseName, const CatalogueCell& cell,
                          const std::function<bool(const std::string&, const std::string&)>& isOutdated) {
    CellStatus s;
    ComPtr<IGeoDataSet> ds;
    if (database && SUCCEEDED(database->GetDataSet(cell.id, ds.Put())) && ds) {
        Variant v;
        int32_t flags = 0;
        if (ds->GetProperty(dsprop::kStatusFlags, &v) == S_OK && v.ToInt32(&flags)) {
            s.withdrawn = (flags & kCellWithdrawn) != 0;
            s.newerEdition = (flags & kCellNewerEdition) != 0;
        }
        int32_t value = -1;
        if (ds->GetProperty(dsprop::kStatusValue, &v) == S_OK && v.ToInt32(&value) && value != -1) s.outdated = true;
    }
    if (!s.outdated && isOutdated && databaseName.size() > 4 && databaseName.rfind("(S57", 0) == 0)
        s.outdated = isOutdated(databaseName, cell.name);
    return s;
}

std::vector<std::string> CellInfoLines(const CatalogueCell& cell, const CellStatus& status, const std::string& logFolder) {
    std::vector<std::string> lines;
    if (status.withdrawn) lines.push_back("This cell has been withdrawn and is not available for display.");
    if (status.newerEdition) lines.push_back("A newer edition of this cell is available.");
    if (status.outdated || status.newerEdition) lines.push_back("This cell is not up to date!");
    if (!lines.empty()) lines.push_back("");
    auto ymd = [](int32_t v) {
        return v > 0 ? containers::FormatText("%04d-%02d-%02d", v / 10000, v / 100 % 100, v % 100) : std::string();
    };
    lines.push_back("Cell name : " + cell.name);
    lines.push_back("Title : " + cell.label);
    std::string agency = AgencyName(cell.producer);
    lines.push_back("Producing agency : " + (agency.empty() ? std::to_string(cell.producer) : agency));
    int bit = UsageBandBit(cell.usage);
    lines.push_back(std::string("Intended usage : ") + (bit >= 0 ? kUsageBands[bit].caption : "") + " (" +
                    std::to_string(cell.usage) + ")");
    lines.push_back("Edition number : " + std::to_string(cell.edition));
    lines.push_back("Update number : " + std::to_string(cell.update));
    lines.push_back("Issue date : " + ymd(cell.issueDate));
    lines.push_back("Update application date : " + ymd(cell.updateDate));
    if (!logFolder.empty()) {
        std::filesystem::path log = std::filesystem::path(logFolder) / (cell.name.substr(0, 8) + ".LLL");
        std::ifstream in(log);
        if (in) {
            lines.push_back("");
            lines.push_back("S57 Import log:");
            std::string line;
            // A log is a few lines; a runaway file is cut, not read whole.
            for (int n = 0; n < 5000 && std::getline(in, line); ++n) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
            }
        }
    }
    return lines;
}

bool RemoveAllowed(const std::string& name, size_t cellCount) {
    return cellCount > 1 && name.size() >= 4 && (name.rfind("(S57", 0) == 0 || name.rfind("(S63", 0) == 0) &&
           name.back() == ')';
}

CatalogueLoader::~CatalogueLoader() {
    stop_ = true;
    Join();
}

void CatalogueLoader::Join() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) thread_.join();
}

bool CatalogueLoader::Start(const std::string& database, Opener open, Done done) {
    if (busy_.exchange(true)) return false;
    Join();  // the previous, finished thread
    stop_ = false;
    std::lock_guard lock(mutex_);
    thread_ = std::thread([this, database, open = std::move(open), done = std::move(done)] {
        std::shared_ptr<CatalogueTree> tree;
        std::string error;
        try {
            ComPtr<IGeoDatabase> db = open(database);
            std::vector<CatalogueCell> cells;
            if (!db) error = "The chart database " + database + " cannot be opened";
            else if (ReadCatalogueCells(db.Get(), &cells, &error) && !stop_)
                tree = std::make_shared<CatalogueTree>(BuildCatalogueTree(database, std::move(cells)));
        } catch (const std::exception& e) {
            error = e.what();
        }
        busy_ = false;
        if (!stop_ && done) done(std::move(tree), std::move(error));
    });
    return true;
}

namespace {

bool WriteDatabaseStatus(std::ostream& out, IGeoDatabase* database, std::string* why) {
    std::vector<CatalogueCell> cells;
    if (!ReadCatalogueCells(database, &cells, why)) return false;
    std::string name;
    database->GetName(&name);
    out << "Database: " << name << "\r\n";
    out << "Cell;Edition;Update;Issue date;Update date;Usage;Producer;Status\r\n";
    for (const CatalogueCell& c : cells)
        out << c.name << ';' << c.edition << ';' << c.update << ';' << c.issueDate << ';' << c.updateDate << ';'
            << c.usage << ';' << c.producer << ';' << (c.status == 0 ? "usable" : "damaged") << "\r\n";
    return true;
}

// Writes through a temporary file that replaces the file only once whole.
bool WriteStatusFile(const std::string& path, const std::function<bool(std::ostream&, std::string*)>& write,
                     std::string* why) {
    const std::string temp = path + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (why) *why = "cannot write " + temp;
            return false;
        }
        if (!write(out, why)) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
        out.flush();
        if (!out) {
            if (why) *why = "cannot write " + temp;
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (why) *why = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

bool ExportDatabaseStatus(IGeoDatabase* database, const std::string& path, std::string* why) {
    return WriteStatusFile(
        path, [database](std::ostream& out, std::string* w) { return WriteDatabaseStatus(out, database, w); }, why);
}

}  // namespace manualupdate
