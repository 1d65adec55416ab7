#include "platform/weatherservice/grib_reader.h"

#include <eccodes.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/weatherservice/grib_valid_time.h"
#include "platform/weatherservice/weather_classes.h"

namespace weatherservice {

namespace fs = std::filesystem;

namespace {

struct Mapping {
    const char* shortName;
    int32_t paramClass;
    Component component;
};

// ecCodes' short names (GRIB 1 and 2, ECMWF and NCEP tables) of what the
// display shows.
constexpr Mapping kMappings[] = {
    {"msl", kClassPressure, Component::Scalar},      {"prmsl", kClassPressure, Component::Scalar},
    {"2t", kClassTemperature, Component::Scalar},    {"t2m", kClassTemperature, Component::Scalar},
    {"10u", kClassWind, Component::U},               {"10v", kClassWind, Component::V},
    {"u10", kClassWind, Component::U},               {"v10", kClassWind, Component::V},
    {"ucurr", kClassCurrent, Component::U},          {"vcurr", kClassCurrent, Component::V},
    {"uogrd", kClassCurrent, Component::U},          {"vogrd", kClassCurrent, Component::V},
    {"tp", kClassRainSnow, Component::Scalar},       {"ci", kClassIce, Component::Scalar},
    {"icec", kClassIce, Component::Scalar},          {"shts", kClassSwell, Component::Height},
    {"mdts", kClassSwell, Component::Direction},     {"swdir", kClassSwell, Component::Direction},
    {"mpts", kClassSwell, Component::Period},        {"swper", kClassSwell, Component::Period},
    {"shww", kClassWindWaves, Component::Height},    {"mdww", kClassWindWaves, Component::Direction},
    {"mpww", kClassWindWaves, Component::Period},    {"swh", kClassTotalWaves, Component::Height},
    {"htsgw", kClassTotalWaves, Component::Height},  {"mwd", kClassTotalWaves, Component::Direction},
    {"dirpw", kClassTotalWaves, Component::Direction}, {"mwp", kClassTotalWaves, Component::Period},
    {"perpw", kClassTotalWaves, Component::Period},  {"2d", kClassDewPoint, Component::Scalar},
    {"d2m", kClassDewPoint, Component::Scalar},      {"tcc", kClassCloudCover, Component::Scalar},
    {"sst", kClassSeaTemperature, Component::Scalar}, {"zos", kClassWaterLevel, Component::Scalar},
};

const Mapping* Find(const std::string& shortName) {
    for (const Mapping& m : kMappings)
        if (shortName == m.shortName) return &m;
    return nullptr;
}

std::string GetString(codes_handle* h, const char* key) {
    char buffer[128] = {};
    size_t length = sizeof buffer;
    if (codes_get_string(h, key, buffer, &length) != 0) return {};
    return buffer;
}

long GetLong(codes_handle* h, const char* key, long def) {
    long v = 0;
    return codes_get_long(h, key, &v) == 0 ? v : def;
}

double GetDouble(codes_handle* h, const char* key, double def) {
    double v = 0;
    return codes_get_double(h, key, &v) == 0 ? v : def;
}

// The scale from the file's unit to the base unit of the class.
double BaseScale(const Mapping& m, const std::string& units) {
    if (m.paramClass == kClassRainSnow && units == "m") return 1000.0;
    if ((m.paramClass == kClassIce || m.paramClass == kClassCloudCover) &&
        (units == "(0 - 1)" || units == "Proportion" || units == "proportion" || units == "Fraction"))
        return 100.0;
    return 1.0;
}

// The most grid points one field, and one forecast, may hold. A field of one
// value packed in no bits states any number of points in a few bytes; the
// bounds keep such a file from filling the memory. A global grid at 1/16
// degree fits the first, eight of them the second.
constexpr long kMostFieldPoints = 1L << 24;
constexpr size_t kMostForecastPoints = size_t{8} << 24;

enum class FieldRead { Read, NotShown, OffTheEarth, Unreadable, TooLarge };

// One message into a field in north-to-south, west-to-east order. NotShown
// for grids the display cannot place; OffTheEarth for corners beyond the
// earth's latitudes or a turn of longitude either way; Unreadable for values
// that cannot be unpacked; TooLarge when the field would take more than the
// points left to the forecast.
FieldRead ReadField(codes_handle* h, size_t pointsLeft, GridField* g) {
    if (GetString(h, "gridType") != "regular_ll") return FieldRead::NotShown;
    const long ni = GetLong(h, "Ni", 0), nj = GetLong(h, "Nj", 0);
    // Each side bounded first: a damaged count would overflow the product.
    if (ni <= 0 || nj <= 0) return FieldRead::NotShown;
    if (ni > kMostFieldPoints || nj > kMostFieldPoints || ni * nj > kMostFieldPoints ||
        static_cast<size_t>(ni * nj) > pointsLeft)
        return FieldRead::TooLarge;
    const double lat1 = GetDouble(h, "latitudeOfFirstGridPointInDegrees", NAN);
    const double lon1 = GetDouble(h, "longitudeOfFirstGridPointInDegrees", NAN);
    const double lat2 = GetDouble(h, "latitudeOfLastGridPointInDegrees", NAN);
    const double lon2 = GetDouble(h, "longitudeOfLastGridPointInDegrees", NAN);
    if (!std::isfinite(lat1) || !std::isfinite(lon1) || !std::isfinite(lat2) || !std::isfinite(lon2))
        return FieldRead::NotShown;
    // Longitudes come as -180 to 180 or 0 to 360; a damaged corner of 10^12
    // degrees would take the span below as many turns to bring round.
    if (std::fabs(lat1) > 90.0 || std::fabs(lat2) > 90.0 || std::fabs(lon1) > 360.0 || std::fabs(lon2) > 360.0)
        return FieldRead::OffTheEarth;
    const bool iNegative = GetLong(h, "iScansNegatively", 0) != 0;
    const bool jPositive = GetLong(h, "jScansPositively", 0) != 0;
    if (GetLong(h, "jPointsAreConsecutive", 0) != 0) return FieldRead::NotShown;
    // Increments from the corners: the stated ones are rounded in GRIB 1.
    double spanLon = iNegative ? lon1 - lon2 : lon2 - lon1;
    if (spanLon < 0) spanLon += spanLon < -360.0 ? 720.0 : 360.0;
    const double spanLat = std::fabs(lat1 - lat2);
    g->ni = static_cast<int>(ni);
    g->nj = static_cast<int>(nj);
    g->di = ni > 1 ? spanLon / (ni - 1) : GetDouble(h, "iDirectionIncrementInDegrees", 1.0);
    g->dj = nj > 1 ? spanLat / (nj - 1) : GetDouble(h, "jDirectionIncrementInDegrees", 1.0);
    if (!(g->di > 0) || !(g->dj > 0)) return FieldRead::NotShown;
    g->north = std::max(lat1, lat2);
    double west = iNegative ? lon2 : lon1;
    west = std::fmod(west, 360.0);
    if (west >= 180.0) west -= 360.0;
    if (west < -180.0) west += 360.0;
    g->west = west;
    g->wrapsAround = std::fabs(g->di * ni - 360.0) < g->di * 0.01;

    size_t count = 0;
    if (codes_get_size(h, "values", &count) != 0 || count != static_cast<size_t>(ni * nj)) return FieldRead::Unreadable;
    std::vector<double> raw(count);
    if (codes_get_double_array(h, "values", raw.data(), &count) != 0) return FieldRead::Unreadable;
    const double missing = GetDouble(h, "missingValue", 9999.0);
    const bool bitmap = GetLong(h, "bitmapPresent", 0) != 0;
    g->values.assign(count, NAN);
    for (long j = 0; j < nj; ++j) {
        const long row = jPositive ? nj - 1 - j : j;
        for (long i = 0; i < ni; ++i) {
            const long column = iNegative ? ni - 1 - i : i;
            const double v = raw[static_cast<size_t>(j * ni + i)];
            if (bitmap && v == missing) continue;
            g->values[static_cast<size_t>(row * ni + column)] = static_cast<float>(v);
        }
    }
    return FieldRead::Read;
}

using Collected = std::map<int32_t, ForecastParameter>;

// The messages a read passed over, by why, for the mariner to be told that
// what is shown is not all the file holds.
struct PassedOver {
    int messages = 0;  // in the files read
    int unknown = 0;   // of parameters the display does not show
    int noTime = 0;    // of a known parameter without a valid time read
    int grid = 0;      // on a grid the display cannot place
    int corners = 0;   // with grid corners off the earth
    int values = 0;    // whose values cannot be unpacked
    int unpaired = 0;  // a wind or current component without its other one

