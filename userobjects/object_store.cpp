#include "userobjects/object_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include <syslog.h>

#include "platform/win/program_folder.h"
#include "shell/geometry/segment_geometry.h"
#include "userobjects/info_text.h"
#include "userobjects/store_geo.h"
#include "userobjects/text_forms.h"

namespace userobjects {

namespace {

template <typename T>
std::string Bytes(const T& value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Own-ship tracks younger than this and longer than 0.1 NM are kept.
constexpr int64_t kTrackRetentionSeconds = 8035200;  // 93 days

constexpr std::size_t kInfoBufferSize = sizeof(InfoHead) + kInfoTextMax + 1;

// Where each type's ids start.
int64_t IdPoolBase(int type, const StoreSettings& s) {
    switch (type) {
        case kTrack: return 1000;
        case kLine: return 10000;
        case kRadarTrackPool: return 9000;
        case kSymbol: return 20000;
        case kZone: return 30000;
        case kField: return 40000;
        case kPositionLine: return 50000;
        case kFileObject: return 100000;
        case kRouteLinked: return 200000;
        case kRoute: {
            if (!s.routeReplication) return 0;
            const int64_t n = s.unitNumber < 50000 ? int64_t{s.unitNumber} + 50000 : s.unitNumber;
            // A unit number too large for the id range keeps its ids below the top.
            return std::min<int64_t>(n * 10000, INT32_MAX - 1000000);
        }
        default: return 0;
    }
}

}  // namespace

std::string TypeIdKey(int16_t type, int32_t id) { return Bytes(type) + Bytes(id); }
std::string IdKey(int32_t id) { return Bytes(id); }
std::string PointKey(int32_t id, int16_t number) { return Bytes(id) + Bytes(number); }
std::string TypePositionKey(int16_t type, int32_t lat, int32_t lon) { return Bytes(type) + Bytes(lat) + Bytes(lon); }

TDbObj::TDbObj(StoreSettings settings, StoreHooks hooks)
    : settings_(std::move(settings)), hooks_(std::move(hooks)), random_(std::random_device{}()) {
    ReportHooks("StoreHooks", hooks_);
}

TDbObj::~TDbObj() { CloseDatabase(); }

int64_t TDbObj::Now() const { return hooks_.now ? hooks_.now() : static_cast<int64_t>(std::time(nullptr)); }

std::string TDbObj::LanguageText(const char* section, const char* key, const char* fallback) const {
    return hooks_.languageText ? hooks_.languageText(section, key, fallback) : std::string(fallback);
}

void TDbObj::Message(BoxKind kind, const std::string& caption, const std::string& text) const {
    if (hooks_.message) hooks_.message(kind, caption, text);
}

bool TDbObj::AskYesNo(const std::string& caption, const std::string& text) const {
    return hooks_.askYesNo && hooks_.askYesNo(caption, text);
}

WaypointStandards TDbObj::Standards() const {
    return hooks_.waypointStandards ? hooks_.waypointStandards() : WaypointStandards{};
}

std::optional<RouteCheckInForce> TDbObj::RouteCheck() const {
    if (!hooks_.routeCheckInForce) return std::nullopt;
    return hooks_.routeCheckInForce();
}

void TDbObj::WriteFailed(const char* caption, int code) {
    if (code != isam::kDiskFull) {
        NumberedMessage(caption, code, false);
        RebuildDatabase();
        return;
    }
    // The files are whole: a rebuild would only fail on the same disk and
    // close the store. What is stored stays shown; writes work again once
    // there is room.
    if (diskFullReported_) return;
    diskFullReported_ = true;
    const std::filesystem::path folder = settings_.programFolder / "Data_A";
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "The disk is full: no room left for the user objects in %s (%llu bytes free).\n"
                  "Routes, tracks and other user objects cannot be saved until space is freed on that disk; "
                  "the stored objects stay shown.",
                  folder.string().c_str(), ec ? 0ULL : static_cast<unsigned long long>(space.available));
    syslog(LOG_ERR, "pelvo3 user objects: %s", text);
    if (hooks_.notice) {
        hooks_.notice("User objects: disk full", text);
    } else {
        Message(BoxKind::kWarning, "User objects: disk full", text);
    }
}

void TDbObj::Fatal(const char* caption, int code) { NumberedMessage(caption, code, true); }

void TDbObj::NumberedMessage(const char* caption, int number, bool fatal) const {
    if (hooks_.numberedMessage) {
        hooks_.numberedMessage(caption, number, fatal ? kNumberedError : kNumberedWarning);
        return;
    }
    Message(fatal ? BoxKind::kFatal : BoxKind::kWarning, caption, "Error:" + std::to_string(number));
}

// ---- files ----

bool TDbObj::OpenOne(const isam::FileDef& def, const char* createCaption, const char* openCaption) {
    int rc = engine_.Open(def);
    if (rc == isam::kOk) return true;
    isam::RecoveryReport report;
    rc = engine_.Rebuild(def, &report);
    if (rc == isam::kFileMissing) {
        rc = engine_.Create(def);
        if (rc != isam::kOk) {
            Fatal(createCaption, rc);
            return false;
        }
        return true;
    }
    if (rc != isam::kOk) {
        // Busy or refused by the disk: the file is left exactly as it is.
        Fatal(openCaption, rc);
        return false;
    }
    if (report.damaged) {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "The user-object file %s was damaged and has been rebuilt.\n"
                      "The damaged file is kept as %s.\n%llu records were recovered, %llu could not be used.",
                      isam::DataFilePath(def).string().c_str(), report.keptAside.string().c_str(),
                      static_cast<unsigned long long>(report.recovered),
                      static_cast<unsigned long long>(report.dropped));
        Message(BoxKind::kWarning, "User objects", text);
    }
    return true;
}

