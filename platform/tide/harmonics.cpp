#include "platform/tide/harmonics.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tcd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win/civil_date.h"

// Present when the program runs under a sanitizer runtime.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace tide {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kFeetToMetres = 0.3048;
constexpr int32_t kNoDirection = 361;

// libtcd holds one open database in static state.
std::mutex& LibtcdLock() {
    static std::mutex mu;
    return mu;
}
std::string g_openInLibtcd;  // path of the file libtcd holds open

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Hours*100 + minutes, signed, to hours.
double HoursOf(int32_t hhmm) {
    int32_t a = std::abs(hhmm);
    double h = a / 100 + (a % 100) / 60.0;
    return hhmm < 0 ? -h : h;
}

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    double p1 = lat1 * kDegToRad, p2 = lat2 * kDegToRad;
    double dp = p2 - p1, dl = (lon2 - lon1) * kDegToRad;
    double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * std::asin(std::min(1.0, std::sqrt(a))) * 180.0 / kPi * 60.0;
}

// libtcd cannot recover from a failed open (its next open aborts), so a file
// is checked here first: a complete text header whose keys libtcd needs are
// present and whose recorded file length is the real one.
bool PlausibleTcdFile(const std::string& path, std::string* why) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        *why = "cannot be read";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string head(static_cast<size_t>(std::min<uintmax_t>(size, 65536)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.rfind("[VERSION] = ", 0) != 0) {
        *why = "is not a tide harmonics file";
        return false;
    }
    size_t end = head.find("[END OF ASCII HEADER DATA]");
    if (end == std::string::npos) {
        *why = "has no complete header";
        return false;
    }
    auto value = [&](const char* key, long long* out) {
        std::string k = std::string("\n[") + key + "] = ";
        size_t at = head.find(k);
        if (at == std::string::npos || at > end) return false;
        char* stop = nullptr;
        *out = std::strtoll(head.c_str() + at + k.size(), &stop, 10);
        return stop != head.c_str() + at + k.size();
    };
    long long headerSize = 0, records = 0, years = 0, constituents = 0, length = 0;
    if (!value("HEADER SIZE", &headerSize) || !value("NUMBER OF RECORDS", &records) ||
        !value("NUMBER OF YEARS", &years) || !value("CONSTITUENTS", &constituents) || !value("END OF FILE", &length) ||
        headerSize <= 0 || static_cast<uintmax_t>(headerSize) > size || records < 0 || years <= 0 ||
        constituents <= 0 || constituents > MAX_CONSTITUENTS) {
        *why = "has an invalid header";
        return false;
    }
    if (static_cast<uintmax_t>(length) != size) {
        *why =
            "is truncated or damaged (length " + std::to_string(size) + ", header says " + std::to_string(length) + ")";
        return false;
    }
    // The name tables behind the header (after a 4-byte checksum): libtcd
    // copies each name it reads with strcpy, so a name that fills its slot
    // without an ending zero reads past libtcd's buffer. The unit tables and
    // the constituents hold their count of slots, the others 2^bits, and
    // libtcd reads the unused slots too.
    struct NameTable {
        const char* what;
        const char* count;
        const char* slotSize;
        const char* bits;  // null: as many slots as names
    };
    constexpr NameTable kTables[] = {
        {"level unit", "LEVEL UNIT TYPES", "LEVEL UNIT SIZE", nullptr},
        {"direction unit", "DIRECTION UNIT TYPES", "DIRECTION UNIT SIZE", nullptr},
        {"restriction", "RESTRICTION TYPES", "RESTRICTION SIZE", "RESTRICTION BITS"},
        {"time zone", "TZFILES", "TZFILE SIZE", "TZFILE BITS"},
        {"country", "COUNTRIES", "COUNTRY SIZE", "COUNTRY BITS"},
        {"datum", "DATUM TYPES", "DATUM SIZE", "DATUM BITS"},
        {"legalese", "LEGALESE TYPES", "LEGALESE SIZE", "LEGALESE BITS"},
        {"constituent", "CONSTITUENTS", "CONSTITUENT SIZE", nullptr}};
    uintmax_t at = static_cast<uintmax_t>(headerSize) + 4;
    for (const NameTable& t : kTables) {
        long long count = 0, slotSize = 0, bits = 0;
        if (!value(t.count, &count) || !value(t.slotSize, &slotSize) || (t.bits && !value(t.bits, &bits)) ||
            count < 0 || slotSize <= 0 || slotSize > 65536 || bits < 0 || bits > 20 ||
            (t.bits && count > (1LL << bits))) {
            *why = "has an invalid header";
            return false;
        }
        const uintmax_t slots = t.bits ? (uintmax_t{1} << bits) : static_cast<uintmax_t>(count);
        if (slots * static_cast<uintmax_t>(slotSize) > size - std::min(size, at)) {
            *why = "is truncated or damaged (its name tables run past its end)";
            return false;
        }
        std::string names(static_cast<size_t>(slots * static_cast<uintmax_t>(slotSize)), '\0');
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(names.data(), static_cast<std::streamsize>(names.size()));
        if (static_cast<size_t>(in.gcount()) != names.size()) {
            *why = "cannot be read";
            return false;
        }
        for (uintmax_t i = 0; i < slots; ++i)
            if (std::memchr(names.data() + i * static_cast<uintmax_t>(slotSize), '\0', static_cast<size_t>(slotSize)) ==
                nullptr) {
                *why = "is damaged (" + std::string(t.what) + " name " + std::to_string(i + 1) + " has no end)";
                return false;
            }
        at += slots * static_cast<uintmax_t>(slotSize);
    }
    return true;
}

