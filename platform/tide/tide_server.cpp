#include "platform/tide/tide_server.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/tide/harmonics.h"
#include "platform/win/civil_date.h"
#include "platform/win/ole_date.h"
#include "tides/totaltidexml/totaltide_xml.h"

namespace tide {

namespace {

using namespace TotalTideXML;

constexpr double kOleEpochUnixDays = 25569.0;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kSynodicMonth = 29.530588853;
constexpr double kNewMoonEpochOle = 36531.7597;  // 6 January 2000, 18:14 UTC
// A request asking for more samples than this per station is refused.
constexpr double kMaxSamples = 200000.0;

UtcSeconds FromOle(double ole) { return (ole - kOleEpochUnixDays) * 86400.0; }
double ToOle(UtcSeconds t) { return t / 86400.0 + kOleEpochUnixDays; }

char* Dup(const std::string& s) { return xmlbind::xmlBStrDup(s.c_str()); }

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// "YYYY-MM-DDThh:mm:ss" of a moment, to the nearest second.
std::string TimeText(UtcSeconds t) {
    long long s = std::llround(t);
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    int y, m, d;
    win::CivilFromDays(days, &y, &m, &d);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02lld:%02lld:%02lld", y, m, d, rest / 3600, rest / 60 % 60,
                  rest % 60);
    return text;
}

std::string FoldCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool KindWanted(int32_t filter, StationKind kind) {
    if (filter == kAllStations) return true;
    return (filter == kStreamStations) == (kind == StationKind::Stream);
}

std::string Printed(const xmlbind::xmlBBase* root) {
    xmlbind::xmlBStringBuffer buffer;
    root->Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

std::string StationList(const std::vector<int32_t>& records) {
    TotalTideXMLFactory* f = TotalTideXMLAcceptor.GetFactory();
    std::unique_ptr<TideStationsType> root(f->NewTideStationsType(&TotalTideXMLAcceptor));
    for (int32_t r : records) {
        StationNumber* n = f->NewStationNumber(&TotalTideXMLAcceptor);
        n->SetValue(Dup(std::to_string(r)));
        root->AddStationNumber(n);
    }
    return Printed(root.get());
}

class HarmonicsTideServer final : public TotalTideServer {
public:
    explicit HarmonicsTideServer(std::shared_ptr<HarmonicsFile> file) : file_(std::move(file)) {}

    int32_t SearchStations(const std::string& text, int32_t kind, int32_t, std::string* out) override {
        if (!out || kind < 0 || kind > 2) return kInvalidArg;
        std::string want = FoldCase(text);
        std::vector<int32_t> exact, prefix, inside;
        if (!want.empty()) {
            for (const StationSummary& s : file_->stations()) {
                if (!KindWanted(kind, s.kind)) continue;
                std::string name = FoldCase(s.name);
                size_t at = name.find(want);
                if (at == std::string::npos) continue;
                (name == want ? exact : at == 0 ? prefix : inside).push_back(s.record);
            }
        }
        exact.insert(exact.end(), prefix.begin(), prefix.end());
        exact.insert(exact.end(), inside.begin(), inside.end());
        *out = StationList(exact);
        return kOk;
    }

    int32_t StationsInArea(double north, double south, double east, double west, int32_t kind, int32_t,
                           std::string* out) override {
        if (!out || kind < 0 || kind > 2 || !(north >= south)) return kInvalidArg;
        std::vector<int32_t> found;
        for (const StationSummary& s : file_->stations()) {
            if (!KindWanted(kind, s.kind) || s.latitude < south || s.latitude > north) continue;
            bool inLon =
                west <= east ? s.longitude >= west && s.longitude <= east : s.longitude >= west || s.longitude <= east;
            if (inLon) found.push_back(s.record);
        }
        *out = StationList(found);
        return kOk;
    }

    int32_t StationDetails(const std::string& request, std::string* out) override {
        if (!out) return kInvalidArg;
        std::vector<int32_t> records;
        if (!ReadRequest(request, &records)) return kInvalidArg;
        const double at = detailsTime_ != 0.0 ? detailsTime_ : win::NowUtcDateTime();
        const std::string spring = Fixed(DaysToNextSyzygy(at), 1);
        TotalTideXMLFactory* f = TotalTideXMLAcceptor.GetFactory();
        std::unique_ptr<TideDetailsType> root(f->NewTideDetailsType(&TotalTideXMLAcceptor));
        for (int32_t r : records) {
            const StationSummary& s = file_->stations()[static_cast<size_t>(r)];
            TideStationType* st = f->NewTideStationType(&TotalTideXMLAcceptor);
            st->SetStationNumber(Dup(std::to_string(r)));
            st->SetName(Dup(s.name));
            st->SetPosition(Dup(Fixed(s.latitude, 5) + "," + Fixed(s.longitude, 5)));
            bool stream = s.kind == StationKind::Stream;
            st->SetType(Dup(stream ? (s.reference ? "Stream (harmonic)" : "Stream (non-harmonic)")
                                   : (s.reference ? "Standard port" : "Secondary port (non-harmonic)")));
            st->SetCountry(Dup(s.country));
            // The nautical zone of the station's meridian: local = UTC - zone.
            double zone = -std::round(s.longitude / 15.0);
            st->SetTimeZone(Dup(Fixed(zone == 0.0 ? 0.0 : zone, 1)));
            if (!s.notes.empty()) st->SetNote(Dup(s.notes));
            if (stream) {
                TideStreamDataType* d = f->NewTideStreamDataType(&TotalTideXMLAcceptor);
                d->SetDaysToSpringTide(Dup(spring));
                st->SetStream(d);
            } else {
                // The file gives no levels; only what it can say is written.
                TidePortDataType* d = f->NewTidePortDataType(&TotalTideXMLAcceptor);
                d->SetHeightAvailable(Dup("true"));
                d->SetDaysToSpringTide(Dup(spring));
                st->SetPort(d);
            }
            st->SetMinimumDisplayScale(Dup(std::to_string(DisplayScaleOf(s))));
            root->AddStation(st);
        }
        *out = Printed(root.get());
        return kOk;
    }

    int32_t Predictions(const std::string& request, double start, double end, int32_t interval,
                        std::string* out) override {
        if (!out || interval <= 0 || !(end >= start) || !std::isfinite(start) || !std::isfinite(end))
            return kInvalidArg;
        if ((end - start) * 1440.0 / interval > kMaxSamples) return kInvalidArg;
        std::vector<int32_t> records;
        if (!ReadRequest(request, &records)) return kInvalidArg;
        const UtcSeconds from = FromOle(start), to = FromOle(end);
        const double step = interval * 60.0;
        TotalTideXMLFactory* f = TotalTideXMLAcceptor.GetFactory();
        std::unique_ptr<TidePredictionsType> root(f->NewTidePredictionsType(&TotalTideXMLAcceptor));
        for (int32_t r : records) {
            const StationPredictor* p = Predictor(r);
            if (!p) return kFail;
            TidePredictionType* st = f->NewTidePredictionType(&TotalTideXMLAcceptor);
            root->AddStation(st);
            st->SetStationNumber(Dup(std::to_string(r)));
            bool ok = p->summary().kind == StationKind::Stream ? AddStream(*p, from, to, step, st)
                                                               : AddTide(*p, from, to, step, st);
            if (!ok) return kFail;  // outside the years the file covers
        }
        *out = Printed(root.get());
        return kOk;
    }

    int32_t AppText(int index, std::string* out) override {
        if (!out) return kInvalidArg;
        switch (index) {
            case 0: *out = "Tide harmonics server"; return kOk;
            case 1: *out = file_->path(); return kOk;
            case 2: *out = std::to_string(file_->stations().size()) + " stations"; return kOk;
            case 3: *out = "libtcd"; return kOk;
            default: return kInvalidArg;
        }
    }

    int32_t AppDate(double* out) override {
        if (!out) return kInvalidArg;
        std::error_code ec;
        auto written = std::filesystem::last_write_time(file_->path(), ec);
        if (ec) return kFail;
        auto since = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written).time_since_epoch());
        *out = std::floor(ToOle(static_cast<double>(since.count())));
        return kOk;
    }

