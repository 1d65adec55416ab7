#include "platform/chartsdk/senc_builder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/chartsdk/senc_geodatabase.h"
#include "platform/chartsdk/senc_text.h"
#include "platform/chartsdk/workspace_paths.h"
#include "platform/iso8211/ddf_module.h"

namespace chartsdk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCatalogue = "senc.cat";

// "XX123456.000": eight characters, a dot, three digits.
bool IsCellFile(const std::string& name) {
    if (name.size() != 12 || name[8] != '.') return false;
    for (int i = 9; i < 12; ++i)
        if (name[static_cast<size_t>(i)] < '0' || name[static_cast<size_t>(i)] > '9') return false;
    return true;
}

struct Cell {
    fs::path path;
    std::string file;
    int32_t edition = 0, update = 0;
};

bool ReadDsid(const fs::path& path, int32_t* edition, int32_t* update) {
    iso8211::DDFModule module;
    if (!module.Open(path.string(), true)) return false;
    for (iso8211::DDFRecord* record = module.ReadRecord(); record; record = module.ReadRecord()) {
        if (!record->FindField("DSID")) continue;
        bool ok1 = false, ok2 = false;
        *edition = static_cast<int32_t>(std::atoi(record->GetStringSubfield("DSID", 0, "EDTN", 0, &ok1).c_str()));
        *update = static_cast<int32_t>(std::atoi(record->GetStringSubfield("DSID", 0, "UPDN", 0, &ok2).c_str()));
        return ok1 && ok2;
    }
    return false;
}

std::u16string Text(const std::string& text) { return WidenCp1252(text); }

// The text and picture files beside a cell (TXT, TIF) go with it: the
// features name them and the geodatabase keeps them.
void CopyAttachments(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        std::string extension = it->path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if ((extension == ".TXT" || extension == ".TIF") && it->is_regular_file(ec)) {
            std::error_code copy;
            fs::copy_file(it->path(), to / it->path().filename(), fs::copy_options::overwrite_existing, copy);
        }
    }
}

void RemoveUpdateFiles(const fs::path& folder, const std::string& dataset) {
    std::error_code ec;
    std::vector<fs::path> old;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (IsCellFile(file) && file.compare(0, 8, dataset) == 0 && file.compare(9, 3, "000") != 0)
            old.push_back(it->path());
    }
    for (const fs::path& p : old) fs::remove(p, ec);
}

bool WriteCatalogue(const fs::path& folder, const std::map<std::string, SencDataset>& datasets) {
    std::ofstream out(folder / kCatalogue, std::ios::binary | std::ios::trunc);
    out << "SENC 1\n";
    for (const auto& [name, d] : datasets) out << d.name << ';' << d.edition << ';' << d.update << '\n';
    out.close();
    return static_cast<bool>(out);
}

// Puts the staging folder in place of the database.
int32_t Commit(const fs::path& staging, const fs::path& target) {
    std::error_code ec;
    const fs::path old = target.string() + ".old";
    fs::remove_all(old, ec);
    if (fs::exists(target)) {
        fs::rename(target, old, ec);
        if (ec) return kSencWriteFailed;
    }
    fs::rename(staging, target, ec);
    if (ec) {
        std::error_code back;
        fs::rename(old, target, back);
        return kSencWriteFailed;
    }
    fs::remove_all(old, ec);
    return 0;
}

}  // namespace

bool ReadSencCatalogue(const std::string& folder, std::vector<SencDataset>* datasets) {
    std::ifstream in(fs::path(folder) / kCatalogue, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != "SENC 1") return false;
    std::vector<SencDataset> read;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        SencDataset d;
        const size_t a = line.find(';'), b = line.find(';', a == std::string::npos ? a : a + 1);
        if (a == std::string::npos || b == std::string::npos) return false;
        d.name = line.substr(0, a);
        const auto number = [&](size_t from, size_t to, int32_t* out) {
            const auto [end, ec] = std::from_chars(line.data() + from, line.data() + to, *out);
            return ec == std::errc() && end == line.data() + to;
        };
        if (!number(a + 1, b, &d.edition) || !number(b + 1, line.size(), &d.update)) return false;
        read.push_back(d);
    }
    if (datasets) *datasets = std::move(read);
    return true;
}