bool g_libtcdBroken = false;

// The reader below ends by libtcd's exit() or abort() on a damaged file.
// Neither may run the program's exit handlers (they belong to its state)
// nor a crash handler (a debugging or testing tool's, which would report a
// crash of the program); nor may it leave a core file. It dies of the
// signal or leaves with a code instead.
void EndReaderQuietly() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ})
        sigaction(s, &fallback, nullptr);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Exit handlers run last registered first: this one ends the reader
    // before any of the program's.
    std::atexit([] { _exit(4); });
    // A memory checker's report ends the reader the same way.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
}

// The program started again with this option and a path is the reader of
// that file.
constexpr char kReaderOption[] = "--pelvo-read-tide-harmonics";
// The reader's code for a file read to its end: a program that ran on
// instead (not the reader) gives another.
constexpr int kReadToTheEnd = 86;
// A reader that loops in libtcd on a damaged record is stopped by its CPU
// time, which a loaded machine does not use up; the demo and installed
// files take well under a second.
constexpr rlim_t kReaderCpuSeconds = 20;

[[noreturn]] void ReadEveryRecordAndEnd(char* path) {
    EndReaderQuietly();
    const rlimit cpu{kReaderCpuSeconds, kReaderCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, STDERR_FILENO);  // libtcd's complaints
    if (!open_tide_db(path)) _exit(2);
    const DB_HEADER_PUBLIC h = get_tide_db_header();
    if (h.number_of_records > 1000000) _exit(3);
    static TIDE_RECORD record;
    for (NV_INT32 i = 0; i < static_cast<NV_INT32>(h.number_of_records); ++i) read_tide_record(i, &record);
    _exit(kReadToTheEnd);
}

// Before the program's own start-up, so before any thread of it.
__attribute__((constructor(101))) void StartAsReader(int argc, char** argv, char**) {
    if (argc == 3 && argv && argv[1] && argv[2] && std::strcmp(argv[1], kReaderOption) == 0)
        ReadEveryRecordAndEnd(argv[2]);
}