    int32_t DaysToFullMoon(int16_t* out) override {
        if (!out) return kInvalidArg;
        *out = static_cast<int16_t>(std::floor(DaysToNextFullMoon(win::NowUtcDateTime())));
        return kOk;
    }

    int32_t SetDetailsTime(double oleDate) override {
        if (!std::isfinite(oleDate)) return kInvalidArg;
        detailsTime_ = oleDate;
        return kOk;
    }

    int32_t Prepare(int32_t) override { return file_->stations().empty() ? kFail : kOk; }

private:
    // Standard ports show on small-scale charts, the rest closer in.
    static int32_t DisplayScaleOf(const StationSummary& s) {
        if (s.kind == StationKind::Stream) return 350000;
        return s.reference ? 3000000 : 1000000;
    }

    // The known stations a TideStations request lists, in its order.
    bool ReadRequest(const std::string& request, std::vector<int32_t>* records) const {
        xmlbind::xmlBStringContext ctx;
        if (!ctx.AppendText(request.c_str())) return false;
        std::unique_ptr<TideStationsType> doc(TotalTideXMLAcceptor.AcceptTideStations(&ctx));
        if (!doc) return false;
        for (int i = 0; i < doc->GetStationNumberCount(); ++i) {
            const StationNumber* n = doc->GetStationNumber(i);
            if (!n || !n->value) continue;
            char* stop = nullptr;
            long r = std::strtol(n->value, &stop, 10);
            if (stop == n->value || *stop || r < 0 || static_cast<size_t>(r) >= file_->stations().size()) continue;
            if (file_->stations()[static_cast<size_t>(r)].record != r) continue;
            records->push_back(static_cast<int32_t>(r));
        }
        return true;
    }

