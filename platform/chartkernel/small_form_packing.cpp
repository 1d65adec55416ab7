#include "platform/chartkernel/small_form_packing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace chartkernel {
namespace {

constexpr char kMagic[8] = {'P', 'L', 'V', 'F', 'O', 'R', 'M', '1'};

// An object's first byte: its geometry kind (3 bits), then what it has.
constexpr uint8_t kKindMask = 0x07;
constexpr uint8_t kOwnGuidTail = 0x08;  // the identifier's last 8 bytes are not the cell's name
constexpr uint8_t kHasParts = 0x10;     // part sizes
constexpr uint8_t kHasRings = 0x20;     // ring flags
constexpr uint8_t kHasSoundings = 0x40;
constexpr uint8_t kHasMasterOf = 0x80;  // the objects it is the master of

// An attribute's first byte: its kind (2 bits), how its real goes, and what it has.
constexpr uint8_t kAttrKindMask = 0x03;
constexpr uint8_t kRealZero = 0x00, kRealIsInteger = 0x04, kRealOwn = 0x08, kRealMask = 0x0c;
constexpr uint8_t kHasInteger = 0x10;
constexpr uint8_t kHasList = 0x20;
constexpr uint8_t kHasText = 0x40;

// The byte before an object's points after its first: the shift (5 bits) and
// the bytes of each number (1 unless told).
constexpr uint8_t kShiftMask = 0x1f;
constexpr uint8_t kWidth2 = 0x20, kWidth4 = 0x40, kWidthMask = 0x60;

uint32_t ZigZag(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
int32_t UnZigZag(uint32_t v) { return static_cast<int32_t>((v >> 1) ^ (~(v & 1) + 1)); }
// The difference of two chart coordinates, wrapping as the units do across 180 degrees.
int32_t Diff(int32_t to, int32_t from) { return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from)); }
int32_t Add(int32_t from, int32_t diff) { return static_cast<int32_t>(static_cast<uint32_t>(from) + static_cast<uint32_t>(diff)); }

uint64_t Bits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return u;
}

