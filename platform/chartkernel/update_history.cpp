#include "platform/chartkernel/update_history.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/chartkernel/s57_cell_reader.h"

namespace chartkernel {

namespace fs = std::filesystem;

namespace {

bool SameAttributes(const Feature& a, const Feature& b) {
    if (a.attributes.size() != b.attributes.size()) return false;
    for (size_t i = 0; i < a.attributes.size(); ++i)
        if (a.attributes[i].code != b.attributes[i].code || a.attributes[i].value.text != b.attributes[i].value.text)
            return false;
    return true;
}

bool SameFeature(const Feature& a, const Feature& b) {
    if (a.classCode != b.classCode || a.kind != b.kind || a.points != b.points || a.partSizes != b.partSizes ||
        a.ringFlags != b.ringFlags || a.soundings.size() != b.soundings.size() || !SameAttributes(a, b))
        return false;
    for (size_t i = 0; i < a.soundings.size(); ++i)
        if (!(a.soundings[i].position == b.soundings[i].position) || a.soundings[i].depth != b.soundings[i].depth)
            return false;
    return true;
}

// The feature identifier part of an object id; zero for objects without one.
bool HasFeatureId(const GUID& guid) {
    uint8_t b[16];
    GuidToBytes(guid, b);
    for (int i = 0; i < 8; ++i)
        if (b[i]) return true;
    return false;
}

std::map<GUID, const Feature*> ByFeatureId(const CellData& cell) {
    std::map<GUID, const Feature*> out;
    for (const Feature& f : cell.features)
        if (HasFeatureId(f.guid)) out.emplace(f.guid, &f);
    return out;
}

// A temporary folder removed with its contents when the scope ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "pelvo-updates-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

CellUpdate DiffCellStates(const CellData& before, const CellData& after, int32_t number, int32_t issueDate,
                          std::map<GUID, int32_t>* lastChanged) {
    auto changes = std::make_shared<CellData>();
    auto previous = std::make_shared<CellData>();
    changes->info = after.info;
    changes->info.id = UpdateDataSetId(number, after.info.id);
    changes->info.update = static_cast<uint16_t>(number);
    changes->info.updateDate = issueDate;
    previous->info = before.info;
    previous->info.id = UpdateDataSetId(number - 1 == 0 ? -1 : number - 1, before.info.id);

    const std::map<GUID, const Feature*> old = ByFeatureId(before), now = ByFeatureId(after);
    auto earlier = [&](const GUID& guid) -> uint32_t {
        if (!lastChanged) return 0;
        auto hit = lastChanged->find(guid);
        return hit == lastChanged->end() ? 0u : static_cast<uint32_t>(hit->second);
    };
    auto add = [&](const Feature& f, uint32_t flags) {
        changes->features.push_back(f);
        changes->updateFlags.push_back(flags);
        changes->earlierUpdate.push_back(flags ? earlier(f.guid) : 0u);
    };
    // In the order of the cell after the update, deletions last.
    for (const Feature& f : after.features) {
        if (!HasFeatureId(f.guid)) continue;
        auto was = old.find(f.guid);
        if (was == old.end()) {
            add(f, 0);
        } else if (!SameFeature(*was->second, f)) {
            add(f, kObjectChanged);
            previous->features.push_back(*was->second);
        }
    }
    for (const Feature& f : before.features) {
        if (!HasFeatureId(f.guid) || now.count(f.guid)) continue;
        add(f, kObjectDeleted);
        previous->features.push_back(f);
    }
    if (lastChanged)
        for (const Feature& f : changes->features) (*lastChanged)[f.guid] = number;
    changes->info.objectCount = static_cast<uint32_t>(changes->features.size());
    previous->info.objectCount = static_cast<uint32_t>(previous->features.size());
    CellUpdate out;
    out.number = number;
    out.changes = std::move(changes);
    out.before = std::move(previous);
    return out;
}

HRESULT ReadUpdateHistory(const std::string& baseCellPath, std::vector<CellUpdate>* out, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!out) return E_POINTER;
    out->clear();
    const std::vector<std::string> updates = FindUpdateFiles(baseCellPath);
    if (updates.empty()) return S_OK;
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        *error = "no temporary folder for the update history of " + baseCellPath;
        return KERNEL_E_IO;
    }
    const fs::path base = scratch.Path() / fs::path(baseCellPath).filename();
    std::error_code ec;
    fs::copy_file(baseCellPath, base, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = baseCellPath + ": cannot copy for the update history: " + ec.message();
        return KERNEL_E_IO;
    }
    CellData state;
    HRESULT hr = ReadS57Cell(base.string(), &state, error);
    if (FAILED(hr)) return hr;
    std::map<GUID, int32_t> lastChanged;
    std::vector<CellUpdate> list;
    for (const std::string& file : updates) {
        fs::copy_file(file, scratch.Path() / fs::path(file).filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            *error = file + ": cannot copy for the update history: " + ec.message();
            return KERNEL_E_IO;
        }
        CellData next;
        hr = ReadS57Cell(base.string(), &next, error);
        if (FAILED(hr)) return hr;
        list.push_back(DiffCellStates(state, next, next.info.update, next.info.updateDate, &lastChanged));
        state = std::move(next);
    }
    *out = std::move(list);
    return S_OK;
}

}  // namespace chartkernel