    const StationPredictor* Predictor(int32_t record) {
        auto it = predictors_.find(record);
        if (it == predictors_.end()) {
            std::string error;
            it = predictors_.emplace(record, file_->Load(record, &error)).first;
        }
        return it->second.get();
    }

    static bool AddTide(const StationPredictor& p, UtcSeconds from, UtcSeconds to, double step,
                        TidePredictionType* st) {
        TotalTideXMLFactory* f = TotalTideXMLAcceptor.GetFactory();
        TideHeightsType* heights = f->NewTideHeightsType(&TotalTideXMLAcceptor);
        st->AddHeights(heights);
        for (UtcSeconds t = from; t <= to + 0.5; t += step) {
            double v = 0;
            if (!p.ValueAt(t, &v)) return false;
            TideHeightType* h = f->NewTideHeightType(&TotalTideXMLAcceptor);
            h->SetTime(Dup(TimeText(t)));
            h->SetHeight(Dup(Fixed(v, 3)));
            heights->AddTideHeight(h);
        }
        std::vector<HighLow> found;
        if (!p.Extremes(from, to + 1.0, &found)) return false;
        TideHeightEventsType* events = f->NewTideHeightEventsType(&TotalTideXMLAcceptor);
        st->AddEvents(events);
        for (const HighLow& e : found) {
            TideHeightEventType* ev = f->NewTideHeightEventType(&TotalTideXMLAcceptor);
            ev->Type = e.high ? 1 : 2;
            ev->SetTime(Dup(TimeText(e.time)));
            ev->SetHeight(Dup(Fixed(e.value, 3)));
            ev->SetHeightValidity(Dup("1"));
            ev->SetTimeValidity(Dup("1"));
            events->AddEvent(ev);
        }
        return true;
    }

    // Rates in metres per second toward the direction of the flood (value
    // above 0) or of the ebb; no direction when the file has none.
    static void SetRate(const StationPredictor& p, double knots, char** rate, char** direction) {
        *rate = Dup(Fixed(std::fabs(knots) * kMetresPerSecondPerKnot, 4));
        double dir = knots >= 0 ? p.floodDirection() : p.ebbDirection();
        *direction = dir >= 0 ? Dup(Fixed(dir, 0)) : nullptr;
    }