// libtcd stops the whole process (a failed assertion, exit()) on some
// damaged station records, and no read of it can be told to fail instead.
// So the program's executable is started again as the file's reader, which
// reads every record through libtcd; a file it does not read to its end is
// refused. A fresh process and not a fork: a forked child runs the at-fork
// handlers of the libraries loaded (the projection library's closes its
// database) and takes over every lock another thread held at the fork, and
// waited on one of those for good while the chart drew beside it.
bool LibtcdReadsTheWholeFile(const std::string& path, std::string* why) {
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    char self[] = "/proc/self/exe";
    char option[sizeof kReaderOption];
    std::memcpy(option, kReaderOption, sizeof option);
    char* argv[] = {self, option, name.data(), nullptr};
    pid_t reader = -1;
    if (const int e = posix_spawn(&reader, self, nullptr, nullptr, argv, environ); e != 0) {
        *why = std::string("cannot be checked (its reader did not start: ") + std::strerror(e) + ")";
        return false;
    }
    int status = 0;
    while (waitpid(reader, &status, 0) < 0) {
        if (errno != EINTR) {
            *why = std::string("cannot be checked (its reader was lost: ") + std::strerror(errno) + ")";
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kReadToTheEnd) return true;
    *why = "is damaged (its stations cannot be read)";
    return false;
}

bool OpenInLibtcd(const std::string& path) {
    if (!path.empty() && g_openInLibtcd == path) return true;
    if (g_libtcdBroken) return false;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    if (!open_tide_db(name.data())) {
        g_openInLibtcd.clear();
        g_libtcdBroken = true;
        return false;
    }
    g_openInLibtcd = path;
    return true;
}

}  // namespace

UtcSeconds UtcFromDate(int year, int month, int day, double hours) {
    return static_cast<double>(win::DaysFromCivil(year, month, day)) * 86400.0 + hours * 3600.0;
}

void DateFromUtc(UtcSeconds t, int* year, int* month, int* day, double* hours) {
    double days = std::floor(t / 86400.0);
    win::CivilFromDays(static_cast<int64_t>(days), year, month, day);
    *hours = (t - days * 86400.0) / 3600.0;
}

// ---- Prediction ---------------------------------------------------------------

bool StationPredictor::RawAt(UtcSeconds t, double* value, double* slope) const {
    int y, m, d;
    double h;
    DateFromUtc(t, &y, &m, &d, &h);
    const ConstituentTables& tb = *tables_;
    if (!tb.Covers(y)) return false;
    double hoursIntoYear = (t - UtcFromDate(y, 1, 1, 0.0)) / 3600.0;
    size_t yi = static_cast<size_t>(y - tb.startYear);
    double sum = datum_, ds = 0.0;
    for (const Term& term : terms_) {
        size_t c = static_cast<size_t>(term.constituent);
        double f = tb.nodeFactor[c * static_cast<size_t>(tb.years) + yi];
        double v = tb.equilibrium[c * static_cast<size_t>(tb.years) + yi];
        double arg = (tb.speed[c] * hoursIntoYear + v - term.phase) * kDegToRad;
        double a = f * term.amplitude;
        sum += a * std::cos(arg);
        ds -= a * tb.speed[c] * kDegToRad * std::sin(arg);  // per hour
    }
    *value = sum;
    if (slope) *slope = ds;
    return true;
}

double StationPredictor::ToOutput(double raw) const {
    if (squared_) raw = raw < 0 ? -std::sqrt(-raw) : std::sqrt(raw);
    return raw * unitScale_;
}

bool StationPredictor::ValueAt(UtcSeconds t, double* value) const {
    if (!value) return false;
    double raw = 0.0;
    if (!RawAt(t - timeShift_, &raw, nullptr)) return false;
    double out = ToOutput(raw);
    if (subordinate_) {
        // Place the reference value between its low and high to blend the
        // low-water and high-water corrections.
        double w = amplitudeSum_ > 0 ? std::clamp((raw - datum_) / amplitudeSum_, -1.0, 1.0) * 0.5 + 0.5 : 0.5;
        if (summary_.kind == StationKind::Stream) w = raw >= 0 ? 1.0 : 0.0;  // flood / ebb corrections
        out = out * (lowMultiply_ + (highMultiply_ - lowMultiply_) * w) + lowAdd_ + (highAdd_ - lowAdd_) * w;
    }
    *value = out;
    return true;
}