// The builder's stage codes (their texts are the events sink's).
constexpr int32_t kStageSource = 3;      // processing the source ENC database
constexpr int32_t kStageConverter = 18;  // the S-57 to SENC converter
constexpr int32_t kStageMakeSenc = 19;   // the catalogue and geodatabase
constexpr int32_t kStageCopy = 23;       // a ready database copied in

int32_t BuildSencDatabase(const std::vector<std::string>& sources, const std::string& name, SencBuildEvents* events) {
    const std::string folder = WorkspaceFolder(name);
    if (folder.empty() || sources.empty()) return kSencWrongArgument;
    const auto progress = [&](const SencProgress& p) { return !events || events->OnProgress(p); };
    const auto message = [&](int32_t kind, int32_t code, bool error, const std::string& text) {
        if (events) events->OnMessage(SencMessage{kind, code, error, Text(text)});
    };
    SencProgress p;
    p.sources = static_cast<int32_t>(sources.size());

    // Stage 1: the cell files of every source.
    std::vector<std::vector<Cell>> cells(sources.size());
    size_t total = 0;
    for (size_t s = 0; s < sources.size(); ++s) {
        p.source = static_cast<int32_t>(s + 1);
        p.stage = kStageSource;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(sources[s], ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            if (it->is_regular_file(ec) && IsCellFile(file)) cells[s].push_back({it->path(), file});
        }
        std::sort(cells[s].begin(), cells[s].end(), [](const Cell& a, const Cell& b) { return a.file < b.file; });
        total += cells[s].size();
        if (!progress(p)) return kSencStopped;
    }
    if (total == 0) return kSencNotFound;

    // Stage 2: each cell checked and compiled into the staging copy.
    const fs::path target(folder);
    const fs::path staging = target.string() + ".building";
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::create_directories(staging / "cells", ec);
    if (ec) return kSencWriteFailed;
    std::map<std::string, SencDataset> datasets;
    std::vector<SencDataset> installed;
    if (ReadSencCatalogue(folder, &installed))
        for (const SencDataset& d : installed) datasets[d.name] = d;
    // Everything the folder holds goes into the new copy, not only the
    // cells: the folder is replaced whole, and what else lies there (the
    // overlay's geodatabase among it) must not go with the old copy.
    if (fs::exists(target, ec)) {
        fs::copy(target, staging, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::error_code e;
            fs::remove_all(staging, e);
            return kSencWriteFailed;
        }
    }
    const auto fail = [&](int32_t code) {
        std::error_code e;
        fs::remove_all(staging, e);
        return code;
    };
    for (size_t s = 0; s < sources.size(); ++s) {
        p.source = static_cast<int32_t>(s + 1);
        p.stage = kStageConverter;
        p.steps = static_cast<int32_t>(cells[s].size());
        for (size_t i = 0; i < cells[s].size(); ++i) {
            const Cell& cell = cells[s][i];
            p.step = static_cast<int32_t>(i + 1);
            p.percent = 0;
            if (!progress(p)) return fail(kSencStopped);
            int32_t edition = 0, update = 0;
            if (!ReadDsid(cell.path, &edition, &update)) {
                message(2, kSencWrongFormat, true, cell.file + ": not a readable S-57 cell");
                continue;
            }
            // A new base cell (a new edition or a re-issue) replaces the
            // dataset's updates: those of the copy before belong to the old one.
            if (cell.file.compare(9, 3, "000") == 0) RemoveUpdateFiles(staging / "cells", cell.file.substr(0, 8));
            fs::copy_file(cell.path, staging / "cells" / cell.file, fs::copy_options::overwrite_existing, ec);
            if (ec) return fail(kSencWriteFailed);
            CopyAttachments(cell.path.parent_path(), staging / "cells");
            const std::string cellName = cell.file.substr(0, 8);
            SencDataset& d = datasets[cellName];
            d.name = cellName;
            if (edition == 0) {
                datasets.erase(cellName);  // a cancellation
            } else if (edition > d.edition || (edition == d.edition && update > d.update)) {
                d.edition = edition;
                d.update = update;
            }
            p.percent = 100;
            if (!progress(p)) return fail(kSencStopped);
        }
    }

    // Stage 3: the catalogue, then the database replaced in one step.
    p.stage = kStageMakeSenc;
    if (!progress(p)) return fail(kSencStopped);
    if (!WriteCatalogue(staging, datasets)) return fail(kSencWriteFailed);
    // The geodatabase the overlay reads, over the same datasets.
    std::vector<std::string> names;
    for (const auto& [name, d] : datasets) names.push_back(name);
    std::vector<SencCellNote> notes;
    std::string why;
    if (!WriteSencGeodatabase(staging, name, static_cast<int64_t>(std::time(nullptr)), names, &notes, &why)) {
        message(1, kSencWriteFailed, true, "root.cat: " + why);
        return fail(kSencWriteFailed);
    }
    for (const SencCellNote& note : notes) message(3, kSencWrongFormat, true, note.cell + ": " + note.why);
    if (!progress(p)) return fail(kSencStopped);
    fs::create_directories(target.parent_path(), ec);
    if (const int32_t r = Commit(staging, target); r != 0) return fail(r);
    return 0;
}

