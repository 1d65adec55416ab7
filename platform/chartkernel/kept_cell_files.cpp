#include "platform/chartkernel/kept_cell_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/chartkernel/s57_records.h"

namespace chartkernel {

namespace fs = std::filesystem;

namespace {

// The number of a cell file of the cell ("NAME.003": 3); -1 for another name.
int FileNumber(const std::string& name, const std::string& cellName) {
    if (name.size() != cellName.size() + 4 || name.compare(0, cellName.size(), cellName) != 0 ||
        name[cellName.size()] != '.')
        return -1;
    int n = 0;
    for (size_t i = cellName.size() + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

KeptCellFiles Unreadable(std::string why) {
    KeptCellFiles kept;
    kept.why = std::move(why);
    return kept;
}

}  // namespace

KeptCellFiles ReadKeptCellFiles(const std::string& folder, const std::string& cellName, bool whole) {
    std::vector<int> updates;
    bool base = false;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int n = FileNumber(it->path().filename().string(), cellName);
        if (n == 0) base = true;
        if (n > 0) updates.push_back(n);
    }
    if (ec) return Unreadable("cannot list " + folder);
    if (!base) return Unreadable("no base cell in " + folder);
    std::sort(updates.begin(), updates.end());
    const std::string basePath = (fs::path(folder) / (cellName + ".000")).string();
    std::string error;
    S57Identification id;
    std::vector<char> bytes;
    HRESULT hr = S_OK;
    if (whole) {
        hr = ReadS57FileBytes(basePath, &bytes, &error);
        if (SUCCEEDED(hr)) hr = CheckIso8211Bytes(basePath, bytes, &error);
        if (SUCCEEDED(hr)) hr = ReadS57IdentificationOf(basePath, bytes, &id, &error);
    } else {
        hr = ReadS57Identification(basePath, &id, &error);
    }
    if (FAILED(hr)) return Unreadable(error);
    KeptCellFiles kept;
    kept.edition = id.edition;
    kept.update = std::max(id.update, 0);
    // The updates follow the base cell's own number without a gap: only
    // those applied are kept.
    for (int n : updates) {
        if (n != kept.update + 1)
            return Unreadable(folder + " holds update " + std::to_string(n) + " after update " +
                              std::to_string(kept.update));
        if (whole) {
            char ext[16];
            std::snprintf(ext, sizeof ext, ".%03d", n);
            const std::string path = (fs::path(folder) / (cellName + ext)).string();
            if (FAILED(CheckIso8211File(path, &error))) return Unreadable(error);
        }
        kept.update = n;
    }
    kept.readable = true;
    return kept;
}

bool KeptFilesMatch(const KeptCellFiles& kept, const DataSetInfo& info) {
    return kept.readable && kept.edition == static_cast<int>(info.edition) &&
           kept.update == static_cast<int>(info.update);
}

std::string KeptFilesText(const KeptCellFiles& kept) {
    if (!kept.readable) return "unreadable: " + kept.why;
    return "edition " + std::to_string(kept.edition) + " update " + std::to_string(kept.update);
}

}  // namespace chartkernel