bool StationPredictor::Extremes(UtcSeconds from, UtcSeconds to, std::vector<HighLow>* out) const {
    if (!out) return false;
    out->clear();
    if (!(to > from)) return true;
    constexpr double kStep = 600.0;  // no constituent pair turns twice within ten minutes
    double prevSlope = 0.0, v = 0.0;
    UtcSeconds prevT = from - timeShift_;
    if (!RawAt(prevT, &v, &prevSlope)) return false;
    for (UtcSeconds t = prevT + kStep; t < to - timeShift_ + kStep; t += kStep) {
        double slope = 0.0;
        if (!RawAt(t, &v, &slope)) return false;
        if ((prevSlope > 0) != (slope > 0) && prevSlope != 0.0) {
            // Bisection on the slope down to a second.
            double a = prevT, b = t, sa = prevSlope;
            while (b - a > 1.0) {
                double mid = 0.5 * (a + b), sm = 0.0;
                if (!RawAt(mid, &v, &sm)) return false;
                if ((sm > 0) == (sa > 0)) {
                    a = mid;
                    sa = sm;
                } else {
                    b = mid;
                }
            }
            UtcSeconds at = 0.5 * (a + b) + timeShift_;
            if (at >= from && at < to) {
                HighLow e;
                e.time = at;
                e.high = prevSlope > 0;
                if (!ValueAt(at, &e.value)) return false;
                out->push_back(e);
            }
        }
        prevT = t;
        prevSlope = slope;
    }
    return true;
}

// ---- File -----------------------------------------------------------------------

std::shared_ptr<HarmonicsFile> HarmonicsFile::Open(const std::string& path, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        *error = "no tide harmonics file at \"" + path + "\"";
        return nullptr;
    }
    std::string why;
    if (!PlausibleTcdFile(path, &why)) {
        *error = "tide harmonics file \"" + path + "\" " + why;
        return nullptr;
    }
    std::shared_ptr<HarmonicsFile> file(new HarmonicsFile());
    file->path_ = path;
    std::lock_guard<std::mutex> lock(LibtcdLock());
    if (g_openInLibtcd != path && !LibtcdReadsTheWholeFile(path, &why)) {
        *error = "tide harmonics file \"" + path + "\" " + why;
        return nullptr;
    }
    if (!OpenInLibtcd(path)) {
        *error = "tide harmonics file \"" + path + "\" cannot be read";
        return nullptr;
    }
    DB_HEADER_PUBLIC h = get_tide_db_header();
    // Bounds against a damaged header: the tables are copied in full.
    if (h.constituents == 0 || h.constituents > MAX_CONSTITUENTS || h.number_of_years == 0 ||
        h.number_of_years > 1000 || h.number_of_records > 1000000) {
        *error = "tide harmonics file \"" + path + "\" has an invalid header";
        return nullptr;
    }
    auto tables = std::make_shared<ConstituentTables>();
    tables->startYear = h.start_year;
    tables->years = static_cast<int32_t>(h.number_of_years);
    size_t nc = h.constituents, ny = h.number_of_years;
    tables->speed.resize(nc);
    tables->equilibrium.resize(nc * ny);
    tables->nodeFactor.resize(nc * ny);
    for (size_t c = 0; c < nc; ++c) {
        tables->speed[c] = get_speed(static_cast<NV_INT32>(c));
        const NV_FLOAT32* eq = get_equilibriums(static_cast<NV_INT32>(c));
        const NV_FLOAT32* nf = get_node_factors(static_cast<NV_INT32>(c));
        if (!eq || !nf) {
            *error = "tide harmonics file \"" + path + "\" has incomplete constituent tables";
            return nullptr;
        }
        std::copy(eq, eq + ny, tables->equilibrium.begin() + static_cast<long>(c * ny));
        std::copy(nf, nf + ny, tables->nodeFactor.begin() + static_cast<long>(c * ny));
    }
    file->tables_ = tables;

    // The kind of a station is in its units; streams are in knots.
    auto rec = std::make_unique<TIDE_RECORD>();
    file->stations_.reserve(h.number_of_records);
    for (uint32_t i = 0; i < h.number_of_records; ++i) {
        if (read_tide_record(static_cast<NV_INT32>(i), rec.get()) < 0) continue;
        StationSummary s;
        s.record = static_cast<int32_t>(i);
        s.name.assign(rec->header.name, strnlen(rec->header.name, ONELINER_LENGTH));
        s.latitude = rec->header.latitude;
        s.longitude = rec->header.longitude;
        s.reference = rec->header.record_type == REFERENCE_STATION;
        std::string units = Lower(get_level_units(rec->level_units));
        s.kind = units.rfind("knots", 0) == 0 ? StationKind::Stream : StationKind::Height;
        if (const char* country = get_country(rec->country); country && std::strcmp(country, "Unknown") != 0)
            s.country = country;
        s.notes.assign(rec->notes, strnlen(rec->notes, MONOLOGUE_LENGTH));
        file->stations_.push_back(std::move(s));
    }
    return file;
}

