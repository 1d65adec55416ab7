#include "platform/chartkernel/update_trace.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chartkernel {

namespace {

std::string Label(const S57Name& n) {
    const char* kind = n.rcnm == kS57Feature ? "feature" : (n.rcnm == 130 ? "edge" : "node");
    if (n.rcnm == 140) kind = "face";
    return std::string(kind) + " record " + std::to_string(n.rcid);
}

}  // namespace

UpdateTrace::UpdateTrace(const S57FileRecords& base) : base_(base) {
    baseIndex_.reserve(base.records.size());
    for (size_t i = 0; i < base.records.size(); ++i) {
        const S57Record& r = base.records[i];
        if (r.name.rcnm == 0) continue;
        records_.insert_or_assign(r.name, State{r.object, r.version, r.pointers});
        baseIndex_.emplace_back(r.name, i);
        highestId_ = std::max(highestId_, r.name.rcid);
    }
    std::sort(baseIndex_.begin(), baseIndex_.end());
}

bool UpdateTrace::ApplyPointerChange(const S57Record& r, std::vector<S57Name>* list, std::string* why) {
    const S57PointerChange& c = r.pointerChange;
    const size_t size = list->size();
    const auto at = static_cast<size_t>(c.index - 1);
    const auto count = static_cast<size_t>(c.count);
    auto refuse = [&](const char* what) {
        *why = "its pointer " + std::string(what) + " at " + std::to_string(c.index) + " (" + std::to_string(c.count) +
               " pointers) lies outside the " + std::to_string(size) + " pointers of " + Label(r.name);
        return false;
    };
    if (c.index < 1 || c.count < 0) return refuse("change");
    switch (c.instruction) {
        case 1:
            if (at > size || r.pointers.size() < count) return refuse("insertion");
            list->insert(list->begin() + static_cast<long>(at), r.pointers.begin(),
                         r.pointers.begin() + static_cast<long>(count));
            return true;
        case 2:
            if (at + count > size) return refuse("deletion");
            list->erase(list->begin() + static_cast<long>(at), list->begin() + static_cast<long>(at + count));
            return true;
        case 3:
            if (at + count > size || r.pointers.size() < count) return refuse("change");
            std::copy(r.pointers.begin(), r.pointers.begin() + static_cast<long>(count),
                      list->begin() + static_cast<long>(at));
            return true;
        default:
            *why = "it changes the pointers of " + Label(r.name) + " with the unknown instruction " +
                   std::to_string(c.instruction);
            return false;
    }
}