    static bool AddStream(const StationPredictor& p, UtcSeconds from, UtcSeconds to, double step,
                          TidePredictionType* st) {
        TotalTideXMLFactory* f = TotalTideXMLAcceptor.GetFactory();
        TideStreamRatesType* rates = f->NewTideStreamRatesType(&TotalTideXMLAcceptor);
        st->AddRates(rates);
        for (UtcSeconds t = from; t <= to + 0.5; t += step) {
            double v = 0;
            if (!p.ValueAt(t, &v)) return false;
            TideStreamRateType* r = f->NewTideStreamRateType(&TotalTideXMLAcceptor);
            char *rate = nullptr, *dir = nullptr;
            SetRate(p, v, &rate, &dir);
            r->SetTime(Dup(TimeText(t)));
            r->SetRate(rate);
            r->SetDirection(dir);
            rates->AddRate(r);
        }
        std::vector<HighLow> found;
        if (!p.Extremes(from, to + 1.0, &found)) return false;
        TideStreamMaxEbbFloodsType* maxima = f->NewTideStreamMaxEbbFloodsType(&TotalTideXMLAcceptor);
        st->AddMaxEbbFloods(maxima);
        for (const HighLow& e : found) {
            // Only the strongest flood (a high above 0) and ebb (a low below 0).
            if (e.high != (e.value > 0)) continue;
            TideStreamMaxEbbFloodType* m = f->NewTideStreamMaxEbbFloodType(&TotalTideXMLAcceptor);
            char *rate = nullptr, *dir = nullptr;
            SetRate(p, e.value, &rate, &dir);
            m->SetTime(Dup(TimeText(e.time)));
            m->SetRate(rate);
            m->SetDirection(dir);
            maxima->AddEvent(m);
        }
        TideStreamSlackWaterTimesType* slack = f->NewTideStreamSlackWaterTimesType(&TotalTideXMLAcceptor);
        st->AddSlackWaterTimes(slack);
        // Turns of the stream: sign changes, found every ten minutes and
        // bisected down to a second.
        double prev = 0;
        if (!p.ValueAt(from, &prev)) return false;
        for (UtcSeconds a = from; a < to; a += 600.0) {
            UtcSeconds b = std::min(a + 600.0, to);
            double vb = 0;
            if (!p.ValueAt(b, &vb)) return false;
            if ((prev > 0) != (vb > 0)) {
                UtcSeconds lo = a, hi = b;
                double vlo = prev;
                while (hi - lo > 1.0) {
                    UtcSeconds mid = 0.5 * (lo + hi);
                    double vm = 0;
                    if (!p.ValueAt(mid, &vm)) return false;
                    if ((vm > 0) == (vlo > 0)) {
                        lo = mid;
                        vlo = vm;
                    } else {
                        hi = mid;
                    }
                }
                TideStreamSlackWaterTimeType* e = f->NewTideStreamSlackWaterTimeType(&TotalTideXMLAcceptor);
                e->SetTime(Dup(TimeText(0.5 * (lo + hi))));
                slack->AddEvent(e);
            }
            prev = vb;
        }
        return true;
    }

    std::shared_ptr<HarmonicsFile> file_;
    std::map<int32_t, std::shared_ptr<const StationPredictor>> predictors_;
    double detailsTime_ = 0.0;
};

}  // namespace

double DaysToNextFullMoon(double oleDate) {
    double age = std::fmod(oleDate - kNewMoonEpochOle, kSynodicMonth);
    if (age < 0) age += kSynodicMonth;
    double toFull = kSynodicMonth / 2 - age;
    return toFull < 0 ? toFull + kSynodicMonth : toFull;
}

double DaysToNextSyzygy(double oleDate) {
    double toFull = DaysToNextFullMoon(oleDate);
    return toFull > kSynodicMonth / 2 ? toFull - kSynodicMonth / 2 : toFull;
}

std::unique_ptr<TotalTideServer> CreateTotalTideServer(const std::string& harmonicsPath, std::string* error) {
    auto file = HarmonicsFile::Open(harmonicsPath, error);
    if (!file) return nullptr;
    return std::make_unique<HarmonicsTideServer>(std::move(file));
}

std::unique_ptr<TotalTideServer> CreateTotalTideServer(std::string* error) {
    auto file = SharedHarmonicsFile(error);
    if (!file) return nullptr;
    return std::make_unique<HarmonicsTideServer>(std::move(file));
}

}  // namespace tide