int32_t ProcessSencDatabase(const std::string& name, SencBuildEvents* events) {
    const std::string folder = WorkspaceFolder(name);
    if (folder.empty()) return kSencWrongArgument;
    std::vector<SencDataset> datasets;
    if (!ReadSencCatalogue(folder, &datasets)) return kSencNotFound;
    SencProgress p;
    p.source = p.sources = 1;
    p.stage = kStageMakeSenc;
    if (events && !events->OnProgress(p)) return kSencStopped;
    const fs::path target(folder);
    const fs::path staging = target.string() + ".building";
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::copy(target, staging, fs::copy_options::recursive, ec);
    const auto fail = [&](int32_t code) {
        std::error_code e;
        fs::remove_all(staging, e);
        return code;
    };
    if (ec) return fail(kSencWriteFailed);
    std::vector<std::string> names;
    for (const SencDataset& d : datasets) names.push_back(d.name);
    std::vector<SencCellNote> notes;
    std::string why;
    if (!WriteSencGeodatabase(staging, name, static_cast<int64_t>(std::time(nullptr)), names, &notes, &why)) {
        if (events) events->OnMessage({1, kSencWriteFailed, true, Text("root.cat: " + why)});
        return fail(kSencWriteFailed);
    }
    for (const SencCellNote& note : notes)
        if (events) events->OnMessage({3, kSencWrongFormat, true, Text(note.cell + ": " + note.why)});
    p.percent = 100;
    if (events && !events->OnProgress(p)) return fail(kSencStopped);
    if (const int32_t r = Commit(staging, target); r != 0) return fail(r);
    return 0;
}

int32_t InstallSencDatabase(const std::string& source, const std::string& name, SencBuildEvents* events) {
    const std::string folder = WorkspaceFolder(name);
    if (folder.empty()) return kSencWrongArgument;
    if (const int32_t r = ValidateSencDatabase(source, events); r != 0) return r;
    SencProgress p;
    p.source = p.sources = 1;
    p.stage = kStageCopy;
    if (events && !events->OnProgress(p)) return kSencStopped;
    const fs::path staging = folder + ".building";
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::create_directories(staging.parent_path(), ec);
    fs::copy(source, staging, fs::copy_options::recursive, ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return kSencWriteFailed;
    }
    return Commit(staging, folder);
}

int32_t ValidateSencDatabase(const std::string& folder, SencBuildEvents* events) {
    std::vector<SencDataset> datasets;
    if (!ReadSencCatalogue(folder, &datasets)) return kSencWrongFormat;
    SencProgress p;
    p.sources = p.source = 1;
    p.stage = 1;
    p.steps = std::max<int32_t>(1, static_cast<int32_t>(datasets.size()));
    int32_t result = 0;
    for (size_t i = 0; i < datasets.size(); ++i) {
        p.step = static_cast<int32_t>(i + 1);
        if (events && !events->OnProgress(p)) return kSencStopped;
        bool any = false;
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(folder) / "cells", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind(datasets[i].name, 0) == 0) any = true;
        if (!any) {
            if (events) events->OnMessage({1, kSencNotFound, true, Text(datasets[i].name)});
            result = kSencNotFound;
        }
    }
    return result;
}

}  // namespace chartsdk