bool UpdateTrace::Apply(const S57FileRecords& update, std::string* why) {
    // The records this update changes, as they stand after it (empty: deleted).
    std::map<S57Name, std::optional<State>> changed;
    auto find = [&](const S57Name& name) -> const State* {
        auto c = changed.find(name);
        if (c != changed.end()) return c->second ? &*c->second : nullptr;
        auto r = records_.find(name);
        return r == records_.end() ? nullptr : &r->second;
    };
    std::set<GUID> touched;
    std::set<S57Name> changedVectors, deletedVectors;
    std::map<S57Name, GUID> inserted;
    uint32_t highest = highestId_;
    for (const S57Record& r : update.records) {
        if (r.name.rcnm == 0) continue;
        highest = std::max(highest, r.name.rcid);
        for (const S57Name& p : r.pointers) highest = std::max(highest, p.rcid);
        const bool feature = r.name.rcnm == kS57Feature;
        const State* now = find(r.name);
        if (feature) {
            touched.insert(r.object);
            if (now) touched.insert(now->object);
        }
        auto refuse = [&](const std::string& text) {
            *why = text;
            return false;
        };
        auto versionMismatch = [&](const char* verb) {
            return refuse(std::string(verb) + " " + Label(r.name) + " at version " + std::to_string(r.version) +
                          ", but the cell holds version " + std::to_string(now->version));
        };
        switch (r.instruction) {
            case 1:
                if (now) return refuse("it inserts " + Label(r.name) + ", which the cell already holds");
                changed[r.name] = State{r.object, r.version, r.pointers};
                if (feature) inserted[r.name] = r.object;
                break;
            case 2:
                if (!now) return refuse("it deletes " + Label(r.name) + ", which the cell does not hold");
                if (now->version != r.version - 1) return versionMismatch("it deletes");
                if (!feature) {
                    changedVectors.insert(r.name);
                    deletedVectors.insert(r.name);
                }
                changed[r.name] = std::nullopt;
                break;
            case 3: {
                if (!now) return refuse("it changes " + Label(r.name) + ", which the cell does not hold");
                if (now->version != r.version - 1) return versionMismatch("it changes");
                State next = *now;
                next.version = r.version;
                if (r.pointerChange.instruction != 0 && !ApplyPointerChange(r, &next.pointers, why)) return false;
                if (!feature) changedVectors.insert(r.name);
                changed[r.name] = std::move(next);
                break;
            }
            default:
                return refuse("it holds the unknown update instruction " + std::to_string(r.instruction) + " for " +
                              Label(r.name));
        }
    }
    // What this update inserts or changes must point at records the cell holds.
    for (const auto& [name, state] : changed) {
        if (!state) continue;
        for (const S57Name& p : state->pointers)
            if (!find(p)) {
                *why = Label(name) + " points at " + Label(p) + ", which the cell does not hold";
                return false;
            }
    }
    if (!deletedVectors.empty()) {
        for (const auto& [name, state] : records_) {
            if (changed.count(name)) continue;
            for (const S57Name& p : state.pointers)
                if (deletedVectors.count(p)) {
                    *why = "it deletes " + Label(p) + ", to which " + Label(name) + " still points";
                    return false;
                }
        }
    }

    // Objects whose geometry moved with a node or edge, before or after.
    std::set<S57Name> affected = changedVectors;
    for (int level = 0; level < 2 && !changedVectors.empty(); ++level) {
        auto mark = [&](const S57Name& name, const State& s) {
            if (name.rcnm == kS57Feature) return;
            for (const S57Name& p : s.pointers)
                if (affected.count(p)) {
                    affected.insert(name);
                    return;
                }
        };
        for (const auto& [name, s] : records_) mark(name, s);
        for (const auto& [name, s] : changed)
            if (s) mark(name, *s);
    }
    if (!changedVectors.empty()) {
        auto touches = [&](const State& s) {
            for (const S57Name& p : s.pointers)
                if (affected.count(p)) return true;
            return false;
        };
        for (const auto& [name, s] : records_)
            if (name.rcnm == kS57Feature && touches(s)) touched.insert(s.object);
        for (const auto& [name, s] : changed)
            if (s && name.rcnm == kS57Feature && touches(*s)) touched.insert(s->object);
    }
    touched.erase(GUID{});

    for (auto& [name, state] : changed) {
        if (state) {
            std::vector<S57Name>& later = laterPointers_[name];
            later.insert(later.end(), state->pointers.begin(), state->pointers.end());
            records_[name] = std::move(*state);
        } else {
            records_.erase(name);
        }
    }
    insertedObjects_.insert(inserted.begin(), inserted.end());
    touched_.push_back(std::move(touched));
    highestId_ = highest;
    return true;
}

std::set<GUID> UpdateTrace::AllTouched() const {
    std::set<GUID> all;
    for (const auto& t : touched_) all.insert(t.begin(), t.end());
    return all;
}

std::set<S57Name> UpdateTrace::KeptNames(const std::set<GUID>& objects) const {
    // The objects' feature records and every vector any of their versions
    // point to, through edges down to nodes.
    std::set<S57Name> keep;
    std::vector<S57Name> work;
    auto start = [&](const S57Name& name, const GUID& object) {
        if (name.rcnm == kS57Feature && objects.count(object) && keep.insert(name).second) work.push_back(name);
    };
    for (const S57Record& r : base_.records) start(r.name, r.object);
    for (const auto& [name, object] : insertedObjects_) start(name, object);
    auto follow = [&](const std::vector<S57Name>& pointers) {
        for (const S57Name& v : pointers)
            if (keep.insert(v).second) work.push_back(v);
    };
    while (!work.empty()) {
        const S57Name name = work.back();
        work.pop_back();
        for (auto b = std::lower_bound(baseIndex_.begin(), baseIndex_.end(), std::make_pair(name, size_t{0}));
             b != baseIndex_.end() && b->first == name; ++b)
            follow(base_.records[b->second].pointers);
        auto later = laterPointers_.find(name);
        if (later != laterPointers_.end()) follow(later->second);
    }
    return keep;
}