class Writer {
public:
    explicit Writer(size_t reserve) { b_.reserve(reserve); }
    void Byte(uint8_t v) { b_.push_back(v); }
    void Var(uint64_t v) {
        while (v >= 0x80) {
            b_.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        b_.push_back(static_cast<uint8_t>(v));
    }
    void Signed(int32_t v) { Var(ZigZag(v)); }
    void Raw(const void* p, size_t n) {
        const auto* bytes = static_cast<const uint8_t*>(p);
        b_.insert(b_.end(), bytes, bytes + n);
    }
    void Str(const std::string& s) {
        Var(s.size());
        Raw(s.data(), s.size());
    }
    void F64(double v) {
        const uint64_t u = Bits(v);
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    void Guid(const GUID& g, int bytes = 16) {
        uint8_t raw[16];
        GuidToBytes(g, raw);
        Raw(raw, static_cast<size_t>(bytes));
    }
    // Points as differences from `last`, which takes the last of them: the
    // first as it is, the rest in units of `1 << shift` (what divides them
    // all), each in as many bytes as the object's largest needs (1, 2 or 4),
    // so that they decode without a branch on each.
    void Points(const GeoPoint* p, size_t n, GeoPoint& last) {
        Var(n);
        if (n == 0) return;
        Signed(Diff(p[0].lon, last.lon));
        Signed(Diff(p[0].lat, last.lat));
        uint32_t all = 0;
        for (size_t k = 1; k < n; ++k)
            all |= static_cast<uint32_t>(Diff(p[k].lon, p[k - 1].lon)) | static_cast<uint32_t>(Diff(p[k].lat, p[k - 1].lat));
        const int shift = all == 0 ? 0 : std::min(__builtin_ctz(all), 30);
        int32_t most = 0, least = 0;
        for (size_t k = 1; k < n; ++k)
            for (int32_t d : {Diff(p[k].lon, p[k - 1].lon) >> shift, Diff(p[k].lat, p[k - 1].lat) >> shift}) {
                most = std::max(most, d);
                least = std::min(least, d);
            }
        const int width = most <= INT8_MAX && least >= INT8_MIN ? 1 : most <= INT16_MAX && least >= INT16_MIN ? 2 : 4;
        Byte(static_cast<uint8_t>(shift | (width == 1 ? 0 : width == 2 ? kWidth2 : kWidth4)));
        // Into room made for them all at once, each width a loop of its own:
        // a form's points are most of what packing it writes.
        const size_t at = b_.size();
        b_.resize(at + (n - 1) * 2 * static_cast<size_t>(width));
        uint8_t* out = b_.data() + at;
        auto put = [&](auto width) {
            for (size_t k = 1; k < n; ++k)
                for (int32_t d : {Diff(p[k].lon, p[k - 1].lon) >> shift, Diff(p[k].lat, p[k - 1].lat) >> shift})
                    for (int i = 0; i < decltype(width)::value; ++i)
                        *out++ = static_cast<uint8_t>(static_cast<uint32_t>(d) >> (8 * i));
        };
        if (width == 1) put(std::integral_constant<int, 1>{});
        else if (width == 2) put(std::integral_constant<int, 2>{});
        else put(std::integral_constant<int, 4>{});
        last = p[n - 1];
    }
    std::vector<uint8_t>& Bytes() { return b_; }

private:
    std::vector<uint8_t> b_;
};

// Bounded reader: after the first short or malformed read every further read fails.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return ok_ ? static_cast<size_t>(end_ - p_) : 0; }
    const char* What() const { return what_; }

    [[gnu::always_inline]] uint8_t Byte(const char* what) {
        if (!ok_ || p_ == end_) return Fail(what), 0;
        return *p_++;
    }
    [[gnu::always_inline]] uint64_t Var(const char* what) {
        if (ok_ && p_ != end_ && *p_ < 0x80) return *p_++;
        uint64_t v = 0;
        for (int s = 0; s < 64; s += 7) {
            if (!ok_ || p_ == end_) return Fail(what), 0;
            const uint8_t b = *p_++;
            v |= static_cast<uint64_t>(b & 0x7f) << s;
            if (b < 0x80) return v;
        }
        return Fail(what), 0;
    }
    [[gnu::always_inline]] uint32_t U32(const char* what) {
        const uint64_t v = Var(what);
        if (v > 0xffffffffu) return Fail(what), 0;
        return static_cast<uint32_t>(v);
    }
    [[gnu::always_inline]] int32_t Signed(const char* what) { return UnZigZag(U32(what)); }
    // A count of elements of at least `minBytes` each, bounded by the bytes left.
    [[gnu::always_inline]] uint32_t Count(size_t minBytes, const char* what) {
        const uint32_t n = U32(what);
        if (ok_ && n > Left() / minBytes) return Fail(what), 0;
        return n;
    }
    std::string_view View(const char* what) {
        const uint32_t n = Count(1, what);
        if (!ok_) return {};
        const std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    double F64(const char* what) {
        if (Left() < 8) return Fail(what), 0.0;
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    void Raw(uint8_t* out, size_t n, const char* what) {
        if (n == 0) return;
        if (Left() < n) return Fail(what);
        std::memcpy(out, p_, n);
        p_ += n;
    }
    void Points(std::vector<GeoPoint>& out, GeoPoint& last, const char* what) {
        const uint32_t n = Count(2, what);
        out.resize(n);
        if (n == 0 || !ok_) return;
        GeoPoint at{Add(last.lon, Signed(what)), Add(last.lat, Signed(what))};
        out[0] = at;
        const uint8_t form = Byte(what);
        const int shift = form & kShiftMask;
        const int width = (form & kWidthMask) == 0 ? 1 : (form & kWidthMask) == kWidth2 ? 2 : 4;
        if (shift > 30 || (form & kWidthMask) == kWidthMask) return Fail(what);
        const size_t bytes = static_cast<size_t>(n - 1) * 2 * static_cast<size_t>(width);
        if (Left() < bytes) return Fail(what);
        GeoPoint* o = out.data();
        const uint8_t* q = p_;
        auto step = [&](auto read, size_t size) {
            for (uint32_t k = 1; k < n; ++k, q += 2 * size) {
                at.lon = Add(at.lon, static_cast<int32_t>(static_cast<uint32_t>(read(q)) << shift));
                at.lat = Add(at.lat, static_cast<int32_t>(static_cast<uint32_t>(read(q + size)) << shift));
                o[k] = at;
            }
        };
        if (width == 1)
            step([](const uint8_t* b) { return static_cast<int32_t>(static_cast<int8_t>(b[0])); }, 1);
        else if (width == 2)
            step([](const uint8_t* b) { return static_cast<int32_t>(static_cast<int16_t>(b[0] | (b[1] << 8))); }, 2);
        else
            step([](const uint8_t* b) {
                return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                                            (uint32_t(b[3]) << 24));
            }, 4);
        p_ += bytes;
        last = at;
    }
    void Fail(const char* what) {
        if (ok_) what_ = what;
        ok_ = false;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool ok_ = true;
    const char* what_ = "";
};

// The eight bytes of the cell's identifier its objects' identifiers share,
// left out of each object packed.
using CellTail = std::array<uint8_t, 8>;
CellTail CellTailOf(const GUID& cellId) {
    uint8_t id[16];
    GuidToBytes(cellId, id);
    CellTail tail;
    std::memcpy(tail.data(), id, tail.size());
    return tail;
}

void PackInfo(Writer& w, const DataSetInfo& i) {
    w.Guid(i.id);
    w.Str(i.cellName);
    w.Var(i.compilationScale);
    w.Signed(i.usageBand);
    w.Var(i.edition);
    w.Var(i.update);
    w.Signed(i.issueDate);
    w.Signed(i.updateDate);
    w.Signed(i.producer);
    w.Str(i.producerName);
    w.Signed(i.status);
    w.Signed(i.type);
    w.Signed(i.cover.west);
    w.Signed(i.cover.south);
    w.Signed(i.cover.east);
    w.Signed(i.cover.north);
    w.Var(i.objectCount);
    w.Var(i.tideStations);
}

void UnpackInfo(Reader& r, DataSetInfo& i) {
    uint8_t raw[16] = {};
    r.Raw(raw, 16, "dataset id");
    i.id = GuidFromBytes(raw);
    i.cellName.assign(r.View("cell name"));
    i.compilationScale = r.U32("compilation scale");
    i.usageBand = r.Signed("usage band");
    i.edition = static_cast<uint16_t>(r.U32("edition"));
    i.update = static_cast<uint16_t>(r.U32("update"));
    i.issueDate = r.Signed("issue date");
    i.updateDate = r.Signed("update date");
    i.producer = r.Signed("producer");
    i.producerName.assign(r.View("producer name"));
    i.status = r.Signed("status");
    i.type = r.Signed("type");
    i.cover.west = r.Signed("cover");
    i.cover.south = r.Signed("cover");
    i.cover.east = r.Signed("cover");
    i.cover.north = r.Signed("cover");
    i.objectCount = r.U32("object count");
    i.tideStations = r.U32("tide stations");
}

void PackAttribute(Writer& w, const FeatureAttribute& a) {
    const AttributeValue& v = a.value;
    uint8_t head = static_cast<uint8_t>(static_cast<uint8_t>(v.kind) & kAttrKindMask);
    if (Bits(v.real) == Bits(0.0))
        head |= kRealZero;
    else if (Bits(v.real) == Bits(static_cast<double>(v.integer)))
        head |= kRealIsInteger;
    else
        head |= kRealOwn;
    if (v.integer != 0) head |= kHasInteger;
    if (!v.list.empty()) head |= kHasList;
    if (!v.text.empty()) head |= kHasText;
    w.Var(a.code);
    w.Byte(head);
    if (head & kHasInteger) w.Signed(v.integer);
    if ((head & kRealMask) == kRealOwn) w.F64(v.real);
    if (head & kHasText) w.Str(v.text);
    if (head & kHasList) {
        w.Var(v.list.size());
        for (int32_t x : v.list) w.Signed(x);
    }
}

bool UnpackAttribute(Reader& r, FeatureAttribute& a, std::string* error) {
    a.code = static_cast<uint16_t>(r.U32("attribute code"));
    const uint8_t head = r.Byte("attribute");
    AttributeValue& v = a.value;
    v.kind = static_cast<AttributeValue::Kind>(head & kAttrKindMask);
    v.integer = head & kHasInteger ? r.Signed("attribute value") : 0;
    switch (head & kRealMask) {
        case kRealZero: v.real = 0.0; break;
        case kRealIsInteger: v.real = static_cast<double>(v.integer); break;
        case kRealOwn: v.real = r.F64("attribute value"); break;
        default:
            if (r.Ok()) *error = "unknown attribute real";
            return false;
    }
    if (head & kHasText)
        v.text.assign(r.View("attribute text"));
    else
        v.text.clear();
    if (head & kHasList) {
        v.list.resize(r.Count(1, "attribute list"));
        for (int32_t& x : v.list) x = r.Signed("attribute list");
    } else {
        v.list.clear();
    }
    return true;
}

void PackFeature(Writer& w, const Feature& f, const uint8_t cellTail[8], uint32_t acronym, GeoPoint& last) {
    uint8_t guid[16];
    GuidToBytes(f.guid, guid);
    const bool ownTail = std::memcmp(guid + 8, cellTail, 8) != 0;
    uint8_t head = static_cast<uint8_t>(static_cast<uint8_t>(f.kind) & kKindMask);
    if (ownTail) head |= kOwnGuidTail;
    if (!f.partSizes.empty()) head |= kHasParts;
    if (!f.ringFlags.empty()) head |= kHasRings;
    if (!f.soundings.empty()) head |= kHasSoundings;
    if (!f.parts.empty()) head |= kHasMasterOf;
    w.Byte(head);
    w.Raw(guid, ownTail ? 16 : 8);
    w.Var(f.classCode);
    w.Var(acronym);
    w.Signed(f.scamin);
    w.Points(f.points.data(), f.points.size(), last);
    // The bounds from the last point written (the object's own, mostly).
    w.Signed(Diff(f.bounds.west, last.lon));
    w.Signed(Diff(f.bounds.south, last.lat));
    w.Signed(Diff(f.bounds.east, last.lon));
    w.Signed(Diff(f.bounds.north, last.lat));
    if (head & kHasParts) {
        w.Var(f.partSizes.size());
        for (uint32_t s : f.partSizes) w.Var(s);
    }
    if (head & kHasRings) {
        w.Var(f.ringFlags.size());
        w.Raw(f.ringFlags.data(), f.ringFlags.size());
    }
    if (head & kHasSoundings) {
        w.Var(f.soundings.size());
        for (const SoundingPoint& s : f.soundings) {
            w.Signed(Diff(s.position.lon, last.lon));
            w.Signed(Diff(s.position.lat, last.lat));
            last = s.position;
            w.F64(s.depth);
        }
    }
    w.Var(f.attributes.size());
    for (const FeatureAttribute& a : f.attributes) PackAttribute(w, a);
    if (head & kHasMasterOf) {
        w.Var(f.parts.size());
        for (const GUID& g : f.parts) w.Guid(g);
    }
}

bool UnpackFeature(Reader& r, Feature& f, const uint8_t cellTail[8], const std::vector<ObjectAcronym>& acronyms,
                   GeoPoint& last, std::string* error) {
    const uint8_t head = r.Byte("object");
    const uint8_t kind = head & kKindMask;
    if (r.Ok() && kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 6) {
        *error = "unknown geometry kind " + std::to_string(kind);
        return false;
    }
    uint8_t guid[16];
    std::memcpy(guid + 8, cellTail, 8);
    r.Raw(guid, head & kOwnGuidTail ? 16 : 8, "object id");
    f.guid = GuidFromBytes(guid);
    f.kind = static_cast<GeometryKind>(kind);
    f.classCode = static_cast<uint16_t>(r.U32("object class"));
    const uint32_t acronym = r.U32("class acronym");
    if (r.Ok() && acronym >= acronyms.size()) {
        *error = "class acronym out of the form's table";
        return false;
    }
    if (r.Ok()) f.acronym = acronyms[acronym];
    f.scamin = r.Signed("SCAMIN");
    r.Points(f.points, last, "points");
    f.bounds.west = Add(last.lon, r.Signed("bounds"));
    f.bounds.south = Add(last.lat, r.Signed("bounds"));
    f.bounds.east = Add(last.lon, r.Signed("bounds"));
    f.bounds.north = Add(last.lat, r.Signed("bounds"));
    f.partSizes.clear();
    if (head & kHasParts) {
        f.partSizes.resize(r.Count(1, "part count"));
        for (uint32_t& s : f.partSizes) s = r.U32("parts");
    }
    f.ringFlags.clear();
    if (head & kHasRings) {
        f.ringFlags.resize(r.Count(1, "ring count"));
        r.Raw(f.ringFlags.data(), f.ringFlags.size(), "rings");
    }
    f.soundings.clear();
    if (head & kHasSoundings) {
        f.soundings.resize(r.Count(10, "sounding count"));
        for (SoundingPoint& s : f.soundings) {
            s.position.lon = Add(last.lon, r.Signed("soundings"));
            s.position.lat = Add(last.lat, r.Signed("soundings"));
            last = s.position;
            s.depth = r.F64("soundings");
        }
    }
    f.attributes.resize(r.Count(2, "attribute count"));
    for (FeatureAttribute& a : f.attributes)
        if (!UnpackAttribute(r, a, error)) return false;
    f.parts.clear();
    if (head & kHasMasterOf) {
        f.parts.resize(r.Count(16, "master parts"));
        for (GUID& g : f.parts) {
            uint8_t raw[16] = {};
            r.Raw(raw, 16, "master parts");
            g = GuidFromBytes(raw);
        }
    }
    // Parts must account for exactly the points they share out.
    if (r.Ok() && !f.partSizes.empty()) {
        uint64_t total = 0;
        for (uint32_t s : f.partSizes) total += s;
        if (total != f.points.size()) {
            *error = "part sizes do not match the points of an object";
            return false;
        }
    }
    return r.Ok();
}

}  // namespace

size_t PackedFormBytesEstimate(const CellData& form) {
    size_t bytes = 512 + form.info.cellName.size();
    for (const auto& ring : form.coverage) bytes += 8 + ring.size() * 10;
    for (const Feature& f : form.features) {
        bytes += 48 + f.points.size() * 10 + f.partSizes.size() * 5 + f.ringFlags.size() + f.soundings.size() * 18 +
                 f.parts.size() * 16;
        for (const FeatureAttribute& a : f.attributes)
            bytes += 20 + a.value.text.size() + a.value.list.size() * 5;
    }
    return bytes;
}

std::shared_ptr<const EncodedCell> PackSmallForm(const CellData& form, size_t estimate) {
    // Written into room a little over what it needs (the estimate is over
    // most), then kept in a block of its exact size: it is kept a long time.
    thread_local std::vector<uint8_t> room;
    Writer w(0);
    w.Bytes().swap(room);
    w.Bytes().clear();
    w.Bytes().reserve(estimate != 0 ? estimate : PackedFormBytesEstimate(form));
    w.Raw(kMagic, sizeof kMagic);
    PackInfo(w, form.info);
    const CellTail cellTail = CellTailOf(form.info.id);
    GeoPoint last{};
    w.Var(form.coverage.size());
    for (const auto& ring : form.coverage) w.Points(ring.data(), ring.size(), last);
    // The class acronyms once, in the order they first come.
    std::vector<const std::string*> acronyms;
    std::unordered_map<std::string_view, uint32_t> index;
    std::vector<uint32_t> acronymOf(form.features.size());
    for (size_t i = 0; i < form.features.size(); ++i) {
        const std::string& a = form.features[i].acronym;
        auto [it, added] = index.emplace(a, static_cast<uint32_t>(acronyms.size()));
        if (added) acronyms.push_back(&a);
        acronymOf[i] = it->second;
    }
    w.Var(acronyms.size());
    for (const std::string* a : acronyms) w.Str(*a);
    w.Var(form.features.size());
    for (size_t i = 0; i < form.features.size(); ++i) PackFeature(w, form.features[i], cellTail.data(), acronymOf[i], last);
    auto packed = std::make_shared<EncodedCell>();
    packed->size = w.Bytes().size();
    packed->data.reset(new uint8_t[packed->size]);
    std::memcpy(packed->data.get(), w.Bytes().data(), packed->size);
    // The room of a form far larger than most goes back.
    w.Bytes().swap(room);
    if (room.capacity() > (size_t{8} << 20)) std::vector<uint8_t>().swap(room);
    return packed;
}

HRESULT UnpackSmallFormInto(const uint8_t* data, size_t size, CellData* room, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!data || !room) return E_POINTER;
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        *error = "not a packed small form (bad signature)";
        return KERNEL_E_CORRUPT;
    }
    CellData& cell = *room;
    cell.updateFlags.clear();
    cell.earlierUpdate.clear();
    cell.updates.clear();
    Reader r(data + sizeof kMagic, size - sizeof kMagic);
    auto corrupt = [&](const std::string& why) {
        *error = why.empty() ? std::string("packed small form ends inside ") + r.What() : why;
        return KERNEL_E_CORRUPT;
    };
    UnpackInfo(r, cell.info);
    const CellTail cellTail = CellTailOf(cell.info.id);
    GeoPoint last{};
    cell.coverage.resize(r.Count(1, "coverage count"));
    for (auto& ring : cell.coverage) r.Points(ring, last, "coverage ring");
    // Per thread, so that its room serves every form the thread decodes;
    // each object then takes its acronym without looking it up.
    thread_local std::vector<ObjectAcronym> acronyms;
    acronyms.resize(r.Count(1, "acronyms"));
    for (ObjectAcronym& a : acronyms) a = ObjectAcronym(r.View("acronyms"));
    const uint32_t n = r.Count(12, "object count");
    if (!r.Ok()) return corrupt({});
    cell.features.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (i + 4 < n) {
            // Decoded into the room of objects read before, long ago: ask
            // ahead for that of one a few on, which the decoding writes.
            const Feature& ahead = cell.features[i + 4];
            __builtin_prefetch(ahead.points.data(), 1);
            __builtin_prefetch(ahead.attributes.data(), 1);
        }
        std::string why;
        if (!UnpackFeature(r, cell.features[i], cellTail.data(), acronyms, last, &why)) return corrupt(why);
    }
    if (!r.Ok()) return corrupt({});
    if (r.Left() != 0) {
        *error = "packed small form has trailing bytes";
        return KERNEL_E_CORRUPT;
    }
    return S_OK;
}

}  // namespace chartkernel