    int Count() const { return unknown + noTime + grid + corners + values + unpaired; }
    std::string Text(const std::string& name) const {
        std::string reasons;
        const auto add = [&reasons](int n, const char* what) {
            if (n == 0) return;
            if (!reasons.empty()) reasons += ", ";
            reasons += std::to_string(n) + " " + what;
        };
        add(unknown, "of parameters the display does not show");
        add(noTime, "without a valid time");
        add(grid, "on a grid the display cannot place");
        add(corners, "with grid corners off the earth");
        add(values, "whose values cannot be read");
        add(unpaired, "wind or current components without their other component");
        return "Part of " + name + " was not read: " + std::to_string(Count()) + " of " + std::to_string(messages) +
               " messages (" + reasons + ").";
    }
};

uint64_t BigEndian(std::string_view bytes, size_t at, int count) {
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// The sections between a message's header and its "7777": each states its
// own length, and together they must fit the message exactly (edition 2) or
// within it (edition 1, whose data section may be padded).
bool CheckSections(std::string_view m, int edition, std::string* why) {
    const size_t end = m.size() - 4;
    if (edition == 2) {
        size_t at = 16;
        while (at < end) {
            if (end - at < 5) {
                *why = "a section at byte " + std::to_string(at) + " is cut short";
                return false;
            }
            const uint64_t length = BigEndian(m, at, 4);
            const int number = static_cast<unsigned char>(m[at + 4]);
            if (number < 1 || number > 7) {
                *why = "byte " + std::to_string(at + 4) + " names no section (" + std::to_string(number) + ")";
                return false;
            }
            if (length < 5 || length > end - at) {
                *why = "section " + std::to_string(number) + " gives a length of " + std::to_string(length) +
                       ", which does not fit the message";
                return false;
            }
            at += static_cast<size_t>(length);
        }
        return true;
    }
    // Edition 1: the product section, then a grid and a bitmap section when
    // its flags say so, then the data section.
    size_t at = 8;
    if (end - at < 8) {
        *why = "the product section is cut short";
        return false;
    }
    const int flags = static_cast<unsigned char>(m[at + 7]);
    const bool present[] = {true, (flags & 0x80) != 0, (flags & 0x40) != 0, true};
    const char* names[] = {"product", "grid", "bitmap", "data"};
    const size_t least[] = {28, 6, 6, 11};
    for (int s = 0; s < 4; ++s) {
        if (!present[s]) continue;
        const uint64_t length = end - at >= 3 ? BigEndian(m, at, 3) : 0;
        if (length < least[s] || length > end - at) {
            *why = std::string("the ") + names[s] + " section does not fit the message";
            return false;
        }
        at += static_cast<size_t>(length);
    }
    return true;
}

std::string FileName(const fs::path& path) { return path.filename().string(); }

HRESULT ReadFile(const fs::path& path, Collected* collected, size_t* pointsLeft, PassedOver* passed,
                 std::string* why) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return kLoadFileNotFound;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kLoadCannotAccess;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return kLoadCannotAccess;
    std::vector<GribMessage> messages;
    std::string reason;
    if (!FindGribMessages(bytes, &messages, &reason)) {
        *why = FileName(path) + ": " + reason + ".";
        return kLoadWrongFormat;
    }
    if (messages.empty()) {
        *why = FileName(path) + ": no GRIB message in the file.";
        return kLoadWrongFormat;
    }
    for (size_t n = 0; n < messages.size(); ++n) {
        // The handle reads the checked message where it lies in `bytes`.
        codes_handle* h = codes_handle_new_from_message(nullptr, bytes.data() + messages[n].offset, messages[n].length);
        if (!h) {
            *why = FileName(path) + ": message " + std::to_string(n + 1) + " at byte " +
                   std::to_string(messages[n].offset) + " cannot be decoded.";
            return kLoadWrongFormat;
        }
        const Mapping* m = Find(GetString(h, "shortName"));
        GridField field;
        double time = 0;
        const bool timed = m && GribValidTime(h, &time);
        const FieldRead read = timed ? ReadField(h, *pointsLeft, &field) : FieldRead::NotShown;
        ++passed->messages;
        if (!m)
            ++passed->unknown;
        else if (!timed)
            ++passed->noTime;
        else if (read == FieldRead::NotShown)
            ++passed->grid;
        else if (read == FieldRead::OffTheEarth)
            ++passed->corners;
        else if (read == FieldRead::Unreadable)
            ++passed->values;
        if (read == FieldRead::TooLarge) {
            codes_handle_delete(h);
            *why = FileName(path) + ": message " + std::to_string(n + 1) + " at byte " +
                   std::to_string(messages[n].offset) + " holds more grid points than the display reads.";
            return kLoadWrongFormat;
        }
        if (read == FieldRead::Read) {
            *pointsLeft -= field.values.size();
            const double scale = BaseScale(*m, GetString(h, "units"));
            if (scale != 1.0)
                for (float& v : field.values) v = static_cast<float>(v * scale);
            ForecastParameter& p = (*collected)[m->paramClass];
            p.paramClass = m->paramClass;
            p.components[m->component][time] = std::move(field);
        }
        codes_handle_delete(h);
    }
    return S_OK;
}

bool IsGribName(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".grb" || ext == ".grib" || ext == ".grb2" || ext == ".grib2";
}

}  // namespace

bool FindGribMessages(std::string_view bytes, std::vector<GribMessage>* out, std::string* why) {
    out->clear();
    size_t at = 0;
    while ((at = bytes.find("GRIB", at)) != std::string_view::npos) {
        const std::string where = "message " + std::to_string(out->size() + 1) + " at byte " + std::to_string(at);
        const size_t left = bytes.size() - at;
        if (left < 8) {
            *why = where + " is cut off in its header";
            return false;
        }
        GribMessage m;
        m.offset = at;
        m.edition = static_cast<unsigned char>(bytes[at + 7]);
        uint64_t length = 0;
        size_t header = 0;
        if (m.edition == 1) {
            header = 8;
            length = BigEndian(bytes, at + 4, 3);
            // Messages over 8 MB flag a length of another scale there.
            if (length & 0x800000) {
                *why = where + " is a GRIB 1 message over 8 MB, which is not read";
                return false;
            }
        } else if (m.edition == 2) {
            header = 16;
            if (left < header) {
                *why = where + " is cut off in its header";
                return false;
            }
            length = BigEndian(bytes, at + 8, 8);
        } else {
            *why = where + " is of GRIB edition " + std::to_string(m.edition) + ", not 1 or 2";
            return false;
        }
        if (length < header + 4) {
            *why = where + " gives a length of " + std::to_string(length) + ", too short for its " +
                   std::to_string(header) + "-byte header and \"7777\"";
            return false;
        }
        if (length > left) {
            *why = where + " gives a length of " + std::to_string(length) + ", past the end of the file";
            return false;
        }
        m.length = static_cast<size_t>(length);
        const std::string_view message = bytes.substr(at, m.length);
        if (message.substr(m.length - 4) != "7777") {
            *why = where + " does not end in \"7777\"";
            return false;
        }
        std::string section;
        if (!CheckSections(message, m.edition, &section)) {
            *why = where + ": " + section;
            return false;
        }
        out->push_back(m);
        at += m.length;
    }
    return true;
}

HRESULT ReadGribForecast(const std::string& path, std::shared_ptr<const ForecastData>* out, std::string* why) {
    if (!out) return E_INVALIDARG;
    out->reset();
    std::string reason;
    if (!why) why = &reason;
    why->clear();
    if (path.empty()) return kLoadFileNotFound;
    Collected collected;
    PassedOver passed;
    size_t pointsLeft = kMostForecastPoints;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::vector<fs::path> files;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (IsGribName(it->path())) files.push_back(it->path());
        if (ec) return kLoadCannotAccess;
        if (files.empty()) return kLoadFileNotFound;
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            const HRESULT hr = ReadFile(f, &collected, &pointsLeft, &passed, why);
            if (hr != S_OK) return hr;
        }
    } else {
        const HRESULT hr = ReadFile(path, &collected, &pointsLeft, &passed, why);
        if (hr != S_OK) return hr;
    }
    auto data = std::make_shared<ForecastData>();
    for (auto& [cls, p] : collected) {
        // A wind or current needs both components.
        if ((cls == kClassWind || cls == kClassCurrent) &&
            (!p.components.count(Component::U) || !p.components.count(Component::V))) {
            for (const auto& [component, series] : p.components) passed.unpaired += static_cast<int>(series.size());
            continue;
        }
        p.firstTime = 1e300;
        p.lastTime = -1e300;
        for (const auto& [component, series] : p.components) {
            p.firstTime = std::min(p.firstTime, series.begin()->first);
            p.lastTime = std::max(p.lastTime, series.rbegin()->first);
        }
        data->parameters.push_back(std::move(p));
    }
    if (data->parameters.empty()) {
        *why = FileName(path) + ": no forecast the weather display shows.";
        return kLoadWrongFormat;
    }
    *out = std::move(data);
    if (passed.Count() == 0) return S_OK;
    *why = passed.Text(FileName(path));
    return S_FALSE;
}

}  // namespace weatherservice
