#include "platform/chartkernel/update_history.h"

#include <algorithm>
#include <filesystem>
#include <set>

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

namespace {

// Where each update's states of the objects it touched are read from: an
// object keeps its state from the update that last touched it (or from the
// base cell) until the next one that touches it. So the states before each
// update of objects no earlier update touched are all in the base cell, and
// those after an update of objects no later one touches are the final
// cell's: one read of the base cut down to the touched objects serves, and
// the cell after v updates is read only for updates that touch an object
// another one touched before or touches after.
struct StateSources {
    std::vector<bool> beforeFromBase, afterFromFinal;
    std::vector<std::set<GUID>> objectsAt;  // read from the cell after v updates
};

StateSources SourcesOf(const UpdateTrace& trace, size_t n) {
    auto touchedBetween = [&](const std::set<GUID>& objects, size_t from, size_t to) {
        for (size_t k = from; k <= to; ++k)
            for (const GUID& g : trace.Touched(k))
                if (objects.count(g)) return true;
        return false;
    };
    StateSources s;
    s.beforeFromBase.assign(n + 1, false);
    s.afterFromFinal.assign(n + 1, true);
    s.objectsAt.resize(n);
    for (size_t k = 1; k <= n; ++k) {
        const std::set<GUID>& touched = trace.Touched(k);
        s.beforeFromBase[k] = k == 1 || !touchedBetween(touched, 1, k - 1);
        s.afterFromFinal[k] = k == n || !touchedBetween(touched, k + 1, n);
        s.objectsAt[s.beforeFromBase[k] ? 0 : k - 1].insert(touched.begin(), touched.end());
        if (!s.afterFromFinal[k]) s.objectsAt[k].insert(touched.begin(), touched.end());
    }
    return s;
}

bool Checked(const CellFiles& files, const UpdateTrace& trace) {
    return files.updates.size() <= trace.UpdateCount() && files.updateIds.size() == files.updates.size();
}

}  // namespace

HRESULT ReadEarlierStates(const CellFiles& files, const UpdateTrace& trace, std::vector<CellData>* states,
                          std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!states) return E_POINTER;
    states->clear();
    const size_t n = files.updates.size();
    if (n == 0) return S_OK;
    if (!Checked(files, trace)) return E_INVALIDARG;
    const StateSources sources = SourcesOf(trace, n);
    ScratchFolder scratch;
    const std::string name = fs::path(files.base).filename().string();
    std::vector<CellData> read(n);
    for (size_t v = 0; v < n; ++v) {
        if (v > 0 && !scratch.Link(files.updates[v - 1], error)) return KERNEL_E_IO;
        if (sources.objectsAt[v].empty()) continue;
        std::string cut;
        if (!trace.ReducedBase(sources.objectsAt[v], &cut, error)) return KERNEL_E_IO;
        scratch.Put(name, std::move(cut));
        HRESULT hr = ReadThroughGdal(scratch.CellFolder() + "/" + name, &read[v], error);
        if (FAILED(hr)) return hr;
    }
    *states = std::move(read);
    return S_OK;
}

bool EarlierStatesAllInBase(const CellFiles& files, const UpdateTrace& trace, std::set<GUID>* objects) {
    const size_t n = files.updates.size();
    if (n == 0 || !Checked(files, trace)) return false;
    const StateSources sources = SourcesOf(trace, n);
    for (size_t v = 1; v < n; ++v)
        if (!sources.objectsAt[v].empty()) return false;
    *objects = sources.objectsAt[0];
    return true;
}

std::vector<CellData> EarlierStatesFromBase(const CellFiles& files, CellData base) {
    std::vector<CellData> states(files.updates.size());
    if (!states.empty()) states[0] = std::move(base);
    return states;
}

HRESULT HistoryFromStates(const CellFiles& files, const UpdateTrace& trace, const CellData& final,
                          const std::vector<CellData>& states, std::vector<CellUpdate>* out) {
    if (!out) return E_POINTER;
    out->clear();
    const size_t n = files.updates.size();
    if (n == 0) return S_OK;
    if (!Checked(files, trace) || states.size() != n) return E_INVALIDARG;
    const StateSources sources = SourcesOf(trace, n);

    // Each update between the states of the objects it touched.
    std::map<GUID, int32_t> lastChanged;
    for (size_t k = 1; k <= n; ++k) {
        const std::set<GUID>& touched = trace.Touched(k);
        auto state = [&](size_t v, const CellData& from) {
            CellData part;
            for (const Feature& f : from.features)
                if (touched.count(f.guid)) part.features.push_back(f);
            const S57Identification& id = v == 0 ? files.baseId : files.updateIds[v - 1];
            part.info = final.info;
            part.info.update = static_cast<uint16_t>(std::max(id.update, 0));
            part.info.updateDate =
                v == 0 ? (id.updateDate ? id.updateDate : id.issueDate) : (id.issueDate ? id.issueDate : id.updateDate);
            return part;
        };
        const CellData before = state(k - 1, states[sources.beforeFromBase[k] ? 0 : k - 1]);
        const CellData after = state(k, sources.afterFromFinal[k] ? final : states[k]);
        out->push_back(DiffCellStates(before, after, after.info.update, after.info.updateDate, &lastChanged));
    }
    return S_OK;
}

HRESULT ReadUpdateHistory(const CellFiles& files, const UpdateTrace& trace, const CellData& final,
                          std::vector<CellUpdate>* out, std::string* error) {
    if (!out) return E_POINTER;
    std::vector<CellData> states;
    if (HRESULT hr = ReadEarlierStates(files, trace, &states, error); FAILED(hr)) return hr;
    return HistoryFromStates(files, trace, final, states, out);
}

}  // namespace chartkernel
