// CATALOG.031 of an exchange set: its catalogue directory records become
// the medium's cells, their signature files and support files.

#include <cstdio>
#include <filesystem>

#include "S63Loader/exchange_set_medium.h"
#include "S63Loader/iso8211_fields.h"
#include "S63Loader/s63_manager.h"
#include "shell/common/str_tok.h"

namespace s63loader {

namespace {

namespace fs = std::filesystem;

struct CatalogueEntry {
    std::string file, implementation, crc, comment;
    double south = 0, west = 0, north = 0, east = 0;
};

// The edition, update and dates a cell entry's comment carries.
struct CommentValues {
    int32_t edition = -1;
    int32_t update = -1;
    double issueDate = 0.0, updateDate = 0.0;
    bool issueDateMissing = true, updateDateMissing = true;
};

int32_t ReadCommentDate(const std::string& value, double* date, bool* missing) {
    if (value.size() < 8) return -39;
    int32_t year = 0, month = 0, day = 0;
    if (!ParseInt(value.substr(0, 4), &year)) year = 0;
    if (!ParseInt(value.substr(4, 2), &month)) month = 0;
    if (!ParseInt(value.substr(6, 2), &day)) day = 0;
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) return -39;
    if (!DateFromDay(year, month, day, date)) return -3;
    *missing = false;
    return 0;
}

int32_t ReadComment(const std::string& comment, CommentValues* values) {
    std::string text = comment;
    std::vector<std::string> items;
    shell::common::CStrTok tok;
    for (char* item = tok.First(text.data(), ","); item; item = tok.Next(",")) items.emplace_back(item);
    for (const std::string& item : items) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos) continue;  // an item without a value says nothing
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "VERSION") {
            if (value != "1.0") return -37;
        } else if (key == "EDTN" || key == "UPDN") {
            int32_t number = 0;
            if (value != "0" && (!ParseInt(value, &number) || number == 0)) return -39;
            (key == "EDTN" ? values->edition : values->update) = number;
        } else if (key == "UADT") {
            if (const int32_t r = ReadCommentDate(value, &values->updateDate, &values->updateDateMissing); r < 0)
                return r;
        } else if (key == "ISDT") {
            if (const int32_t r = ReadCommentDate(value, &values->issueDate, &values->issueDateMissing); r < 0)
                return r;
        }
    }
    return 0;
}

// Producer, cell, edition and update folders of a hierarchical FILE path.
struct HierarchicalPath {
    std::string cellName;
    int32_t edition = -1;
    int32_t update = -1;
    bool hasEdition = false, hasUpdate = false;
    bool complete = false;
};

HierarchicalPath ReadHierarchicalPath(const std::string& folder) {
    HierarchicalPath out;
    std::vector<std::string> parts;
    std::string text = folder;
    shell::common::CStrTok tok;
    tok.keepEmpty = true;
    for (char* part = tok.First(text.data(), "\\"); part; part = tok.Next("\\")) parts.emplace_back(part);
    size_t i = 0;
    if (i < parts.size() && (parts[i] == "ENC_ROOT" || parts[i].empty())) ++i;
    if (i >= parts.size() || parts[i].size() != 2) return out;
    ++i;
    if (i >= parts.size() || parts[i].size() != 8) return out;
    out.cellName = parts[i++];
    if (i >= parts.size() || parts[i].empty()) return out;
    if (!ParseInt(parts[i++], &out.edition)) out.edition = -1;
    out.hasEdition = true;
    if (out.edition == -1 || i >= parts.size() || parts[i].empty()) return out;
    if (!ParseInt(parts[i], &out.update)) out.update = -1;
    out.hasUpdate = true;
    out.complete = out.update != -1;
    return out;
}

// Whether a catalogue entry's file lies within the exchange set's root (the
// catalogue's folder, ENC_ROOT): a path that names a drive or climbs out of
// the folder does not.
bool WithinEncRoot(const std::string& catalogueFolder, const std::string& file, const std::string& localPath) {
    if (file.size() > 1 && file[1] == ':') return false;
    const std::string root = fs::path(catalogueFolder).lexically_normal().string();
    const std::string path = fs::path(localPath).lexically_normal().string();
    return path.compare(0, root.size(), root) == 0 && path.size() > root.size();
}

// An S-57 cell file's name: eight upper-case letters, digits or
// underscores, a dot and three digits.
bool CellFileName(const std::string& name) {
    if (name.size() != 12 || name[8] != '.') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool digit = c >= '0' && c <= '9';
        if (i == 8) continue;
        if (i > 8 ? !digit : !(digit || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    }
    return true;
}

}  // namespace