bool TDbObj::OpenDatabase() {
    std::error_code ec;
    std::filesystem::create_directories(settings_.programFolder / "Data_A", ec);
    std::filesystem::create_directories(settings_.programFolder / "Replay", ec);
    const auto& f = settings_.programFolder;
    open_ = OpenOne(ObjectFileDef(f), "db CreateId ERROR", "db OpenId ERROR") &&
            OpenOne(PointFileDef(f), "db CreatePoint ERROR", "db OpenPoint ERROR") &&
            OpenOne(InfoFileDef(f), "db CreateInfo ERROR", "db OpenInfo ERROR") &&
            OpenOne(AisFileDef(f), "db CreateAis", "db OpenAis") &&
            OpenOne(MetFileDef(f), "db CreateMet", "db OpenMet");
    if (!open_) {
        engine_.CloseAll();
        return false;
    }
    // A save that a crash cut short is undone before anything reads the object.
    std::error_code exists;
    if (std::filesystem::exists(SaveJournalPath(), exists)) RestoreSaveJournal();
    return open_;
}

void TDbObj::CloseDatabase() {
    pointCache_.clear();
    cachedPoints_ = 0;
    engine_.CloseAll();
    open_ = false;
}

bool TDbObj::IsOpen() const { return open_; }

bool TDbObj::RebuildDatabase() {
    ++pointWrites_;
    pointCache_.clear();
    cachedPoints_ = 0;
    const auto& f = settings_.programFolder;
    const struct {
        isam::FileDef def;
        const char* caption;
    } files[] = {
        {ObjectFileDef(f), "db RebuildId"}, {PointFileDef(f), "db RebuildPoint"}, {InfoFileDef(f), "db RebuildInfo"}};
    for (const auto& file : files) {
        isam::RecoveryReport report;
        int rc = engine_.Rebuild(file.def, &report);
        if (rc == isam::kFileMissing) rc = engine_.Create(file.def);
        if (rc != isam::kOk) {
            Fatal(file.caption, rc);
            open_ = false;
            return false;
        }
    }
    return true;
}

// ---- ids ----