int32_t HarmonicsFile::FindByName(const std::string& name, StationKind kind) const {
    std::string want = Lower(name);
    while (!want.empty() && std::isspace(static_cast<unsigned char>(want.back()))) want.pop_back();
    if (want.empty()) return -1;
    int32_t prefix = -1;
    for (const StationSummary& s : stations_) {
        if (s.kind != kind) continue;
        std::string have = Lower(s.name);
        if (have == want) return s.record;
        if (prefix < 0 && have.size() > want.size() && have.compare(0, want.size(), want) == 0 &&
            have[want.size()] == ',')
            prefix = s.record;
    }
    return prefix;
}

int32_t HarmonicsFile::FindNearest(double latitude, double longitude, StationKind kind, double maxNm) const {
    int32_t best = -1;
    double bestNm = maxNm;
    for (const StationSummary& s : stations_) {
        if (s.kind != kind) continue;
        double nm = DistanceNm(latitude, longitude, s.latitude, s.longitude);
        if (nm <= bestNm) {
            bestNm = nm;
            best = s.record;
        }
    }
    return best;
}

bool HarmonicsFile::ReadStation(int32_t record, StationPredictor* p, std::string* error) const {
    auto rec = std::make_unique<TIDE_RECORD>();
    if (record < 0 || read_tide_record(record, rec.get()) != record) {
        *error = "tide station record " + std::to_string(record) + " cannot be read";
        return false;
    }
    const ConstituentTables& tb = *tables_;
    std::string units = Lower(get_level_units(rec->level_units));
    p->squared_ = units == "knots^2";
    p->unitScale_ = units == "feet" ? kFeetToMetres : 1.0;
    if (rec->header.record_type == REFERENCE_STATION) {
        // Phases given for a local time meridian are moved to UTC.
        double meridian = HoursOf(rec->zone_offset);
        p->datum_ = rec->datum_offset;
        p->terms_.clear();
        p->amplitudeSum_ = 0.0;
        for (size_t c = 0; c < tb.speed.size() && c < MAX_CONSTITUENTS; ++c) {
            double a = rec->amplitude[c];
            if (!(a > 0.0)) continue;
            p->terms_.push_back({static_cast<int32_t>(c), a, rec->epoch[c] - tb.speed[c] * meridian});
            p->amplitudeSum_ += a;
        }
        if (p->terms_.empty()) {
            *error = std::string("tide station \"") + rec->header.name + "\" has no constituents";
            return false;
        }
    }
    if (rec->min_direction != kNoDirection && rec->min_direction >= 0 && rec->min_direction < 360)
        p->ebbDir_ = rec->min_direction;
    if (rec->max_direction != kNoDirection && rec->max_direction >= 0 && rec->max_direction < 360)
        p->floodDir_ = rec->max_direction;
    return true;
}

