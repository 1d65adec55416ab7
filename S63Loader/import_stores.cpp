// The manager's stores in S63SYS: installed base media, the contents list
// of each S-63 database, the outdated S-57 cells, and the start-up that
// loads them.

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/kept_cell_files.h"

namespace s63loader {

namespace fs = std::filesystem;

namespace {

bool IsParenthesised(const std::string& name) { return name.size() >= 2 && name.front() == '(' && name.back() == ')'; }

std::string ContentsListPath(const std::string& systemFolder, const std::string& databaseName) {
    return systemFolder + "/" + databaseName.substr(1, databaseName.size() - 2) + " contents.csv";
}

// Opens a chart database of the kernel: -41 when no database object can
// be made, 1 when the database does not open, 0 when it is open.
int32_t OpenDatabase(const std::string& name, chartkernel::ComPtr<chartkernel::IGeoDatabase>* database) {
    if (chartkernel::CreateInstance(chartkernel::CLSID_GeoDatabase, database) < 0 || !*database) return -41;
    return (*database)->Open(name.c_str()) < 0 ? 1 : 0;
}

// A Windows file time as a date value; false for none.
bool DateOfFileTime(int64_t fileTime, double* date) {
    constexpr int64_t kTicksPerDay = 864000000000LL;
    constexpr double kDaysFrom1601To1899 = 109205.0;
    if (fileTime <= 0) return false;
    *date = static_cast<double>(fileTime / kTicksPerDay) - kDaysFrom1601To1899;
    return true;
}

template <typename T>
T ReadAt(const std::vector<uint8_t>& block, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= block.size()) std::memcpy(&value, block.data() + offset, sizeof(T));
    return value;
}

}  // namespace

int32_t S63Manager::Initialize() {
    folderListFonts = {FolderListFont{"Arial Narrow", 12, 400}, FolderListFont{"Haettenschweiler", 16, 400},
                       FolderListFont{"Haettenschweiler", 18, 700}};
    try {
        medium.manager = this;
        if (const int32_t r = LoadBaseListing(); r < 0) return r;
        if (const int32_t r = ReadOutdatedList(); r < 0) return r;
        if (!IsSimpleVerifierActive() && HasSimpleVerifier()) SetSimpleVerifier(true);
        return 0;
    } catch (const std::exception&) { return -3; }
}

void S63Manager::Shutdown() {
    if (IsSimpleVerifierActive() && HasStandardVerifier()) SetSimpleVerifier(false);
}

// ---- installed base media ------------------------------------------------

int32_t S63Manager::LoadBaseListing() {
    if (!FolderExists(SystemFolder())) return -11;
    const std::string path = SystemFolder() + "/bases.dat";
    if (!FileExists(path) && !WriteLines(path, {})) return -57;
    return installedBases.LoadFromFile(path);
}

int32_t S63Manager::SaveBaseListing() {
    if (!FolderExists(SystemFolder())) return -11;
    return installedBases.SaveToFile(SystemFolder() + "/bases.dat");
}

int32_t S63Manager::RegisterBaseMedia(const S63_BaseEntry& entry) {
    if (!entry.IsValid()) return -1;
    const S63_BaseEntry stored = installedBases.GetEntry(entry.GetKey());
    if (stored.IsValid() && stored.date > entry.date) return 4;
    installedBases.StoreEntry(entry);
    return SaveBaseListing();
}

bool S63Manager::CheckUpdateCompatibility(const S63_CD& cd, std::vector<std::string>* missing) const {
    return installedBases.CheckUpdateCompatibility(cd.statusList, missing);
}

bool S63Manager::CheckUpdateCompatibility(const S63_BaseListing& required, std::vector<std::string>* missing) const {
    return installedBases.CheckUpdateCompatibility(required, missing);
}

// ---- contents lists ------------------------------------------------------