int32_t TDbObj::NewObjectId(int type) {
    int64_t candidate = IdPoolBase(type, settings_) + 1;
    if (auto hint = idHints_.find(type); hint != idHints_.end()) candidate = std::max(candidate, hint->second);
    if (type == kFileObject) {
        std::uniform_int_distribution<int> step(0, 99);
        candidate += step(random_);
        while (engine_.KeyExists(kObjectIdIndex, IdKey(static_cast<int32_t>(candidate))))
            candidate += 1 + step(random_);
    } else {
        // Walk the ids in order from the candidate to the first gap.
        ObjectRecord r;
        int rc = engine_.GreaterOrEqual(kObjectIdIndex, IdKey(static_cast<int32_t>(candidate)), &r, sizeof r);
        while (rc == isam::kOk && r.id == candidate) {
            ++candidate;
            rc = engine_.Next(kObjectIdIndex, &r, sizeof r);
        }
    }
    const auto id = static_cast<int32_t>(candidate);
    if (type != kFileObject) idHints_[type] = candidate;
    // Leftovers of an object that once had this id go first.
    DeleteObject(kRoute, id);
    return id;
}

int TDbObj::NextCriticalPointNumber(int32_t id) {
    for (int n = kFirstCriticalPoint; n < kCriticalPointLimit; ++n) {
        if (!engine_.KeyExists(kPointIndex, PointKey(id, static_cast<int16_t>(n)))) return n;
    }
    return -1;
}

// ---- object records ----

int TDbObj::ReadObject(int type, int32_t id, ObjectRecord* out) {
    return engine_.Equal(kObjectTypeIdIndex, TypeIdKey(static_cast<int16_t>(type), id), out, sizeof *out);
}

int TDbObj::ReadObjectById(int32_t id, ObjectRecord* out) {
    return engine_.Equal(kObjectIdIndex, IdKey(id), out, sizeof *out);
}

int TDbObj::AddObject(ObjectRecord* rec, bool byLatitude, int maxAttempts) {
    int rc = isam::kOk;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        rc = engine_.Add(kObjectFile, rec, sizeof *rec);
        if (rc != kDuplicateKey) return rc;
        // The same type never starts twice at one position: move one unit.
        if (engine_.KeyExists(kObjectIdIndex, IdKey(rec->id))) return rc;
        if (byLatitude) {
            ++rec->lat1;
        } else {
            ++rec->lon1;
        }
    }
    return rc;
}

int TDbObj::AddObjectOnce(const ObjectRecord& rec) { return engine_.Add(kObjectFile, &rec, sizeof rec); }

int TDbObj::RewriteObject(const ObjectRecord& rec) { return engine_.Rewrite(kObjectFile, &rec, sizeof rec); }

int TDbObj::DeleteCurrentObject() {
    idHints_.clear();
    return engine_.Delete(kObjectFile);
}

void TDbObj::ForEachObject(int type, const std::function<bool(const ObjectRecord&)>& f) {
    ObjectRecord r;
    int rc = engine_.GreaterOrEqual(kObjectTypeIdIndex, TypeIdKey(static_cast<int16_t>(type), INT32_MIN), &r, sizeof r);
    while (rc == isam::kOk && r.type == type) {
        const ObjectRecord copy = r;
        if (!f(copy)) return;
        // f may have used the store: find the place again by key.
        rc = engine_.Greater(kObjectTypeIdIndex, TypeIdKey(copy.type, copy.id), &r, sizeof r);
    }
}

void TDbObj::ForEachObjectAnyType(const std::function<bool(const ObjectRecord&)>& f) {
    ObjectRecord r;
    int rc = engine_.First(kObjectTypeIdIndex, &r, sizeof r);
    while (rc == isam::kOk) {
        const ObjectRecord copy = r;
        if (!f(copy)) return;
        rc = engine_.Greater(kObjectTypeIdIndex, TypeIdKey(copy.type, copy.id), &r, sizeof r);
    }
}

