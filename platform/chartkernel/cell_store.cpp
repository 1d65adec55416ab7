#include "platform/chartkernel/cell_store.h"

#include "platform/chartkernel/s57_cell_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <libdeflate.h>
#include <unistd.h>

namespace chartkernel {

namespace {

constexpr char kMagic[8] = {'P', 'L', 'V', 'C', 'E', 'L', 'L', '1'};

// Little-endian values written straight into a buffer that grows ahead.
// The buffer is not cleared first: every byte of it is written before it is
// read, and clearing a large cell's buffer cost as much as filling it.
class Writer {
public:
    void Reserve(size_t bytes) {
        if (bytes > capacity_) Grow(bytes);
    }
    void U8(uint8_t v) { *Take(1) = v; }
    void U16(uint16_t v) { Le(Take(2), v, 2); }
    void U32(uint32_t v) { Le(Take(4), v, 4); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v) { Le(Take(8), v, 8); }
    void F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        U64(u);
    }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        if (!s.empty()) std::memcpy(Take(s.size()), s.data(), s.size());
    }
    void Guid(const GUID& g) { GuidToBytes(g, Take(16)); }
    void Point(const GeoPoint& p) {
        uint8_t* at = Take(8);
        Le(at, static_cast<uint32_t>(p.lon), 4);
        Le(at + 4, static_cast<uint32_t>(p.lat), 4);
    }
    void Rect(const GeoRect& r) {
        I32(r.west);
        I32(r.south);
        I32(r.east);
        I32(r.north);
    }
    // The bytes written so far.
    uint8_t* Data() { return b_.get(); }
    size_t Size() const { return size_; }
    std::unique_ptr<uint8_t[]> Release() { return std::move(b_); }

private:
    uint8_t* Take(size_t n) {
        if (size_ + n > capacity_) Grow(std::max(capacity_ * 2, size_ + n));
        uint8_t* at = b_.get() + size_;
        size_ += n;
        return at;
    }
    void Grow(size_t capacity) {
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[capacity]);
        if (size_) std::memcpy(bigger.get(), b_.get(), size_);
        b_ = std::move(bigger);
        capacity_ = capacity;
    }
    static void Le(uint8_t* at, uint64_t v, int n) {
        for (int i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::unique_ptr<uint8_t[]> b_;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

// About the size of a cell's stored form, so that it is written in one buffer.
size_t EstimatedBytes(const CellData& cell) {
    size_t bytes = 4096;
    for (const Feature& f : cell.features)
        bytes += 96 + f.points.size() * 8 + f.partSizes.size() * 5 + f.soundings.size() * 16 + f.attributes.size() * 40;
    // The updates' objects follow the cell's in the same buffer.
    for (const CellUpdate& u : cell.updates) {
        if (u.changes) bytes += EstimatedBytes(*u.changes);
        if (u.before) bytes += EstimatedBytes(*u.before);
    }
    return bytes;
}

// Bounded reader: after the first short read every further read fails.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return ok_ ? n_ - pos_ : 0; }
    const char* What() const { return what_; }

    // The readers of single values are inlined where they are used: a
    // cell's objects and attributes call them hundreds of thousands of times.
    [[gnu::always_inline]] bool Need(size_t bytes, const char* what) {
        if (!ok_) return false;
        if (bytes > n_ - pos_) {
            ok_ = false;
            what_ = what;
            return false;
        }
        return true;
    }
    // A count of elements of at least minSize bytes each.
    [[gnu::always_inline]] bool Count(uint32_t* count, size_t minSize, const char* what) {
        *count = U32(what);
        if (!ok_) return false;
        if (minSize > 0 && *count > Left() / minSize) {
            ok_ = false;
            what_ = what;
            return false;
        }
        return true;
    }
    [[gnu::always_inline]] uint8_t U8(const char* what) {
        if (!Need(1, what)) return 0;
        return p_[pos_++];
    }
    [[gnu::always_inline]] uint16_t U16(const char* what) {
        if (!Need(2, what)) return 0;
        uint16_t v = static_cast<uint16_t>(p_[pos_] | (p_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    [[gnu::always_inline]] uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        const uint32_t v = LittleU32(p_ + pos_);
        pos_ += 4;
        return v;
    }
    static uint32_t LittleU32(const uint8_t* p) {
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    [[gnu::always_inline]] int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    [[gnu::always_inline]] uint64_t U64(const char* what) {
        if (!Need(8, what)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(p_[pos_ + i]) << (8 * i);
        pos_ += 8;
        return v;
    }
    [[gnu::always_inline]] double F64(const char* what) {
        uint64_t u = U64(what);
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    std::string Str(const char* what) { return std::string(View(what)); }
    // The text in place, valid while the bytes read are.
    std::string_view View(const char* what) {
        uint32_t n = 0;
        if (!Count(&n, 1, what)) return {};
        const std::string_view s(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
        return s;
    }
    GUID Guid(const char* what) {
        if (!Need(16, what)) return {};
        GUID g = GuidFromBytes(p_ + pos_);
        pos_ += 16;
        return g;
    }
    // n points at once (the count already bounded by the bytes left).
    void Points(GeoPoint* out, uint32_t n, const char* what) {
        if (!Need(static_cast<size_t>(n) * 8, what)) return;
        const uint8_t* p = p_ + pos_;
        for (uint32_t k = 0; k < n; ++k, p += 8) {
            out[k].lon = static_cast<int32_t>(LittleU32(p));
            out[k].lat = static_cast<int32_t>(LittleU32(p + 4));
        }
        pos_ += static_cast<size_t>(n) * 8;
    }
    // Past n bytes, not read.
    [[gnu::always_inline]] void Skip(size_t n, const char* what) {
        if (Need(n, what)) pos_ += n;
    }
    // n 32-bit numbers at once.
    void U32s(uint32_t* out, uint32_t n, const char* what) {
        if (!Need(static_cast<size_t>(n) * 4, what)) return;
        for (uint32_t k = 0; k < n; ++k) out[k] = LittleU32(p_ + pos_ + 4 * static_cast<size_t>(k));
        pos_ += static_cast<size_t>(n) * 4;
    }
    GeoPoint Point(const char* what) {
        GeoPoint p;
        p.lon = I32(what);
        p.lat = I32(what);
        return p;
    }
    GeoRect Rect(const char* what) {
        GeoRect r;
        r.west = I32(what);
        r.south = I32(what);
        r.east = I32(what);
        r.north = I32(what);
        return r;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
    const char* what_ = "";
};

void EncodeInfo(Writer& w, const DataSetInfo& i) {
    w.Guid(i.id);
    w.Str(i.cellName);
    w.U32(i.compilationScale);
    w.I32(i.usageBand);
    w.U16(i.edition);
    w.U16(i.update);
    w.I32(i.issueDate);
    w.I32(i.updateDate);
    w.I32(i.producer);
    w.Str(i.producerName);
    w.I32(i.status);
    w.I32(i.type);
    w.Rect(i.cover);
    w.U32(i.objectCount);
}

void DecodeInfo(Reader& r, DataSetInfo* i) {
    i->id = r.Guid("dataset id");
    i->cellName = r.Str("cell name");
    i->compilationScale = r.U32("compilation scale");
    i->usageBand = r.I32("usage band");
    i->edition = r.U16("edition");
    i->update = r.U16("update");
    i->issueDate = r.I32("issue date");
    i->updateDate = r.I32("update date");
    i->producer = r.I32("producer");
    i->producerName = r.Str("producer name");
    i->status = r.I32("status");
    i->type = r.I32("type");
    i->cover = r.Rect("cover");
    i->objectCount = r.U32("object count");
}

void EncodeFeature(Writer& w, const Feature& f) {
    w.Guid(f.guid);
    w.U16(f.classCode);
    w.Str(f.acronym);
    w.U8(static_cast<uint8_t>(f.kind));
    w.I32(f.scamin);
    w.Rect(f.bounds);
    w.U32(static_cast<uint32_t>(f.points.size()));
    for (const GeoPoint& p : f.points) w.Point(p);
    w.U32(static_cast<uint32_t>(f.partSizes.size()));
    for (uint32_t s : f.partSizes) w.U32(s);
    w.U32(static_cast<uint32_t>(f.ringFlags.size()));
    for (uint8_t s : f.ringFlags) w.U8(s);
    w.U32(static_cast<uint32_t>(f.soundings.size()));
    for (const SoundingPoint& s : f.soundings) {
        w.Point(s.position);
        w.F64(s.depth);
    }
    w.U32(static_cast<uint32_t>(f.attributes.size()));
    for (const FeatureAttribute& a : f.attributes) {
        w.U16(a.code);
        w.U8(static_cast<uint8_t>(a.value.kind));
        w.I32(a.value.integer);
        w.F64(a.value.real);
        w.Str(a.value.text);
        w.U32(static_cast<uint32_t>(a.value.list.size()));
        for (int32_t v : a.value.list) w.I32(v);
    }
}

// What a sieved decoding reads the objects it keeps into before they take
// their shape, and an update's part: kept per thread, so that their room
// serves every cell the thread reads.
struct SieveScratch {
    std::vector<GeoPoint> points;
    std::vector<FeatureAttribute> attributes;
    CellData update;  // an update's part, read and checked, not kept
    // After a cell: the room of an object far larger than most goes back.
    void Trim() {
        constexpr size_t kPointsKept = size_t{1} << 18;
        if (points.capacity() > kPointsKept) std::vector<GeoPoint>().swap(points);
        update = CellData{};
    }
};

SieveScratch& ThreadSieveScratch() {
    thread_local SieveScratch scratch;
    return scratch;
}

// The rest of an object a sieve does not keep, after its SCAMIN: checked
// as DecodeFeature checks it (every count against the bytes left, the
// attribute kinds, the parts against the points), nothing of it made.
bool SkipFeature(Reader& r, std::string* error) {
    r.Rect("bounds");
    uint32_t n = 0, points = 0;
    if (r.Count(&n, 8, "point count")) {
        points = n;
        r.Skip(static_cast<size_t>(n) * 8, "points");
    }
    uint64_t total = 0;
    bool parted = false;
    if (r.Count(&n, 4, "part count")) {
        parted = n != 0;
        for (uint32_t k = 0; k < n; ++k) total += r.U32("parts");
    }
    if (r.Count(&n, 1, "ring count")) r.Skip(n, "rings");
    if (r.Count(&n, 16, "sounding count")) r.Skip(static_cast<size_t>(n) * 16, "soundings");
    if (r.Count(&n, 23, "attribute count")) {
        for (uint32_t k = 0; k < n; ++k) {
            r.U16("attribute code");
            const uint8_t kind = r.U8("attribute kind");
            if (r.Ok() && kind > 3) {
                *error = "unknown attribute kind " + std::to_string(kind);
                return false;
            }
            r.Skip(4, "attribute value");
            r.Skip(8, "attribute value");
            r.View("attribute text");
            uint32_t m = 0;
            if (r.Count(&m, 4, "attribute list")) r.Skip(static_cast<size_t>(m) * 4, "attribute list");
        }
    }
    if (r.Ok() && parted && total != points) {
        *error = "part sizes do not match the points of an object";
        return false;
    }
    return r.Ok();
}

// One object. With a sieve, an object it does not keep is read past (and
// checked), and *kept says which; a kept object's points take the shape
// the sieve gives them.
bool DecodeFeature(Reader& r, Feature* f, std::string* error, const FeatureSieve* sieve = nullptr,
                   bool* kept = nullptr) {
    const GUID guid = r.Guid("object id");
    const uint16_t classCode = r.U16("object class");
    std::string acronym = r.Str("class acronym");
    uint8_t kind = r.U8("geometry kind");
    if (r.Ok() && kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 6) {
        *error = "unknown geometry kind " + std::to_string(kind);
        return false;
    }
    const int32_t scamin = r.I32("SCAMIN");
    const bool keeps = !sieve || sieve->Keeps(classCode, scamin);
    if (kept) *kept = keeps;
    if (!keeps) return SkipFeature(r, error);
    // An object decoded into the room of one read before (RecycledCells)
    // has every field written: its parts come with the cell's masters.
    f->parts.clear();
    f->guid = guid;
    f->classCode = classCode;
    f->acronym = std::move(acronym);
    f->kind = static_cast<GeometryKind>(kind);
    f->scamin = scamin;
    f->bounds = r.Rect("bounds");
    uint32_t n = 0;
    // A kept object's points are read beside it and shaped once its parts are known.
    std::vector<GeoPoint>& points = sieve ? ThreadSieveScratch().points : f->points;
    if (r.Count(&n, 8, "point count")) {
        points.resize(n);
        r.Points(points.data(), n, "points");
    }
    if (r.Count(&n, 4, "part count")) {
        f->partSizes.resize(n);
        r.U32s(f->partSizes.data(), n, "parts");
    }
    if (r.Count(&n, 1, "ring count")) {
        f->ringFlags.resize(n);
        for (auto& s : f->ringFlags) s = r.U8("rings");
    }
    if (r.Count(&n, 16, "sounding count")) {
        f->soundings.resize(n);
        for (auto& s : f->soundings) {
            s.position = r.Point("soundings");
            s.depth = r.F64("soundings");
        }
    }
    // A kept object's attributes are read beside it too, and shaped with its points.
    std::vector<FeatureAttribute>& attributes = sieve ? ThreadSieveScratch().attributes : f->attributes;
    if (r.Count(&n, 23, "attribute count")) {
        attributes.resize(n);
        for (auto& a : attributes) {
            a.code = r.U16("attribute code");
            uint8_t k = r.U8("attribute kind");
            if (r.Ok() && k > 3) {
                *error = "unknown attribute kind " + std::to_string(k);
                return false;
            }
            a.value.kind = static_cast<AttributeValue::Kind>(k);
            a.value.integer = r.I32("attribute value");
            a.value.real = r.F64("attribute value");
            // A scratch's text and list take room of their own size: the
            // scratch may have held longer ones. An object's own take the
            // room they have (that of an object decoded before, when recycled).
            const std::string_view text = r.View("attribute text");
            uint32_t m = 0;
            const bool listed = r.Count(&m, 4, "attribute list");
            if (sieve) {
                std::string own(text);
                a.value.text.swap(own);
                if (listed) a.value.list = std::vector<int32_t>(m);
            } else {
                a.value.text.assign(text);
                if (listed) a.value.list.resize(m);
            }
            if (!listed) a.value.list.clear();
            for (auto& v : a.value.list) v = r.I32("attribute list");
        }
    }
    // Parts must account for exactly the points they share out.
    if (r.Ok()) {
        uint64_t total = 0;
        for (uint32_t s : f->partSizes) total += s;
        if (!f->partSizes.empty() && total != points.size()) {
            *error = "part sizes do not match the points of an object";
            return false;
        }
    }
    if (!r.Ok()) return false;
    if (sieve) sieve->Shape(*f, points, attributes);
    return true;
}

// The objects of an update's change set or previous versions, with the
// update flags and earlier update numbers (count 0 when absent).
void EncodeUpdatePart(Writer& w, const CellData& part) {
    EncodeInfo(w, part.info);
    w.U32(static_cast<uint32_t>(part.features.size()));
    for (const Feature& f : part.features) EncodeFeature(w, f);
    w.U32(static_cast<uint32_t>(part.updateFlags.size()));
    for (uint32_t v : part.updateFlags) w.U32(v);
    w.U32(static_cast<uint32_t>(part.earlierUpdate.size()));
    for (uint32_t v : part.earlierUpdate) w.U32(v);
}

bool DecodeUpdatePart(Reader& r, CellData* part, std::string* error) {
    DecodeInfo(r, &part->info);
    uint32_t n = 0;
    if (r.Count(&n, 60, "update object count")) {
        part->features.resize(n);
        for (auto& f : part->features)
            if (!DecodeFeature(r, &f, error)) return false;
    }
    if (r.Count(&n, 4, "update flags")) {
        part->updateFlags.resize(n);
        for (auto& v : part->updateFlags) v = r.U32("update flags");
    }
    if (r.Count(&n, 4, "earlier updates")) {
        part->earlierUpdate.resize(n);
        for (auto& v : part->earlierUpdate) v = r.U32("earlier updates");
    }
    if (r.Ok() && ((!part->updateFlags.empty() && part->updateFlags.size() != part->features.size()) ||
                   (!part->earlierUpdate.empty() && part->earlierUpdate.size() != part->features.size()))) {
        *error = "update flags do not match the objects of an update";
        return false;
    }
    return r.Ok();
}

}  // namespace

namespace {

// The stored form of a cell: the header first, its size and checksum filled
// in at the end.
void Encode(const CellData& cell, Writer& w) {
    w.Reserve(EstimatedBytes(cell));
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U32(kCellStoreVersion);
    w.U32(static_cast<uint32_t>(kCellStoreHeaderSize));
    w.U64(0);
    w.U32(0);
    w.U32(0);
    EncodeInfo(w, cell.info);
    w.U32(static_cast<uint32_t>(cell.coverage.size()));
    for (const auto& ring : cell.coverage) {
        w.U32(static_cast<uint32_t>(ring.size()));
        for (const GeoPoint& p : ring) w.Point(p);
    }
    w.U32(static_cast<uint32_t>(cell.features.size()));
    for (const Feature& f : cell.features) EncodeFeature(w, f);
    // Version 2: the updates follow the cell.
    w.U32(static_cast<uint32_t>(cell.updates.size()));
    for (const CellUpdate& u : cell.updates) {
        w.I32(u.number);
        EncodeUpdatePart(w, u.changes ? *u.changes : CellData{});
        EncodeUpdatePart(w, u.before ? *u.before : CellData{});
    }
    // Version 3: the parts of the objects that have any.
    uint32_t masters = 0;
    for (const Feature& f : cell.features) masters += f.parts.empty() ? 0 : 1;
    w.U32(masters);
    for (size_t i = 0; i < cell.features.size(); ++i) {
        const Feature& f = cell.features[i];
        if (f.parts.empty()) continue;
        w.U32(static_cast<uint32_t>(i));
        w.U32(static_cast<uint32_t>(f.parts.size()));
        for (const GUID& g : f.parts) w.Guid(g);
    }

    uint8_t* out = w.Data();
    const uint64_t payload = w.Size() - kCellStoreHeaderSize;
    const uint32_t crc = libdeflate_crc32(0, out + kCellStoreHeaderSize, static_cast<size_t>(payload));
    for (int i = 0; i < 8; ++i) out[16 + i] = static_cast<uint8_t>(payload >> (8 * i));
    for (int i = 0; i < 4; ++i) out[24 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

}  // namespace

size_t EncodedBytesEstimate(const CellData& cell) { return EstimatedBytes(cell); }

EncodedCell EncodeCellForm(const CellData& cell) {
    Writer w;
    Encode(cell, w);
    EncodedCell out;
    out.size = w.Size();
    out.data = w.Release();
    return out;
}

std::vector<uint8_t> EncodeCell(const CellData& cell) {
    Writer w;
    Encode(cell, w);
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

namespace {

// From this size on a cell's checksum is worked out beside its decoding:
// starting a thread costs far less than summing such a payload.
constexpr uint64_t kChecksumBesideDecodingBytes = 256 * 1024;

// A cell to decode into again: its objects keep their room (their vectors'
// capacity), everything else starts anew.
void ResetKeepingRoom(CellData& cell, bool sieved) {
    cell.info = DataSetInfo{};
    cell.updateFlags.clear();
    cell.earlierUpdate.clear();
    cell.updates.clear();
    // A sieved decoding places the objects it keeps one after the other.
    if (sieved) cell.features.clear();
}

// The payload after a sound header decoded into `cell` (a fresh one, or one
// whose room is taken again), or why it cannot be read.
HRESULT DecodePayload(const uint8_t* payload, uint64_t payloadSize, uint32_t version, CellData& cell,
                      std::string* error, const FeatureSieve* sieve) {
    // However the reading ends, the scratch of a sieved one is trimmed after it.
    struct TrimmedAfter {
        bool sieved;
        ~TrimmedAfter() {
            if (sieved) ThreadSieveScratch().Trim();
        }
    } trimmed{sieve != nullptr};
    Reader r(payload, static_cast<size_t>(payloadSize));
    ResetKeepingRoom(cell, sieve != nullptr);
    DecodeInfo(r, &cell.info);
    uint32_t n = 0;
    if (r.Count(&n, 4, "coverage count")) {
        cell.coverage.resize(n);
        for (auto& ring : cell.coverage) {
            uint32_t m = 0;
            if (!r.Count(&m, 8, "coverage ring")) break;
            ring.resize(m);
            for (auto& p : ring) p = r.Point("coverage ring");
        }
    }
    // With a sieve: where each stored object went among those kept (kSkipped: not kept).
    constexpr uint32_t kSkipped = ~0u;
    std::vector<uint32_t> keptAs;
    if (r.Count(&n, 60, "object count")) {
        if (sieve) {
            keptAs.assign(n, kSkipped);
            cell.features.reserve(n);
        } else {
            cell.features.resize(n);
        }
        for (uint32_t i = 0; i < n; ++i) {
            std::string why;
            bool kept = true;
            // Within the room reserved: no object moves.
            Feature* f = sieve ? &cell.features.emplace_back() : &cell.features[i];
            if (!sieve && i + 4 < n) {
                // Decoded into the room of objects read before, long ago: ask
                // ahead for that of one a few on, which the decoding writes.
                const Feature& ahead = cell.features[i + 4];
                __builtin_prefetch(ahead.points.data(), 1);
                __builtin_prefetch(ahead.attributes.data(), 1);
                __builtin_prefetch(ahead.partSizes.data(), 1);
            }
            if (!DecodeFeature(r, f, &why, sieve, &kept)) {
                *error = why.empty() ? std::string("stored cell ends inside ") + r.What() : why;
                return KERNEL_E_CORRUPT;
            }
            if (!sieve) continue;
            if (kept)
                keptAs[i] = static_cast<uint32_t>(cell.features.size() - 1);
            else
                cell.features.pop_back();
        }
        // The room of those not kept goes back now: the cell is kept a long time.
        if (sieve) cell.features.shrink_to_fit();
    }
    // Cells stored before version 2 carry no updates; a sieved cell none (read and checked only).
    if (version >= 2 && r.Count(&n, 180, "update count")) {
        for (uint32_t i = 0; i < n && r.Ok(); ++i) {
            CellUpdate u;
            u.number = r.I32("update number");
            if (sieve) {
                std::string why;
                CellData& part = ThreadSieveScratch().update;
                if (!DecodeUpdatePart(r, &part, &why) || !DecodeUpdatePart(r, &part, &why)) {
                    *error = why.empty() ? std::string("stored cell ends inside ") + r.What() : why;
                    return KERNEL_E_CORRUPT;
                }
                continue;
            }
            auto changes = std::make_shared<CellData>();
            auto before = std::make_shared<CellData>();
            std::string why;
            if (!DecodeUpdatePart(r, changes.get(), &why) || !DecodeUpdatePart(r, before.get(), &why)) {
                *error = why.empty() ? std::string("stored cell ends inside ") + r.What() : why;
                return KERNEL_E_CORRUPT;
            }
            u.changes = std::move(changes);
            u.before = std::move(before);
            cell.updates.push_back(std::move(u));
        }
    }
    if (version >= 3 && r.Count(&n, 8, "master count")) {
        for (uint32_t i = 0; i < n && r.Ok(); ++i) {
            const uint32_t index = r.U32("master index");
            uint32_t parts = 0;
            if (!r.Count(&parts, 16, "part count")) break;
            const size_t stored = sieve ? keptAs.size() : cell.features.size();
            if (r.Ok() && index >= stored) {
                *error = "parts of an object the stored cell does not hold";
                return KERNEL_E_CORRUPT;
            }
            std::vector<GUID> keys(parts);
            for (GUID& g : keys) g = r.Guid("parts");
            const uint32_t at = sieve && r.Ok() ? keptAs[index] : index;
            if (r.Ok() && at != kSkipped) cell.features[at].parts = std::move(keys);
        }
    }
    if (!r.Ok()) {
        *error = std::string("stored cell ends inside ") + r.What();
        return KERNEL_E_CORRUPT;
    }
    if (r.Left() != 0) {
        *error = "stored cell has trailing bytes";
        return KERNEL_E_CORRUPT;
    }
    if (sieve) sieve->Finish(cell);
    return S_OK;
}

// A stored cell checked and decoded into `cell`; on a failure `cell` holds
// no cell worth reading. Unless `summed`, the checksum is not worked out: the
// block never left the process's memory.
HRESULT DecodeCheckedCell(const uint8_t* data, size_t size, CellData& cell, std::string* error,
                          const FeatureSieve* sieve, bool summed = true) {
    if (size < kCellStoreHeaderSize) {
        *error = "stored cell shorter than its header";
        return KERNEL_E_CORRUPT;
    }
    if (std::memcmp(data, kMagic, 8) != 0) {
        *error = "not a stored cell (bad signature)";
        return KERNEL_E_CORRUPT;
    }
    Reader h(data + 8, kCellStoreHeaderSize - 8);
    uint32_t version = h.U32("version");
    uint32_t headerSize = h.U32("header size");
    uint64_t payloadSize = h.U64("payload size");
    uint32_t crc = h.U32("checksum");
    uint32_t reserved = h.U32("reserved");
    if (version < 1 || version > kCellStoreVersion) {
        *error =
            "stored cell of version " + std::to_string(version) + ", expected " + std::to_string(kCellStoreVersion);
        return KERNEL_E_CORRUPT;
    }
    if (reserved != 0) {
        *error = "stored cell header damaged";
        return KERNEL_E_CORRUPT;
    }
    if (headerSize != kCellStoreHeaderSize || payloadSize != size - kCellStoreHeaderSize) {
        *error = "stored cell truncated or padded: header says " + std::to_string(payloadSize) + " bytes, file holds " +
                 std::to_string(size - kCellStoreHeaderSize);
        return KERNEL_E_CORRUPT;
    }
    const uint8_t* payload = data + kCellStoreHeaderSize;
    if (!summed) return DecodePayload(payload, payloadSize, version, cell, error, sieve);
    // zlib's CRC-32, worked out several times faster by libdeflate.
    auto checksum = [payload, payloadSize] { return libdeflate_crc32(0, payload, static_cast<size_t>(payloadSize)); };
    const char* const kMismatch = "stored cell damaged (checksum mismatch)";
    if (payloadSize < kChecksumBesideDecodingBytes) {
        if (checksum() != crc) {
            *error = kMismatch;
            return KERNEL_E_CORRUPT;
        }
        return DecodePayload(payload, payloadSize, version, cell, error, sieve);
    }
    // A large cell's checksum is worked out on another core while it is
    // decoded (the decoding checks every count and length it reads, so a
    // damaged payload cannot mislead it); a mismatch refuses the cell
    // whatever the decoding made of it.
    BesideResult<uint32_t> sum = Beside(true, checksum);
    std::string why;
    const HRESULT hr = DecodePayload(payload, payloadSize, version, cell, &why, sieve);
    if (sum.get() != crc) {
        *error = kMismatch;
        return KERNEL_E_CORRUPT;
    }
    if (FAILED(hr)) *error = why;
    return hr;
}

}  // namespace

HRESULT DecodeCell(const uint8_t* data, size_t size, CellData* out, std::string* error, const FeatureSieve* sieve) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!data || !out) return E_POINTER;
    // *out is left as it was unless the whole cell decodes.
    CellData cell;
    const HRESULT hr = DecodeCheckedCell(data, size, cell, error, sieve);
    if (SUCCEEDED(hr)) *out = std::move(cell);
    return hr;
}

HRESULT DecodeCellInto(const uint8_t* data, size_t size, CellData* room, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!data || !room) return E_POINTER;
    return DecodeCheckedCell(data, size, *room, error, nullptr, false);
}

namespace {

// Every byte written, retried where a signal cut a write short.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) ::close(dir);
    return synced;
}

namespace {

// A copy of the file `from` as `name` in the folder `dir` (made new), left
// open for its sync; -1 when it cannot be made.
int CopyInto(const char* from, int dir, const char* name) {
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    int out = ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool ok = out >= 0;
    // In the kernel where it can, else through a buffer.
    bool kernel = true;
    while (ok) {
        const ssize_t n = kernel ? ::sendfile(out, in, nullptr, 1 << 30) : -1;
        if (n == 0) break;
        if (n > 0) continue;
        if (kernel && (errno == EINVAL || errno == ENOSYS) && ::lseek(in, 0, SEEK_CUR) == 0) {
            kernel = false;
            char buffer[1 << 16];
            for (;;) {
                const ssize_t got = ::read(in, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) continue;
                ok = got >= 0 && WriteAll(out, reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(got));
                if (!ok || got == 0) break;
            }
            break;
        }
        ok = errno == EINTR;
    }
    ::close(in);
    if (!ok && out >= 0) {
        ::close(out);
        out = -1;
    }
    return out;
}

// The folder's entries and the folder itself: those named first, one by
// one, and the folder listed only when others remain (a folder within it,
// which none is made there, is left to the library).
void RemoveFolder(const std::string& path, const std::vector<std::string>& names = {}) {
    for (const std::string& name : names) ::unlink((path + '/' + name).c_str());
    if (::rmdir(path.c_str()) == 0 || errno == ENOENT) return;
    if (DIR* dir = ::opendir(path.c_str())) {
        const int fd = ::dirfd(dir);
        while (const dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            if (::unlinkat(fd, e->d_name, 0) != 0) {
                std::error_code ec;
                std::filesystem::remove_all(std::filesystem::path(path) / e->d_name, ec);
            }
        }
        ::closedir(dir);
    }
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
}

}  // namespace

bool CopyFilesDurably(const std::vector<std::string>& files, const std::string& fresh, std::string* why) {
    namespace fs = std::filesystem;
    const fs::path folder(fresh);
    const auto fail = [why](const std::string& what) {
        if (why) *why = what + " (" + std::strerror(errno) + ")";
        return false;
    };
    // Made new: one a crash left is emptied first. A parent made here is on
    // the disk only once its own parent is synced.
    if (::mkdir(fresh.c_str(), 0777) != 0) {
        if (errno == EEXIST) {
            RemoveFolder(fresh);
        } else if (errno == ENOENT) {
            std::error_code ec;
            if (!fs::create_directories(folder.parent_path(), ec) || ec ||
                !SyncFolder(folder.parent_path().parent_path()))
                return fail("cannot make " + folder.parent_path().string());
        } else {
            return fail("cannot make " + fresh);
        }
        if (::mkdir(fresh.c_str(), 0777) != 0) return fail("cannot make " + fresh);
    }
    const int dir = ::open(fresh.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("cannot open " + fresh);
    // Every copy is on its way to the disk before the first is waited for,
    // so that one commit of the file system takes them all.
    std::vector<int> copies;
    bool ok = true;
    for (const std::string& f : files) {
        const int fd = CopyInto(f.c_str(), dir, fs::path(f).filename().c_str());
        if (!(ok = fd >= 0)) {
            fail("cannot copy " + f + " into " + fresh);
            break;
        }
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        copies.push_back(fd);
    }
    // The copies wait for the disk together (each further copy's wait on a
    // thread of its own, one commit of the file system for all), not one
    // after the other. The folder's sync follows the first copy's here: the
    // commit that copy waits for carries the folder's new names too, so the
    // folder's finds next to nothing left, and a thread woken for it cost a
    // small cell's import more than that.
    std::vector<BesideResult<bool>> waits;
    if (ok) {
        for (size_t i = 1; i < copies.size(); ++i)
            waits.push_back(Beside(true, [fd = copies[i]] { return ::fdatasync(fd) == 0; }));
        ok = (copies.empty() || ::fdatasync(copies[0]) == 0) && ::fsync(dir) == 0;
        if (!ok) fail("cannot put the copies in " + fresh + " on the disk");
    }
    bool waited = true;
    for (auto& w : waits) waited = w.get() && waited;
    if (ok && !waited) ok = fail("cannot put the copies in " + fresh + " on the disk");
    for (int fd : copies) ::close(fd);
    ::close(dir);
    return ok;
}

bool ReplaceFolderDurably(const std::string& fresh, const std::string& target, const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Swapped in one step where the file system can (never a moment with
    // neither folder), the old one then removed from the fresh one's name.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        RemoveFolder(fresh, names);
    } else {
        fs::remove_all(target, ec);
        fs::rename(fresh, target, ec);
        if (ec) return false;
    }
    return SyncFolder(fs::path(target).parent_path());
}

namespace {

// The two folders' names exchanged, in one step where the file system can;
// else through a third name, never removing either.
bool ExchangeFolders(const std::string& a, const std::string& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    const std::string aside = b + ".old";
    RemoveFolder(aside);
    if (::rename(b.c_str(), aside.c_str()) != 0) return false;
    if (::rename(a.c_str(), b.c_str()) != 0) {
        ::rename(aside.c_str(), b.c_str());
        return false;
    }
    return ::rename(aside.c_str(), a.c_str()) == 0;
}

}  // namespace

bool FolderSwap::Swap(const std::string& fresh, const std::string& target, std::string* why) {
    fresh_ = fresh;
    target_ = target;
    struct stat st{};
    hadOld_ = ::stat(target.c_str(), &st) == 0;
    if (hadOld_ ? !ExchangeFolders(fresh, target) : ::rename(fresh.c_str(), target.c_str()) != 0) {
        if (why) *why = "cannot put " + fresh + " in the place of " + target + " (" + std::strerror(errno) + ")";
        return false;
    }
    swapped_ = true;
    if (SyncFolder(std::filesystem::path(target).parent_path())) return true;
    if (why) *why = "cannot put " + target + " on the disk (" + std::strerror(errno) + ")";
    return false;
}

void FolderSwap::Keep(const std::vector<std::string>& names) {
    if (swapped_ && hadOld_) RemoveFolder(fresh_, names);
    swapped_ = false;
}

bool FolderSwap::Undo() {
    if (!swapped_) return true;
    if (hadOld_) {
        if (!ExchangeFolders(fresh_, target_)) return false;
        RemoveFolder(fresh_);
    } else {
        RemoveFolder(target_);
    }
    swapped_ = false;
    return SyncFolder(std::filesystem::path(target_).parent_path());
}

HRESULT WriteCellFile(const std::string& path, const CellData& cell, std::string* error) {
    Writer bytes;
    Encode(cell, bytes);
    return WriteCellBytes(path, bytes.Data(), bytes.Size(), error);
}

HRESULT WriteCellBytes(const std::string& path, const uint8_t* data, size_t size, std::string* error) {
    // Written beside the old file and on the disk before it is renamed over
    // it, and the folder synced after: a cut power leaves the old cell or
    // the whole new one, never part of one, and the catalogue that names
    // the new one is committed only after it is there.
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error) *error = "cannot write " + tmp;
        return KERNEL_E_IO;
    }
    const bool written = WriteAll(fd, data, size) && ::fdatasync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(tmp.c_str());
        if (error) *error = "cannot write " + tmp;
        return KERNEL_E_IO;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        if (error) *error = "cannot replace " + path;
        return KERNEL_E_IO;
    }
    if (!SyncFolder(std::filesystem::path(path).parent_path())) {
        if (error) *error = "cannot make " + path + " durable";
        return KERNEL_E_IO;
    }
    return S_OK;
}

namespace {

// The buffer each thread reads stored cells into, kept for its next read
// up to this size: mapping a file, or taking a buffer new to the process,
// costs a fault on each 4 kB page touched, which on a virtual machine makes
// a cell's read some ten times slower than reading into memory the thread
// used before (5 ms against 0.6 for a harbour cell of 1.8 MB). Room for the
// largest real cells' forms, so that the reading threads together hold
// some tens of megabytes at most.
constexpr size_t kKeptReadBufferBytes = size_t{8} << 20;
thread_local std::vector<uint8_t> keptReadBuffer;

// A stored cell's bytes: read into the thread's kept buffer or, when larger
// than that keeps, mapped read-only (the file is only ever replaced by a
// rename, never rewritten in place) or read where mapping fails.
class StoredBytes {
public:
    ~StoredBytes() {
        if (mapped_) munmap(mapped_, size_);
        if (read_.capacity() <= kKeptReadBufferBytes && read_.capacity() > keptReadBuffer.capacity())
            keptReadBuffer.swap(read_);
    }
    HRESULT Open(const std::string& path, std::string* error) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (error) *error = "stored cell missing: " + path;
            return KERNEL_E_NOTFOUND;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_size < 0) {
            ::close(fd);
            if (error) *error = "cannot read " + path;
            return KERNEL_E_IO;
        }
        constexpr off_t kMaxStoredCell = 1024LL * 1024 * 1024;
        if (st.st_size > kMaxStoredCell) {
            ::close(fd);
            if (error) *error = path + ": stored cell too large (" + std::to_string(st.st_size) + " bytes)";
            return KERNEL_E_CORRUPT;
        }
        size_ = static_cast<size_t>(st.st_size);
        void* m = size_ > kKeptReadBufferBytes ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
        if (m != MAP_FAILED) {
            madvise(m, size_, MADV_SEQUENTIAL | MADV_WILLNEED);
            mapped_ = static_cast<uint8_t*>(m);
        } else if (size_ > 0) {
            if (size_ <= kKeptReadBufferBytes) read_.swap(keptReadBuffer);
            read_.resize(size_);
            size_t done = 0;
            while (done < size_) {
                const ssize_t n = ::read(fd, read_.data() + done, size_ - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ::close(fd);
                    if (error) *error = "cannot read " + path;
                    return KERNEL_E_IO;
                }
                done += static_cast<size_t>(n);
            }
        }
        ::close(fd);
        return S_OK;
    }
    const uint8_t* Data() const { return mapped_ ? mapped_ : read_.data(); }
    size_t Size() const { return size_; }

private:
    uint8_t* mapped_ = nullptr;
    size_t size_ = 0;
    std::vector<uint8_t> read_;
};

}  // namespace

HRESULT ReadCellFile(const std::string& path, CellDataPtr* out, std::string* error, const FeatureSieve* sieve) {
    if (!out) return E_POINTER;
    StoredBytes bytes;
    if (HRESULT hr = bytes.Open(path, error); FAILED(hr)) return hr;
    return DecodeStoredCell(bytes.Data(), bytes.Size(), path, out, error, sieve);
}

HRESULT DecodeStoredCell(const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                         std::string* error, const FeatureSieve* sieve) {
    if (!out) return E_POINTER;
    auto cell = std::make_shared<CellData>();
    std::string why;
    HRESULT hr = DecodeCell(data, size, cell.get(), &why, sieve);
    if (FAILED(hr)) {
        if (error) *error = where + ": " + why;
        return hr;
    }
    *out = std::move(cell);
    return S_OK;
}

}  // namespace chartkernel
