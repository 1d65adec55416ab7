#include "platform/chartkernel/leftover_repair.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/kept_cell_files.h"

namespace chartkernel {

namespace fs = std::filesystem;

namespace {

// The names a cell's kept folder may have, the one in place first.
constexpr const char* kFolderSuffixes[] = {"", ".new", ".old", ".new.old"};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The cell a name under ENC/ is of, and the suffix it bears.
std::pair<std::string, std::string> CellOf(const std::string& name) {
    for (const char* suffix : {".new.old", ".new", ".old"})
        if (EndsWith(name, suffix)) return {name.substr(0, name.size() - std::string(suffix).size()), suffix};
    return {name, ""};
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

void RepairKeptFolders(const fs::path& enc, const std::vector<CatalogueEntry>& entries,
                       const std::set<std::string>& rowCells, bool write, LeftoverReport* report) {
    std::error_code ec;
    std::map<std::string, std::set<std::string>> cells;  // cell name -> suffixes present
    for (fs::directory_iterator it(enc, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        auto [cell, suffix] = CellOf(it->path().filename().string());
        cells[cell].insert(suffix);
    }
    std::map<std::string, const CatalogueEntry*> byName;
    for (const CatalogueEntry& e : entries) byName[e.info.cellName] = &e;
    bool changed = false;
    for (const auto& [cell, suffixes] : cells) {
        const auto found = byName.find(cell);
        const CatalogueEntry* entry = found == byName.end() ? nullptr : found->second;
        std::vector<std::string> names;  // present, the one in place first
        for (const char* s : kFolderSuffixes)
            if (suffixes.count(s)) names.push_back("ENC/" + cell + s);
        if (!entry && !rowCells.count(cell)) {
            // Copied for an import that never wrote its row, or kept of a
            // cell whose removal was cut short: no entry reads them.
            if (!write) {
                report->left.push_back(cell + ": kept files " + Joined(names) +
                                       " of no catalogued cell left as found on read-only media");
                continue;
            }
            for (const std::string& n : names) fs::remove_all(enc.parent_path() / n, ec);
            changed = true;
            report->repaired.push_back(cell + ": kept files " + Joined(names) + " of no catalogued cell removed");
            continue;
        }
        if (!entry) {
            // A row whose entry cannot be read still owns its kept folder.
            if (suffixes == std::set<std::string>{""}) continue;
            report->left.push_back(cell + ": kept files " + Joined(names) +
                                   " left as found: the catalogue entry of the cell cannot be read");
            continue;
        }
        if (suffixes == std::set<std::string>{""}) continue;  // nothing beside the folder in place
        const DataSetInfo& info = entry->info;
        const std::string catalogued =
            "edition " + std::to_string(info.edition) + " update " + std::to_string(info.update);
        const char* keep = nullptr;  // the first folder that holds the cell as catalogued
        std::vector<std::string> read;
        for (const char* s : kFolderSuffixes) {
            if (!suffixes.count(s)) continue;
            const KeptCellFiles kept = ReadKeptCellFiles((enc / (cell + s)).string(), cell, true);
            read.push_back("ENC/" + cell + s + " " + KeptFilesText(kept));
            if (!keep && KeptFilesMatch(kept, info)) keep = s;
        }
        if (!keep) {
            report->left.push_back(cell + ": kept files left as found: none holds the catalogued " + catalogued + " (" +
                                   Joined(read) + "); import the cell again");
            continue;
        }
        const std::string kept = "ENC/" + cell + keep;
        std::vector<std::string> others;
        for (const std::string& n : names)
            if (n != kept) others.push_back(n);
        if (!write) {
            report->left.push_back(cell + ": kept files left as found on read-only media: " + kept + " holds the " +
                                   catalogued + ", " + Joined(others) + " beside it");
            continue;
        }
        const fs::path target = enc / cell;
        if (*keep && !ReplaceFolderDurably((enc / (cell + keep)).string(), target.string())) {
            report->left.push_back(cell + ": kept files left as found: " + kept + " holds the catalogued " +
                                   catalogued + " but cannot be put in the place of ENC/" + cell);
            continue;
        }
        for (const char* s : kFolderSuffixes)
            if (*s) fs::remove_all(enc / (cell + s), ec);
        changed = true;
        report->repaired.push_back(cell + ": kept files repaired: " + kept + " holds the catalogued " + catalogued +
                                   (*keep ? " and is put in place" : " and stays") + "; " + Joined(others) +
                                   " removed");
    }
    if (changed) SyncFolder(enc.string());
}

// The regular files of a folder whose names `stray` picks, sorted.
std::vector<std::string> StrayFiles(const fs::path& folder, const std::function<bool(const std::string&)>& stray) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && stray(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the files, each told by `what` it was.
void RemoveStray(const fs::path& folder, const std::vector<std::string>& stray,
                 const std::function<std::string(const std::string&)>& what, bool write, LeftoverReport* report) {
    std::error_code ec;
    bool changed = false;
    for (const std::string& name : stray) {
        if (!write) {
            report->left.push_back(what(name) + ", left as found on read-only media");
        } else if (fs::remove(folder / name, ec)) {
            changed = true;
            report->repaired.push_back(what(name) + ", removed");
        } else {
            report->left.push_back(what(name) + ", cannot be removed");
        }
    }
    if (changed) SyncFolder(folder.string());
}

// Forms cut short, and forms no row names (written for a commit that did not
// come, or replaced by a commit before their removal).
void RepairForms(const fs::path& cells, const std::set<std::string>& rowForms, bool write, LeftoverReport* report) {
    const std::vector<std::string> stray = StrayFiles(cells, [&](const std::string& name) {
        return EndsWith(name, ".tmp") || (EndsWith(name, ".pkc") && !rowForms.count("cells/" + name));
    });
    RemoveStray(
        cells, stray,
        [](const std::string& name) {
            return "cells/" + name +
                   (EndsWith(name, ".tmp") ? ": a stored form cut short" : ": a stored form no entry names");
        },
        write, report);
}

// The import logs of cells no row names (<cell>.LLL): of a cell refused, or
// of one whose import or removal was cut short.
void RepairCellLogs(const fs::path& folder, const std::set<std::string>& rowCells, bool write, LeftoverReport* report) {
    const std::vector<std::string> stray = StrayFiles(folder, [&](const std::string& name) {
        return EndsWith(name, ".LLL") && !rowCells.count(name.substr(0, name.size() - 4));
    });
    RemoveStray(
        folder, stray, [](const std::string& name) { return name + ": the import log of no catalogued cell"; }, write,
        report);
}

}  // namespace

LeftoverReport RepairLeftovers(const std::string& folder, const std::vector<CatalogueEntry>& entries,
                               const std::vector<std::string>& rowCells, const std::vector<std::string>& rowForms,
                               bool write) {
    LeftoverReport report;
    RepairKeptFolders(fs::path(folder) / "ENC", entries, {rowCells.begin(), rowCells.end()}, write, &report);
    RepairForms(fs::path(folder) / "cells", {rowForms.begin(), rowForms.end()}, write, &report);
    RepairCellLogs(folder, {rowCells.begin(), rowCells.end()}, write, &report);
    return report;
}

}  // namespace chartkernel