bool TDbObj::TrackIsKept(const ObjectRecord& rec) {
    return rec.type == kTrack && rec.style != 3 && Now() - rec.time < kTrackRetentionSeconds && rec.valueA > 1;
}

void TDbObj::DeleteObject(int type, int32_t id) {
    if (id == CurrentTrackId && id != 0) return;
    ObjectRecord rec;
    if (ReadObject(type, id, &rec) == isam::kOk) {
        if (TrackIsKept(rec)) {
            PointRecord second;
            if (trackDeleteWarning_ && ReadPoint(id, 2, &second) == isam::kOk) {
                trackDeleteWarning_ = false;
                Message(
                    BoxKind::kWarning, "Info !",
                    LanguageText("AuxText", "22", "Past tracks younger than 93 days and longer than 0.1 NM are kept."));
            }
            if (deletionCounter > 0) --deletionCounter;
            return;
        }
        DeleteCurrentObject();
    }
    DeletePoints(id);
    {
        isam::Batch batch(engine_, kInfoFile);
        InfoHead head;
        std::array<char, kInfoBufferSize> buffer{};
        while (engine_.GreaterOrEqual(kInfoIndex, PointKey(id, INT16_MIN), buffer.data(), buffer.size()) == isam::kOk) {
            std::memcpy(&head, buffer.data(), sizeof head);
            if (head.objectId != id || engine_.Delete(kInfoFile) != isam::kOk) break;
        }
    }
    if (type == kRoute) {
        isam::Batch batch(engine_, kObjectFile);
        ForEachObject(kRouteLinked, [&](const ObjectRecord& linked) {
            if (linked.time == id && ReadObject(kRouteLinked, linked.id, &rec) == isam::kOk) DeleteCurrentObject();
            return true;
        });
    }
}

// ---- points ----

int TDbObj::SavePoint() { return SavePoint(PointBuffer); }

int TDbObj::SavePoint(const PointRecord& point) {
    ForgetPoints(point.objectId);
    PointRecord existing;
    if (engine_.Equal(kPointIndex, PointKey(point.objectId, point.number), &existing, sizeof existing) == isam::kOk) {
        engine_.Rewrite(kPointFile, &point, sizeof point);
        return 0;
    }
    const int rc = engine_.Add(kPointFile, &point, sizeof point);
    if (rc != isam::kOk) {
        WriteFailed("SavePoint ERROR, Database will be rebuilt!", rc);
    } else if (!engine_.InBatch(kPointFile)) {
        // Within a batch the point is not on disk until its commit.
        diskFullReported_ = false;
    }
    return 1;
}

int TDbObj::ReadPoint(int32_t id, int number, PointRecord* out) {
    return engine_.Equal(kPointIndex, PointKey(id, static_cast<int16_t>(number)), out, sizeof *out);
}

void TDbObj::ForEachPoint(int32_t id, const std::function<bool(const PointRecord&)>& f, int from) {
    PointRecord p;
    int rc = engine_.GreaterOrEqual(kPointIndex, PointKey(id, static_cast<int16_t>(from)), &p, sizeof p);
    while (rc == isam::kOk && p.objectId == id) {
        const PointRecord copy = p;
        if (!f(copy)) return;
        rc = engine_.Greater(kPointIndex, PointKey(copy.objectId, copy.number), &p, sizeof p);
    }
}

const std::vector<PointRecord>& TDbObj::Points(int32_t id) {
    auto it = pointCache_.find(id);
    if (it != pointCache_.end()) return it->second;
    constexpr std::size_t kCacheLimit = 2000000;
    if (cachedPoints_ > kCacheLimit) {
        pointCache_.clear();
        cachedPoints_ = 0;
    }
    std::vector<PointRecord> points;
    engine_.ReadBatch(kPointIndex, PointKey(id, INT16_MIN), sizeof(int32_t), INT32_MAX,
                      [&](const char* record, std::size_t length) {
                          PointRecord p;
                          std::memcpy(&p, record, std::min(length, sizeof p));
                          points.push_back(p);
                      });
    cachedPoints_ += points.size();
    return pointCache_.emplace(id, std::move(points)).first->second;
}