int32_t S63Manager::ReadContentsList(const std::string& name, CellEntryMap* cells) const {
    if (!IsParenthesised(name) || !cells) return -64;
    try {
        const std::string path = ContentsListPath(SystemFolder(), name);
        if (!FileExists(path)) return -64;
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        const int32_t opened = OpenDatabase(name, &database);
        if (opened < 0) return -64;
        if (opened > 0) return 0;
        cells->clear();
        std::vector<std::string> lines;
        if (!ReadLines(path, &lines)) return -57;
        if (lines.empty()) return -3;
        if (lines[0] != kContentsHeader) return -57;
        for (size_t i = 1; i < lines.size(); ++i) {
            S57_VerifyData entry;
            if (const int32_t r = entry.ReadContentsLine(lines[i]); r != 0) return r;
            (*cells)[entry.cellName] = entry;
        }
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::WriteContentsList(const std::string& name, const CellEntryMap& cells) const {
    if (!IsParenthesised(name)) return -64;
    std::vector<std::string> lines{kContentsHeader};
    for (const auto& [cell, entry] : cells)
        if (std::string line = entry.FormatContentsLine(); !line.empty()) lines.push_back(line);
    return WriteLines(ContentsListPath(SystemFolder(), name), lines) ? 0 : -12;
}

int32_t S63Manager::RemoveContentsEntry(const std::string& name, const std::string& cellName) const {
    if (name.size() <= 4 || cellName.empty() || name.compare(0, 4, "(S63") != 0) return -1;
    CellEntryMap cells;
    if (const int32_t r = ReadContentsList(name, &cells); r < 0) return r;
    if (cells.erase(cellName) == 0) return 0;
    return WriteContentsList(name, cells);
}

int32_t S63Manager::ReadInstalledCells(const std::string& name, CellEntryMap* cells,
                                       const std::function<void(int, int)>& progress) const {
    if (!cells) return -2;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
    const int32_t opened = OpenDatabase(name, &database);
    if (opened < 0) return -41;
    if (opened > 0) return 0;
    cells->clear();
    chartkernel::ComPtr<chartkernel::IGeoDataSetIterator> iterator;
    if (database->GetDataSetIterator(iterator.Put()) < 0 || !iterator) return 0;
    uint32_t count = 0;
    if (iterator->GetCount(&count) < 0) count = 0;
    int taken = 0;
    for (;;) {
        chartkernel::IGeoDataSet* raw = nullptr;
        uint32_t fetched = 0;
        if (iterator->Next(1, &raw, &fetched) < 0 || fetched == 0 || !raw) break;
        chartkernel::ComPtr<chartkernel::IGeoDataSet> dataset;
        *dataset.Put() = raw;
        if (++taken % 10 == 0 && progress) progress(taken, static_cast<int>(count));
        std::vector<uint8_t> block;
        if (dataset->GetHeader(&block) < 0 || block.size() < chartkernel::header::kSize) continue;
        S57_VerifyData entry;
        const char* nameBytes = reinterpret_cast<const char*>(block.data() + chartkernel::header::kCellName);
        entry.cellName = std::string(nameBytes, strnlen(nameBytes, 32));
        if (const size_t dot = entry.cellName.rfind('.'); dot != std::string::npos) entry.cellName.resize(dot);
        entry.edition = entry.baseEdition = ReadAt<uint16_t>(block, chartkernel::header::kEdition);
        entry.update = entry.baseUpdate = ReadAt<uint16_t>(block, chartkernel::header::kUpdate);
        chartkernel::Variant updateNumber;
        uint32_t current = 0;
        if (dataset->GetProperty(chartkernel::dsprop::kUpdateNumber, &updateNumber) >= 0 &&
            updateNumber.Type() == chartkernel::VT_UI4 && updateNumber.ToUInt32(&current))
            entry.update = static_cast<int32_t>(current);
        char extension[8];
        std::snprintf(extension, sizeof extension, "%03d", entry.update < 0 ? 0 : entry.update % 1000);
        entry.fileExtension = extension;
        DateOfFileTime(ReadAt<int64_t>(block, chartkernel::header::kIssueDate), &entry.issueDate);
        DateOfFileTime(ReadAt<int64_t>(block, chartkernel::header::kUpdateDate), &entry.updateDate);
        entry.agencyCode = ReadAt<int32_t>(block, chartkernel::header::kProducer);
        if (!entry.cellName.empty()) (*cells)[entry.cellName] = entry;
    }
    return 0;
}

int32_t S63Manager::ReadCellsInstalledForImport(const std::string& name, CellEntryMap* cells) const {
    if (const int32_t r = ReadInstalledCells(name, cells); r < 0) return r;
    const std::string folder = chartkernel::ChartArea() + "/" + name;
    if (!UpdatingMarkerNames(folder, name)) return 0;
    // The kept folder in place is only ever one whose copy was whole: its
    // cell's identification and update numbers tell whether it is the row's.
    std::erase_if(*cells, [&](const auto& item) {
        const S57_VerifyData& entry = item.second;
        const chartkernel::KeptCellFiles kept =
            chartkernel::ReadKeptCellFiles(folder + "/ENC/" + item.first, item.first, false);
        return !kept.readable || kept.edition != entry.edition || kept.update != entry.update;
    });
    return 0;
}

// ---- outdated cells ------------------------------------------------------

int32_t S63Manager::ReadOutdatedList() {
    OutdatedMap cells;
    int32_t result = 0;
    const std::string path = SystemFolder() + "/S57 outdated.csv";
    std::vector<std::string> lines;
    if (!FileExists(path)) {
        result = 4;
    } else if (!ReadLines(path, &lines)) {
        result = -65;
    } else if (lines.empty()) {
        result = -3;
    } else if (lines[0] != kOutdatedHeader) {
        result = -65;
    } else {
        for (size_t i = 1; i < lines.size() && result == 0; ++i) {
            S57_OutdatedEntry entry;
            result = entry.ReadLine(lines[i]);
            if (result == 0) cells[entry.Key()] = entry;
        }
    }
    SetOutdatedCells(std::move(cells));
    return result;
}

int32_t S63Manager::WriteOutdatedList() const {
    std::vector<std::string> lines{kOutdatedHeader};
    for (const auto& [key, entry] : OutdatedCells())
        if (std::string line = entry.FormatLine(); !line.empty()) lines.push_back(line);
    return WriteLines(SystemFolder() + "/S57 outdated.csv", lines) ? 0 : -65;
}

OutdatedMap S63Manager::OutdatedCells() const {
    std::lock_guard lock(outdatedLock_);
    return outdatedCells_;
}

void S63Manager::SetOutdatedCells(OutdatedMap cells) {
    std::lock_guard lock(outdatedLock_);
    outdatedCells_ = std::move(cells);
}

bool S63Manager::IsCellOutdated(const std::string& database, const std::string& cellName) const {
    if (database.empty() || cellName.empty()) return false;
    std::lock_guard lock(outdatedLock_);
    return outdatedCells_.count(database + cellName) != 0;
}

int32_t S63Manager::UpdateOutdatedCells() {
    if (!medium.plainS57) return 4;
    try {
        CellEntryMap installed;
        if (const int32_t r = ReadInstalledCells(databaseName, &installed); r < 0) return r;
        for (auto& [cell, entry] : installed) {
            const auto it = importedS57Cells.find(databaseName + cell);
            if (it == importedS57Cells.end()) continue;
            it->second.edition = entry.edition;
            it->second.update = entry.update;
        }
        OutdatedMap outdated = OutdatedCells();
        // Only entries of the database just updated are judged by its cells.
        std::erase_if(outdated, [&](const auto& item) {
            const S57_OutdatedEntry& e = item.second;
            return e.databaseName == databaseName && e.cellName.size() > 4 && installed.count(e.cellName) == 0;
        });
        for (const auto& [key, e] : importedS57Cells) {
            const bool behind = e.edition < e.seenEdition || (e.edition == e.seenEdition && e.update < e.seenUpdate);
            if (behind && e.edition > 0 && e.update >= 0 && e.seenEdition > 0 && e.seenUpdate >= 0)
                outdated[key] = e;
            else
                outdated.erase(key);
        }
        SetOutdatedCells(std::move(outdated));
        if (const int32_t r = WriteOutdatedList(); r < 0) return r;
        importedS57Cells.clear();
        return 0;
    } catch (const std::exception&) { return -3; }
}

}  // namespace s63loader