int32_t S63_CD::ReadCatalogue(const std::string& path) {
    if (path.empty() || !FileExists(path)) return -2;
    if (!manager) return -1;
    try {
        iso8211::DDFModule module;
        if (!module.Open(path)) return -39;
        int32_t result = 0;
        while (iso8211::DDFRecord* record = module.ReadRecord()) {
            CatalogueEntry entry;
            bool hasCatd = false;
            result = ForEachSubfield(*record, {"CATD"}, [&](const SubfieldValue& v) {
                hasCatd = true;
                if (v.name == "FILE")
                    entry.file = v.text;
                else if (v.name == "IMPL")
                    entry.implementation = v.text;
                else if (v.name == "CRCS")
                    entry.crc = v.text;
                else if (v.name == "COMT")
                    entry.comment = v.text;
                else if (v.name == "SLAT")
                    entry.south = v.number;
                else if (v.name == "WLON")
                    entry.west = v.number;
                else if (v.name == "NLAT")
                    entry.north = v.number;
                else if (v.name == "ELON")
                    entry.east = v.number;
            });
            if (result < 0) break;
            if (!hasCatd || entry.file.empty()) continue;

            const size_t slash = entry.file.rfind('\\');
            const std::string name = slash == std::string::npos ? entry.file : entry.file.substr(slash + 1);
            const std::string folder = slash == std::string::npos ? "" : entry.file.substr(0, slash + 1);
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos || name.size() - dot < 4) continue;
            const std::string extension = name.substr(dot);
            std::string baseName = name;
            for (size_t at; (at = baseName.find(extension)) != std::string::npos;) baseName.erase(at, extension.size());
            int32_t number = -1;
            if (!ParseInt(extension.substr(1), &number) || number < 0) number = -1;
            if (baseName == "CATALOG") continue;
            const std::string localPath = catalogueFolder + ToLocalPath(entry.file);
            const std::string crc = PadLeftZeros(entry.crc, 8);

            if ((folder.empty() || folder == "ENC_ROOT\\") && name == "README.TXT") {
                readmePath = localPath;
                supportFiles.push_back({readmePath, entry.implementation, crc, false});
                continue;
            }
            HierarchicalPath hierarchy;
            if (!folder.empty() && folder != "ENC_ROOT\\") {
                hierarchy = ReadHierarchicalPath(folder);
                if (hierarchy.complete) hierarchicalLayout = true;
            }
            const bool isSignature = IsLetterBandCellFile(name);
            if (number != -1 && !isSignature) {
                CommentValues values;
                values.update = number;
                if (hierarchy.hasEdition) values.edition = hierarchy.edition;
                if (hierarchy.hasUpdate) values.update = hierarchy.update;
                result = ReadComment(entry.comment, &values);
                if (result < 0) break;
                // A signature entry listed first made the record already:
                // keep what it attached.
                S63_Cell& cell = cells[name];
                cell.fileName = name;
                cell.edition = values.edition;
                cell.update = values.update;
                cell.filePath = localPath;
                cell.implementation = entry.implementation;
                cell.southLatitude = static_cast<float>(entry.south);
                cell.westLongitude = static_cast<float>(entry.west);
                cell.northLatitude = static_cast<float>(entry.north);
                cell.eastLongitude = static_cast<float>(entry.east);
                cell.crc = crc;
                cell.comment = entry.comment;
                cell.issueDate = values.issueDate;
                cell.updateDate = values.updateDate;
                cell.issueDateMissing = values.issueDateMissing;
                cell.updateDateMissing = values.updateDateMissing;
                cell.plainS57 = plainS57;
                cell.catalogueWarnings.clear();
                if (!WithinEncRoot(catalogueFolder, entry.file, localPath))
                    cell.catalogueWarnings.push_back("The catalogue places " + name + " outside ENC_ROOT (" +
                                                     entry.file + ")");
                if (!CellFileName(name))
                    cell.catalogueWarnings.push_back("The file name " + name +
                                                     " is not eight upper-case letters, digits or underscores with a "
                                                     "three-digit extension");
                if (plainS57) {
                    ++plainCellCount;
                    if (number == 0) ++plainBaseCount;
                }
                if (number == 0) ++baseCellCount;
            } else if (number != -1) {
                const std::string cellFile = ToDigitBandName(baseName) + extension;
                if (cellFile.size() != 12) continue;
                S63_Cell& cell = cells[cellFile];
                cell.signaturePath = localPath;
                cell.signatureCrc = crc;
            } else {
                const S63_SupportFile support{localPath, entry.implementation, crc, false};
                if (hierarchy.complete) {
                    char key[32];
                    std::snprintf(key, sizeof key, "%s.%03u", hierarchy.cellName.c_str(),
                                  static_cast<unsigned>(hierarchy.update));
                    auto it = std::string(key).size() == 12 ? cells.find(key) : cells.end();
                    if (it == cells.end()) it = cells.find(hierarchy.cellName + ".000");
                    if (it != cells.end()) it->second.supportFiles.push_back(support);
                    continue;
                }
                supportFiles.push_back(support);
            }
        }
        if (result >= 0 && module.HasError()) result = -39;
        module.Close();
        if (result >= 0) contentRead = true;
        return result;
    } catch (const std::exception&) { return -3; }
}

}  // namespace s63loader