void TDbObj::ForgetPoints(int32_t id) {
    ++pointWrites_;
    auto it = pointCache_.find(id);
    if (it == pointCache_.end()) return;
    cachedPoints_ -= it->second.size();
    pointCache_.erase(it);
}

int TDbObj::ReadPoints(int32_t id, int from, int max, std::vector<PointRecord>* out) {
    out->clear();
    const std::vector<PointRecord>& all = Points(id);
    auto it = std::lower_bound(all.begin(), all.end(), from,
                               [](const PointRecord& p, int number) { return p.number < number; });
    for (; it != all.end() && static_cast<int>(out->size()) < max; ++it) out->push_back(*it);
    return static_cast<int>(out->size());
}

int TDbObj::DeletePoint(int32_t id, int number) {
    ForgetPoints(id);
    PointRecord p;
    const int rc = ReadPoint(id, number, &p);
    return rc == isam::kOk ? engine_.Delete(kPointFile) : rc;
}

void TDbObj::DeletePoints(int32_t id) {
    ForgetPoints(id);
    isam::Batch batch(engine_, kPointFile);
    PointRecord p;
    while (engine_.GreaterOrEqual(kPointIndex, PointKey(id, INT16_MIN), &p, sizeof p) == isam::kOk &&
           p.objectId == id) {
        if (engine_.Delete(kPointFile) != isam::kOk) break;
    }
}

// ---- info texts ----

std::string TDbObj::ReadInfo(int32_t id, int sequence, bool* found) {
    return ReadText(kInfoFile, kInfoIndex, id, sequence, found);
}

std::string TDbObj::ReadMetRecord(int32_t key, bool* found) { return ReadText(kMetFile, kMetIndex, key, 0, found); }

int TDbObj::WriteMetRecord(int32_t key, const std::string& bytes) {
    return WriteText(kMetFile, kMetIndex, key, 0, bytes);
}

std::string TDbObj::ReadText(int file, int index, int32_t id, int sequence, bool* found) {
    std::array<char, kInfoBufferSize> buffer{};
    const int rc = engine_.Equal(index, PointKey(id, static_cast<int16_t>(sequence)), buffer.data(), buffer.size());
    if (found) *found = rc == isam::kOk;
    if (rc != isam::kOk) return {};
    std::size_t length = 0;
    engine_.CurrentLength(file, &length);
    length = std::min(length, buffer.size());
    const char* text = buffer.data() + sizeof(InfoHead);
    const std::size_t room = length > sizeof(InfoHead) ? length - sizeof(InfoHead) : 0;
    // Met records are binary: they keep their length, zeros and all.
    if (file == kMetFile) return std::string(text, std::min(room, kInfoTextMax));
    return std::string(text, strnlen(text, std::min(room, kInfoTextMax)));
}

bool TDbObj::HasInfo(int32_t id, int sequence) {
    return engine_.KeyExists(kInfoIndex, PointKey(id, static_cast<int16_t>(sequence)));
}

int TDbObj::WriteInfo(int32_t id, int sequence, const std::string& text) {
    if (text.empty()) return DeleteInfo(id, sequence);
    return WriteText(kInfoFile, kInfoIndex, id, sequence, text);
}

int TDbObj::WriteText(int file, int index, int32_t id, int sequence, const std::string& text) {
    InfoHead head;
    head.objectId = id;
    head.sequence = static_cast<int16_t>(sequence);
    std::string record = Bytes(head);
    record.append(text, 0, std::min(text.size(), kInfoTextMax));
    record.push_back('\0');
    std::array<char, kInfoBufferSize> buffer{};
    if (engine_.Equal(index, PointKey(id, head.sequence), buffer.data(), buffer.size()) == isam::kOk)
        return engine_.Rewrite(file, record.data(), record.size());
    return engine_.Add(file, record.data(), record.size());
}