std::shared_ptr<const StationPredictor> HarmonicsFile::Load(int32_t record, std::string* error) const {
    std::string dummy;
    if (!error) error = &dummy;
    if (record < 0 || static_cast<size_t>(record) >= stations_.size() || stations_[record].record != record) {
        auto it = std::find_if(stations_.begin(), stations_.end(),
                               [record](const StationSummary& s) { return s.record == record; });
        if (it == stations_.end()) {
            *error = "no tide station record " + std::to_string(record);
            return nullptr;
        }
    }
    auto p = std::make_shared<StationPredictor>();
    p->tables_ = tables_;
    std::lock_guard<std::mutex> lock(LibtcdLock());
    if (!OpenInLibtcd(path_)) {
        *error = "tide harmonics file \"" + path_ + "\" cannot be read";
        return nullptr;
    }
    if (!ReadStation(record, p.get(), error)) return nullptr;
    auto rec = std::make_unique<TIDE_RECORD>();
    read_tide_record(record, rec.get());
    p->summary_.record = record;
    p->summary_.name.assign(rec->header.name, strnlen(rec->header.name, ONELINER_LENGTH));
    p->summary_.latitude = rec->header.latitude;
    p->summary_.longitude = rec->header.longitude;
    p->summary_.reference = rec->header.record_type == REFERENCE_STATION;
    std::string units = Lower(get_level_units(rec->level_units));
    p->summary_.kind = units.rfind("knots", 0) == 0 ? StationKind::Stream : StationKind::Height;

    if (rec->header.record_type == SUBORDINATE_STATION) {
        // The curve of the reference station, shifted and scaled.
        int32_t ref = rec->header.reference_station;
        StationPredictor base;
        if (ref == record || !ReadStation(ref, &base, error)) {
            if (ref == record) *error = "tide station " + p->summary_.name + " refers to itself";
            return nullptr;
        }
        p->terms_ = std::move(base.terms_);
        p->datum_ = base.datum_;
        p->amplitudeSum_ = base.amplitudeSum_;
        p->squared_ = base.squared_;
        p->unitScale_ = base.unitScale_;
        double outScale = units == "feet" ? kFeetToMetres : 1.0;
        p->subordinate_ = true;
        p->timeShift_ = (HoursOf(rec->min_time_add) + HoursOf(rec->max_time_add)) * 0.5 * 3600.0;
        p->lowMultiply_ = rec->min_level_multiply > 0 ? rec->min_level_multiply : 1.0;
        p->highMultiply_ = rec->max_level_multiply > 0 ? rec->max_level_multiply : 1.0;
        p->lowAdd_ = rec->min_level_add * outScale;
        p->highAdd_ = rec->max_level_add * outScale;
        if (base.ebbDir_ >= 0 && p->ebbDir_ < 0) p->ebbDir_ = base.ebbDir_;
        if (base.floodDir_ >= 0 && p->floodDir_ < 0) p->floodDir_ = base.floodDir_;
    }
    return p;
}

// ---- Where the file is --------------------------------------------------------------

std::string DefaultHarmonicsPath() {
    if (const char* env = std::getenv("PELVO_TIDE_FILE"); env && *env) return env;
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it("/usr/share/xtide", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("harmonics-", 0) == 0 && it->path().extension() == ".tcd") found.push_back(it->path().string());
    }
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());  // names carry the release date
    return found.back();
}

std::shared_ptr<HarmonicsFile> SharedHarmonicsFile(std::string* error) {
    static std::mutex mu;
    static std::shared_ptr<HarmonicsFile> file;
    static std::string openedPath;
    std::lock_guard<std::mutex> lock(mu);
    std::string path = DefaultHarmonicsPath();
    if (file && openedPath == path) return file;
    if (path.empty()) {
        if (error) *error = "no tide harmonics file installed (xtide-data) and PELVO_TIDE_FILE not set";
        return nullptr;
    }
    file = HarmonicsFile::Open(path, error);
    openedPath = file ? path : std::string();
    return file;
}

}  // namespace tide