bool UpdateTrace::ReducedBase(const std::set<GUID>& objects, std::string* out, std::string* why) const {
    const std::set<S57Name> keep = KeptNames(objects);
    const std::vector<char>& bytes = base_.bytes;
    if (bytes.size() < base_.descriptiveSize) {
        *why = "the base cell's records are not held";
        return false;
    }
    out->assign(bytes.data(), base_.descriptiveSize);
    for (const S57Record& r : base_.records)
        if ((r.name.rcnm == 0 || keep.count(r.name)) && r.offset + r.size <= bytes.size())
            out->append(bytes.data() + r.offset, r.size);
    return true;
}

}  // namespace chartkernel

namespace chartkernel {

namespace {

// A decimal number of `width` digits; -1 when it is not one.
long Digits(const char* p, int width) {
    long v = 0;
    for (int i = 0; i < width; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

uint32_t RecordId(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

void PutRecordId(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(static_cast<uint8_t>(v >> (8 * i)));
}

// Adds `shift` to the record's own id (FRID, VRID: RCNM then RCID) and to
// those its pointers name (FSPT: NAME, ORNT, USAG, MASK; VRPT: NAME, ORNT,
// USAG, TOPI, MASK; NAME is RCNM then RCID), each checked against what the
// record's fields were read as. False where they are not found so.
bool ShiftRecord(std::string* bytes, const S57Record& r, uint32_t shift) {
    char* rec = bytes->data();
    const size_t size = bytes->size();
    if (size < 24) return false;
    const long base = Digits(rec + 12, 5);
    const int lenWidth = rec[20] - '0', posWidth = rec[21] - '0', tagWidth = rec[23] - '0';
    if (base < 24 || static_cast<size_t>(base) > size || lenWidth < 1 || lenWidth > 9 || posWidth < 1 ||
        posWidth > 9 || tagWidth != 4)
        return false;
    const size_t entry = static_cast<size_t>(tagWidth + lenWidth + posWidth);
    bool key = false;
    size_t pointers = 0;
    for (size_t at = 24; at + entry <= static_cast<size_t>(base) && rec[at] != 0x1e; at += entry) {
        const std::string_view tag(rec + at, 4);
        const long length = Digits(rec + at + 4, lenWidth), pos = Digits(rec + at + 4 + lenWidth, posWidth);
        if (length < 0 || pos < 0 || static_cast<size_t>(base + pos + length) > size) return false;
        char* field = rec + base + pos;
        const auto fieldSize = static_cast<size_t>(length);
        if (tag == "FRID" || tag == "VRID") {
            if (fieldSize < 5 || static_cast<uint8_t>(field[0]) != r.name.rcnm || RecordId(field + 1) != r.name.rcid)
                return false;
            PutRecordId(field + 1, r.name.rcid + shift);
            key = true;
        } else if (tag == "FSPT" || tag == "VRPT") {
            const size_t stride = tag == "FSPT" ? 8 : 9;
            if (fieldSize == 0 || (fieldSize - 1) % stride != 0 || (fieldSize - 1) / stride != r.pointers.size() ||
                pointers != 0)
                return false;
            for (size_t i = 0; i < r.pointers.size(); ++i) {
                char* name = field + i * stride;
                if (static_cast<uint8_t>(name[0]) != r.pointers[i].rcnm || RecordId(name + 1) != r.pointers[i].rcid)
                    return false;
                PutRecordId(name + 1, r.pointers[i].rcid + shift);
            }
            pointers = r.pointers.size();
        }
    }
    return key && pointers == r.pointers.size();
}

}  // namespace

bool UpdateTrace::ShiftedBaseRecords(const std::set<GUID>& objects, uint32_t shift, std::string* out,
                                     std::string* why) const {
    out->clear();
    const std::set<S57Name> keep = KeptNames(objects);
    const std::vector<char>& bytes = base_.bytes;
    for (const S57Record& r : base_.records) {
        if (r.name.rcnm == 0 || !keep.count(r.name)) continue;
        if (r.offset + r.size > bytes.size()) {
            *why = "the base cell's records are not held";
            return false;
        }
        auto fits = [shift](uint32_t id) { return uint64_t{id} + shift <= 0x7fffffffu; };
        bool inRange = fits(r.name.rcid);
        for (const S57Name& p : r.pointers) inRange = inRange && fits(p.rcid);
        std::string record(bytes.data() + r.offset, r.size);
        if (!inRange || !ShiftRecord(&record, r, shift)) {
            *why = Label(r.name) + " cannot be copied under another id";
            return false;
        }
        out->append(record);
    }
    return true;
}

}  // namespace chartkernel