int TDbObj::DeleteInfo(int32_t id, int sequence) {
    std::array<char, kInfoBufferSize> buffer{};
    const int rc =
        engine_.Equal(kInfoIndex, PointKey(id, static_cast<int16_t>(sequence)), buffer.data(), buffer.size());
    return rc == isam::kOk ? engine_.Delete(kInfoFile) : rc;
}

bool TDbObj::ReadObjectInfo(int32_t id, std::string* from, std::string* weatherRouting, std::string* tag,
                            std::string* owner, std::string* to) {
    bool found = false;
    const std::string text = ReadInfo(id, 1, &found);
    const RouteInfoTags t = ReadRouteTags(text);
    if (from) *from = t.from;
    if (weatherRouting) *weatherRouting = t.weatherRouting;
    if (tag) *tag = t.tags;
    if (owner) *owner = t.owner;
    if (to) *to = t.to;
    return found;
}

// ---- queries ----

bool TDbObj::LegCrossesUserLines(const shell::ChartPoint p[4], bool withSides) {
    if (p[0] == p[2]) return false;
    struct Segment {
        shell::ChartPoint a, b;
    };
    std::vector<Segment> legs{{p[2], p[0]}};
    if (withSides) {
        legs.push_back({p[2], p[1]});
        legs.push_back({p[2], p[3]});
    }
    bool crossing = false;
    ForEachObject(kLine, [&](const ObjectRecord& line) {
        const int style = line.style >= 100 ? line.style - 100 : line.style;
        if (style != 1 && style != 11 && style != 21) return true;
        bool first = true;
        shell::ChartPoint previous;
        for (const PointRecord& pt : Points(line.id)) {
            const shell::ChartPoint here = StoreToChart(pt.lat, pt.lon);
            if (!first) {
                for (const Segment& s : legs) {
                    if (shell::geometry::GeoSegmentsCross(previous, here, s.a, s.b)) crossing = true;
                }
            }
            first = false;
            previous = here;
            if (crossing) break;
        }
        return !crossing;
    });
    if (crossing) return true;
    auto dangerArea = [](const ObjectRecord& r) { return r.style == 1 || r.style == 31; };
    ForEachObject(kZone, [&](const ObjectRecord& zone) {
        if (!dangerArea(zone)) return true;
        const shell::ChartPoint centre = StoreToChart(zone.lat1, zone.lon1), edge = StoreToChart(zone.lat2, zone.lon2);
        for (const Segment& s : legs) {
            if (shell::geometry::GeoCircleCrossesSegment(s.a, s.b, centre, edge)) crossing = true;
        }
        return !crossing;
    });
    if (crossing) return true;
    ForEachObject(kField, [&](const ObjectRecord& field) {
        if (!dangerArea(field)) return true;
        const shell::ChartPoint c1 = StoreToChart(field.lat1, field.lon1), c2 = StoreToChart(field.lat2, field.lon2);
        for (const Segment& s : legs) {
            if (shell::geometry::GeoSegmentCrossesBox(s.a, s.b, c1, c2)) crossing = true;
        }
        return !crossing;
    });
    return crossing;
}

bool TDbObj::WriteLinePoints(int32_t lineId) {
    ObjectRecord line;
    if (lineId == 0 || ReadObjectById(lineId, &line) != isam::kOk) return false;
    std::error_code ec;
    std::filesystem::create_directories(settings_.programFolder / "Log", ec);
    const auto path = settings_.programFolder / "Log" / "line.txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "%s\n\nWP    Lat.          Lon.\n", LongDateTimeText(Now()).c_str());
    ForEachPoint(line.id, [&](const PointRecord& p) {
        std::fprintf(out, "%03d: %s  %s\n", p.number, CompactLatLon(p.lat, false).c_str(),
                     CompactLatLon(p.lon, true).c_str());
        return true;
    });
    return std::fclose(out) == 0;
}

}  // namespace userobjects
