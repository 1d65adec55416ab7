// The backup data file "rorivi.dat": object blocks of raw store records in
// the order of the object key (type, id).

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "shell/common/crc32.h"
#include "userobjects/copy_internal.h"

namespace userobjects::copy {

namespace {

bool Selected(const Run& run, const ObjectRecord& r) {
    const CopyOptions& o = run.options;
    const CopyContext& c = run.context;
    switch (r.type) {
        case kTrack: {
            if (!o.tracks) return false;
            if (!o.bySelection) return r.time >= c.copyFrom;
            bool shown = false;
            for (int32_t id : run.store.ShownTracks) shown = shown || (id != 0 && id == r.id);
            return (r.time >= c.trackFrom && r.time <= c.trackTo) || r.time >= c.trackSince || shown;
        }
        case kRoute:
            if (!o.routes) return false;
            if (!o.bySelection) return o.markedRoutes ? r.style == 27 : r.time >= c.copyFrom;
            return c.activeRoute && c.activeRoute->routeId == r.id;
        case kSymbol:
        case kLine:
        case kZone:
        case kField:
        case kPositionLine:
        case kFileObject:
        case kRouteLinked: {
            if (r.type == kSymbol ? !o.symbols : !o.lines) return false;
            if (!o.bySelection) return r.time >= c.copyFrom;
            if (!c.objSelFixed) return true;
            int colour = r.style;
            while (colour > 9) colour -= 10;
            const bool colourOn = colour >= 1 && (c.colourMask & (1u << (colour - 1)));
            return colourOn && ((r.time >= c.symbolFrom && r.time <= c.symbolTo) || r.time >= c.symbolSince);
        }
        default: return false;
    }
}

class Writer {
public:
    explicit Writer(std::FILE* f) : f_(f) {}
    void Bytes(const void* p, std::size_t n) {
        if (n && std::fwrite(p, 1, n, f_) != n) ok_ = false;
    }
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void Text(const std::string& t) {
        const std::string cut = t.substr(0, kInfoTextMax);
        U16(static_cast<uint16_t>(cut.size()));
        Bytes(cut.data(), cut.size());
    }
    bool ok() const { return ok_; }

private:
    std::FILE* f_;
    bool ok_ = true;
};

class Reader {
public:
    explicit Reader(std::string data) : data_(std::move(data)) {}
    std::size_t left() const { return data_.size() - at_; }
    bool Bytes(void* p, std::size_t n) {
        if (left() < n) return false;
        std::memcpy(p, data_.data() + at_, n);
        at_ += n;
        return true;
    }
    bool U16(uint16_t* v) { return Bytes(v, 2); }
    bool U32(uint32_t* v) { return Bytes(v, 4); }
    bool Text(std::size_t n, std::string* t) {
        if (left() < n) return false;
        t->assign(data_, at_, n);
        at_ += n;
        return true;
    }

private:
    std::string data_;
    std::size_t at_ = 0;
};

// One object block as read, before anything of it is stored.
struct Block {
    ObjectRecord rec;
    bool newLayout = false;
    std::vector<PointRecord> points;
    std::vector<std::string> pointTexts;  // new-layout routes
    std::string text;
    std::vector<ObjectRecord> linked;
    bool crcPresent = false;
    uint32_t crcRead = 0, crcComputed = 0;
};

// Reads one block; 0 or the pending error code of its fault.
int ReadBlock(Reader& in, bool oldFormat, Block* b) {
    constexpr int kBadData = 2;
    if (!in.Bytes(&b->rec, sizeof b->rec)) return kBadData;
    const ObjectRecord& r = b->rec;
    if (r.type <= 0 || r.type > 10) return kBadData;
    const bool route = r.type == kRoute;
    b->newLayout = route && (oldFormat ? (r.style == 27 || r.style == 28) : r.time > kNewRouteLayoutTime);
    uint32_t crc = kRouteCrcStart;
    if (b->newLayout) crc = shell::common::Crc32Update(crc, &b->rec, sizeof b->rec);
    if (r.type <= 4) {
        for (int i = 0; i < r.valueB; ++i) {
            PointRecord p;
            if (!in.Bytes(&p, sizeof p)) return kBadData;
            if (b->newLayout) {
                crc = shell::common::Crc32Update(crc, &p, sizeof p);
                uint16_t n = 0;
                std::string t;
                if (!in.U16(&n)) return kBadData;
                if (n > kInfoTextMax) return 3;
                if (!in.Text(n, &t)) return kBadData;
                b->pointTexts.push_back(std::move(t));
            }
            b->points.push_back(p);
        }
    }
    if (!b->newLayout) {
        uint16_t n = 0;
        if (!in.U16(&n)) return kBadData;
        if (n > kInfoTextMax) return 5;
        if (!in.Text(n, &b->text)) return kBadData;
    }
    bool countsEqual = true;
    uint16_t c1 = 0, c2 = 0;
    if (route && !oldFormat) {
        if (!in.U16(&c1) || !in.U16(&c2)) return kBadData;
        countsEqual = c1 == c2;
        if (countsEqual) {
            for (int i = 0; i < c1; ++i) {
                ObjectRecord l;
                if (!in.Bytes(&l, sizeof l)) return kBadData;
                if (l.type != kRouteLinked) return 4;
                b->linked.push_back(l);
            }
        }
    }
    if (b->newLayout) {
        b->crcPresent = true;
        b->crcComputed = crc;
        if (countsEqual) {
            if (!in.U32(&b->crcRead)) return kBadData;
        } else {
            b->crcRead = (uint32_t{c1} << 16) | c2;  // an older file's CRC in place of the counts
        }
    }
    return 0;
}

bool KindSelected(const CopyOptions& o, int type) {
    switch (type) {
        case kTrack: return o.tracks;
        case kRoute: return o.routes;
        case kSymbol: return o.symbols;
        case kLine:
        case kZone:
        case kField:
        case kPositionLine:
        case kFileObject:
        case kRouteLinked: return o.lines;
        default: return false;
    }
}

bool OutsideArea(const CopyContext& c, const ObjectRecord& r) {
    return r.lon1 < c.west || r.lon1 > c.east || r.lat1 < c.south || r.lat1 > c.north;
}

// Stores a read block; the object's counts and pending codes go to the run.
void StoreBlock(Run& run, Block& b) {
    TDbObj& store = run.store;
    CopyContext& c = run.context;
    ObjectRecord rec = b.rec;
    bool stored = false;
    // The object with its points and texts lands whole (a replaced one
    // stays until then).
    std::optional<ObjectSave> save;
    run.save = &save;
    struct Forget {
        Run& run;
        ~Forget() { run.save = nullptr; }
    } forget{run};
    if (rec.type == kRoute) {
        if ((rec.style == 27 || c.fromOtherStation) && c.peerTransferReceiving) {
            stored = ReplaceRouteById(run, &rec);
        } else if (b.newLayout) {
            stored = StoreImportedObject(run, &rec, 0, false);
            if (!stored) {
                rec = b.rec;
                stored = StoreImportedObject(run, &rec, kRoute, false);
            }
        } else {
            const bool local = c.routeSync && (rec.id < 1000 || (rec.id > 99000 && rec.id < 110000));
            stored = StoreImportedObject(run, &rec, local ? kRoute : kFileObject, false);
        }
    } else {
        stored = StoreImportedObject(run, &rec, kFileObject, false);
    }
    if (!stored) {  // refused: its points and texts were read past
        if (save) save->Undo();
        return;
    }
    CountObject(run.result, rec.type);
    const int32_t id = rec.id;
    {
        isam::Batch batch(store.engine(), kPointFile);
        for (PointRecord p : b.points) {
            p.objectId = id;
            store.SavePoint(p);
        }
    }
    for (std::size_t i = 0; i < b.pointTexts.size(); ++i)
        if (!b.pointTexts[i].empty()) store.WriteInfo(id, b.points[i].number, b.pointTexts[i]);
    if (!b.text.empty()) store.WriteInfo(id, 0, b.text);
    if (rec.type == kRoute && !b.linked.empty()) {
        isam::Batch batch(store.engine(), kObjectFile);
        store.ForEachObject(kRouteLinked, [&](const ObjectRecord& l) {
            ObjectRecord r;
            if (l.time == id && store.ReadObject(kRouteLinked, l.id, &r) == isam::kOk) store.DeleteCurrentObject();
            return true;
        });
        for (ObjectRecord l : b.linked) {
            l.time = id;
            l.id = store.NewObjectId(kSymbol);
            store.AddObject(&l);
        }
    }
    // Acknowledged only once it is stored for good.
    if (save && save->Commit() != isam::kOk) {
        ++run.result.errors;
        return;
    }
    if (b.crcPresent) {
        if (c.sendToPeer) {
            char ack[48];
            std::snprintf(ack, sizeof ack, "$PODNZ,8,%d\r\n", id);
            c.sendToPeer(ack);
        }
        if (id == c.primaryRouteId) run.result.pendingError = 7;
        if (id == c.secondaryRouteId) run.result.pendingError = 8;
    }
    if (rec.type == kRoute && run.result.importedRouteId == 0) {
        run.result.importedRouteId = id;
        run.result.importedRouteName = rec.Name();
    }
}

}  // namespace

bool ExportBackup(Run& run, const std::filesystem::path& dataFile, std::vector<int32_t>* written) {
    TDbObj& store = run.store;
    const CopyOptions& o = run.options;
    CopyContext& c = run.context;
    std::FILE* f = std::fopen(dataFile.c_str(), "wb");
    if (!f) return false;
    Writer out(f);
    std::vector<ObjectRecord> all;
    store.ForEachObjectAnyType([&](const ObjectRecord& r) {
        all.push_back(r);
        return true;
    });
    for (ObjectRecord r : all) {
        if (o.areaOnly && OutsideArea(c, r)) continue;
        if (r.type == 0 || r.type == kRadarTrackPool || r.type > 10) {
            // A damaged record never reaches a backup; it stays in the store.
            ++run.result.errors;
            continue;
        }
        if (!Selected(run, r)) continue;
        if (r.type == kRoute && o.bySelection && o.markedRoutes && r.style != 27) {
            r.style = 27;
            ObjectRecord current;
            if (store.ReadObject(kRoute, r.id, &current) == isam::kOk) store.RewriteObject(r);
        }
        std::vector<PointRecord> points;
        if (r.type <= 4) store.ReadPoints(r.id, INT16_MIN, 65535, &points);
        if (r.type == kTrack && points.size() < 2) continue;
        // The block carries the points the store holds, no more and no fewer.
        if (r.type <= 4) r.valueB = static_cast<uint16_t>(points.size());
        const bool route = r.type == kRoute;
        uint32_t crc = kRouteCrcStart;
        if (route) {
            if (r.time <= kNewRouteLayoutTime) r.time = kNewRouteLayoutTime + 1;
            crc = shell::common::Crc32Update(crc, &r, sizeof r);
        }
        out.Bytes(&r, sizeof r);
        for (const PointRecord& p : points) {
            out.Bytes(&p, sizeof p);
            if (route) {
                crc = shell::common::Crc32Update(crc, &p, sizeof p);
                out.Text(store.ReadInfo(r.id, p.number));
            }
        }
        if (!route) out.Text(store.ReadInfo(r.id, 0));
        if (route) {
            std::vector<ObjectRecord> linked;
            store.ForEachObject(kRouteLinked, [&](const ObjectRecord& l) {
                if (l.time == r.id) linked.push_back(l);
                return true;
            });
            out.U16(static_cast<uint16_t>(linked.size()));
            out.U16(static_cast<uint16_t>(linked.size()));
            for (const ObjectRecord& l : linked) out.Bytes(&l, sizeof l);
            out.U32(crc);
        }
        CountObject(run.result, r.type);
        written->push_back(r.id);
    }
    const bool closed = std::fclose(f) == 0;
    return out.ok() && closed;
}

void ImportBackup(Run& run, const std::filesystem::path& dataFile) {
    std::ifstream file(dataFile, std::ios::binary);
    if (!file) {
        run.result.noData = true;
        return;
    }
    Reader in(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
    const CopyOptions& o = run.options;
    while (in.left() >= sizeof(ObjectRecord)) {
        Block b;
        const int fault = ReadBlock(in, run.context.oldFormat, &b);
        if (fault != 0) {
            // Nothing of a faulty block is stored; what came before stays.
            run.result.pendingError = fault;
            ++run.result.errors;
            return;
        }
        if (b.crcPresent && b.crcRead != b.crcComputed) {
            run.result.pendingError = 6;
            ++run.result.errors;
            return;
        }
        const ObjectRecord& r = b.rec;
        if (r.type == kRadarTrackPool) {
            ++run.result.errors;
            continue;
        }
        if ((o.areaOnly && OutsideArea(run.context, r)) || r.style == 0 || !KindSelected(o, r.type)) continue;
        StoreBlock(run, b);
    }
}

}  // namespace userobjects::copy
