// Import of LST object files: routes and tracks with their points and
// texts, symbols, lines, areas and depth marks.

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <iterator>

#include "userobjects/copy_internal.h"
#include "userobjects/lst_format.h"

namespace userobjects::copy {

namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool Int(const std::string& s, int* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

double Number(const std::vector<std::string>& f, std::size_t i) {
    if (i >= f.size()) return 0;
    const double v = std::atof(f[i].c_str());
    return std::isfinite(v) ? v : 0;
}

template <typename T>
T Clamp16(double v) {
    const double lo = std::is_signed_v<T> ? -32768.0 : 0.0, hi = std::is_signed_v<T> ? 32767.0 : 65535.0;
    return static_cast<T>(std::clamp(v, lo, hi));
}

std::string Rest(const std::string& line, int commas) {
    std::size_t at = 0;
    for (int i = 0; i < commas; ++i) {
        at = line.find(',', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return line.substr(at);
}

struct Position {
    int32_t lat = 0, lon = 0;
    bool ok = false;
};

// Where the position starts in a "$PODNP" line: line points carry none of
// the kind field that route and track points have.
std::size_t PositionField(const std::vector<std::string>& f) {
    return f.size() > 2 && (f[2] == "N" || f[2] == "S") ? 1 : 2;
}

Position ParsePosition(const std::vector<std::string>& f, std::size_t at, bool rounding) {
    Position p;
    if (f.size() < at + 4) return p;
    p.ok = ParseLstCoordinate(f[at], f[at + 1], false, rounding, &p.lat) &&
           ParseLstCoordinate(f[at + 2], f[at + 3], true, rounding, &p.lon);
    if (!p.ok) p.lat = p.lon = 0;
    return p;
}

// Objects are stored north of nothing and south of 85 degrees.
constexpr int32_t kLatitudeLimit = 51000000;
constexpr int32_t kNorthPole = 54000000;

class LstImport {
public:
    LstImport(copy::Run& run, std::vector<std::string> lines, int64_t fileTime)
        : run_(run), store_(run.store), lines_(std::move(lines)), fileTime_(fileTime) {}

    void Process() {
        while (i_ < lines_.size()) Handle();
    }

private:
    void Handle() {
        std::string line = lines_[i_];
        MapDosLetters(&line);
        if (line.find("$PODNAD") != std::string::npos) {
            run_.besideMode = true;
            ++i_;
            return;
        }
        if (StartsWith(line, "$PODNS")) return Object(line);
        if (StartsWith(line, "$PODNR") || StartsWith(line, "$PODNT")) return RouteOrTrack(line);
        if (line.find("$PODNI") != std::string::npos && lastStored_) AppendInfoLine(store_, lastId_, 0, line);
        ++i_;
    }

    void Object(const std::string& line) {
        ++i_;
        const auto f = SplitFields(line);
        int kind = 0, colour = 0;
        if (f.size() < 7 || !Int(f[1], &kind) || !Int(f[2], &colour) || kind < 0 || kind > 99 || colour < 0 ||
            colour > 99)
            return;
        const Position pos = ParsePosition(f, 3, false);
        if (!pos.ok) return;
        ObjectRecord rec;
        std::string name = Rest(line, 7);
        rec.time = static_cast<int32_t>(TakeNameTime(&name, fileTime_));
        if (name == " ") name.clear();
        if (!name.empty() && name[0] == '@') {
            rec.valueA = Clamp16<uint16_t>(std::trunc(std::atof(name.c_str() + 1) * 10));
            name = "@";
        }
        rec.SetName(name);
        rec.lat1 = rec.lat2 = pos.lat;
        rec.lon1 = rec.lon2 = pos.lon;
        rec.style = static_cast<int16_t>(LstColour(colour, false));
        const bool isLine = kind >= 20 && kind <= 30;
        switch (kind) {
            case 20:
            case 30: rec.type = kLine; break;
            case 21: rec.type = kField; break;
            case 22: rec.type = kZone; break;
            case 23: rec.type = kPositionLine; break;
            case 24: rec.type = kFileObject; break;
            case 25: rec.type = kRouteLinked; break;
            default:
                rec.type = kSymbol;
                rec.valueB = static_cast<uint16_t>(SymbolNumberOfKind(kind));
                break;
        }
        if (kind >= 21 && kind <= 25) {
            // Two positions follow; without them nothing is made.
            if (i_ + 1 >= lines_.size() || !StartsWith(lines_[i_], "$PODNP") || !StartsWith(lines_[i_ + 1], "$PODNP"))
                return;
            const auto second_f = SplitFields(lines_[i_ + 1]);
            const Position second = ParsePosition(second_f, PositionField(second_f), true);
            rec.lat2 = second.lat;
            rec.lon2 = second.lon;
            i_ += 2;
        }
        const bool selected = isLine ? run_.options.lines : run_.options.symbols;
        bool stored = false;
        if (selected) {
            if (kind == 30) rec.style = static_cast<int16_t>(rec.style + 10);
            const ObjectRecord original = rec;
            stored = StoreImportedObject(run_, &rec, kFileObject, false);
            for (int attempt = 1; !stored && run_.besideMode && attempt <= 19; ++attempt) {
                rec = original;
                rec.lat1 += attempt;
                stored = StoreImportedObject(run_, &rec, kFileObject, false);
            }
            if (stored) CountObject(run_.result, rec.type);
            lastStored_ = stored;
            lastId_ = rec.id;
        }
        if (kind != 20 && kind != 30) return;
        int number = 0;
        isam::Batch batch(store_.engine(), kPointFile);
        while (i_ < lines_.size() && StartsWith(lines_[i_], "$PODNP")) {
            const auto pf = SplitFields(lines_[i_]);
            const Position p = ParsePosition(pf, PositionField(pf), true);
            ++i_;
            if (!stored) continue;
            PointRecord pt;
            pt.objectId = rec.id;
            pt.number = static_cast<int16_t>(++number);
            pt.lat = p.lat;
            pt.lon = p.lon;
            pt.time = rec.time;
            if (kind == 30) pt.extra = 9999;  // the area marker
            store_.SavePoint(pt);
        }
    }

    void RouteOrTrack(const std::string& line) {
        // The route or track with its points and texts lands whole (a
        // replaced one stays until then).
        std::optional<ObjectSave> save;
        run_.save = &save;
        struct Forget {
            copy::Run& run;
            ~Forget() { run.save = nullptr; }
        } forget{run_};
        ++i_;
        if (run_.options.singleRoute && headerSeen_) return;  // a second route: its lines go on their own
        headerSeen_ = true;
        const bool track = StartsWith(line, "$PODNT");
        const auto f = SplitFields(line);
        ObjectRecord rec;
        rec.type = track ? kTrack : kRoute;
        std::string name = Rest(line, 3);
        rec.time = static_cast<int32_t>(TakeNameTime(&name, fileTime_));
        rec.valueA = Clamp16<uint16_t>(std::trunc(Number(f, 1) * 10));
        rec.valueB = Clamp16<uint16_t>(Number(f, 2));
        if (run_.options.singleRoute) {
            run_.besideMode = true;
            if (name.find("id: ") != std::string::npos) name.clear();
            if (name.empty()) {
                name = run_.context.file.filename().string();
                if (name.size() >= 4) {
                    std::string ext = name.substr(name.size() - 4);
                    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (ext == ".lst") name.resize(name.size() - 4);
                }
                if (name.size() > 30) name.resize(30);
                if (name.find("RouteSnapshot") != std::string::npos) name.clear();
            }
        }
        rec.SetName(name);
        const bool selected = track ? run_.options.tracks : run_.options.routes;

        bool handled = false, stored = false;
        int j = 0;
        uint16_t defaults[3] = {10, 10, 100};  // lane, turn, speed
        bool have11 = false;
        Position pos11;
        std::vector<std::string> f11;
        std::unique_ptr<isam::Batch> batch;
        while (i_ < lines_.size()) {
            const std::string& l = lines_[i_];
            if (StartsWith(l, "$PODNI")) {
                if (stored) AppendInfoLine(store_, rec.id, j, l);
                ++i_;
                continue;
            }
            if (!StartsWith(l, "$PODNP")) break;
            ++i_;
            const auto pf = SplitFields(l);
            int kind = 0;
            Int(pf.size() > 1 ? pf[1] : std::string(), &kind);
            const Position p = ParsePosition(pf, 2, true);
            if (p.lat == kNorthPole) j = 0;
            if (!handled && selected) {
                handled = true;
                rec.lat1 = rec.lat2 = p.lat;
                rec.lon1 = rec.lon2 = p.lon;
                if (track) {
                    rec.style = static_cast<int16_t>(LstColour(kind, false));
                } else if (run_.context.routeSync) {
                    rec.style = 27;
                    if (run_.context.armSyncCountdown) run_.context.armSyncCountdown(30);
                } else {
                    rec.style = 2;
                }
                if (p.lat != 0 && p.lon != 0 && p.lat < kLatitudeLimit) {
                    const ObjectRecord original = rec;
                    stored = StoreImportedObject(run_, &rec, track ? kFileObject : kRoute, run_.besideMode);
                    for (int attempt = 1; !stored && run_.besideMode && attempt <= 99; ++attempt) {
                        rec = original;
                        rec.lat1 += attempt;
                        stored = StoreImportedObject(run_, &rec, track ? kFileObject : kRoute, run_.besideMode);
                    }
                }
                if (stored) {
                    CountObject(run_.result, rec.type);
                    lastStored_ = true;
                    lastId_ = rec.id;
                    if (run_.result.importedRouteId == 0) {
                        run_.result.importedRouteId = rec.id;
                        run_.result.importedRouteName = rec.Name();
                        if (!track && run_.context.weatherRoutingImporting && run_.context.setImportedRoute)
                            run_.context.setImportedRoute(rec.id, rec.Name());
                    }
                    batch = std::make_unique<isam::Batch>(store_.engine(), kPointFile);
                }
            }
            if (!track) {
                if (kind == 8) {
                    for (int k = 0; k < 3; ++k) defaults[k] = Clamp16<uint16_t>(std::lround(Number(pf, 6 + k)));
                    continue;
                }
                if (kind == 11) {
                    have11 = true;
                    pos11 = p;
                    f11 = pf;
                    continue;
                }
                if (kind == 12) {
                    if (have11 && stored) {
                        ObjectRecord linked;
                        linked.type = kRouteLinked;
                        linked.id = store_.NewObjectId(kSymbol);
                        linked.lat1 = pos11.lat;
                        linked.lon1 = pos11.lon;
                        linked.lat2 = p.lat;
                        linked.lon2 = p.lon;
                        linked.style = Clamp16<int16_t>(Number(pf, 8));
                        linked.valueB = Clamp16<uint16_t>(Number(pf, 6));
                        linked.time = rec.id;
                        store_.AddObject(&linked);
                    }
                    have11 = false;
                    continue;
                }
                have11 = false;
                if (kind == 13) continue;
            }
            if (p.lat == 0 && p.lon == 0) continue;
            if (p.lat >= kLatitudeLimit) continue;
            if (!track && kind == 10 && j < 500) j = 500;
            if (stored && j < INT16_MAX) {
                PointRecord pt;
                pt.objectId = rec.id;
                pt.number = static_cast<int16_t>(j + 1);
                pt.lat = p.lat;
                pt.lon = p.lon;
                pt.time = rec.time;
                if (track) {
                    pt.depth = pt.depthScale = Clamp16<uint16_t>(std::lround(Number(pf, 6) * 10));
                } else {
                    pt.speed = Clamp16<uint16_t>(std::lround(Number(pf, 6)));  // lane
                    if (kind == 10) pt.course = Clamp16<uint16_t>(Number(pf, 8));
                    if (pt.number == 1) {
                        pt.marker = defaults[0];
                        pt.depth = defaults[1];
                        pt.extra = defaults[2];
                    } else {
                        pt.depth = Clamp16<uint16_t>(Number(pf, 7));      // turn radius
                        pt.windSpeed = Clamp16<uint16_t>(Number(pf, 8));  // speed
                        pt.waterTemp = Clamp16<int16_t>(Number(pf, 9));   // delay
                        pt.extra = Clamp16<uint16_t>(Number(pf, 12));     // warning value
                    }
                    if (pf.size() > 10 && pf[10] == "G") pt.windDir = 1;
                    if (pf.size() > 11 && pf[11] == "T") pt.marker = 1;
                    if (pf.size() > 11 && pf[11] == "D") pt.marker = 2;
                }
                store_.SavePoint(pt);
            }
            ++j;
        }
    }

    copy::Run& run_;
    TDbObj& store_;
    std::vector<std::string> lines_;
    std::size_t i_ = 0;
    int64_t fileTime_;
    bool headerSeen_ = false;
    bool lastStored_ = false;
    int32_t lastId_ = 0;
};

}  // namespace

void ImportLst(Run& run) {
    std::ifstream in(run.context.file, std::ios::binary);
    if (!in) return;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kLstLineMax) line.resize(kLstLineMax);
        lines.push_back(line);
    }
    std::error_code ec;
    int64_t fileTime = run.store.Now();
    const auto written = fs::last_write_time(run.context.file, ec);
    if (!ec) {
        const auto sys = std::chrono::file_clock::to_sys(written);
        fileTime = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
        fileTime = fileTime / 60 * 60 + 1;  // to the minute, second 1
    }
    LstImport(run, std::move(lines), fileTime).Process();
}

}  // namespace userobjects::copy
