#include "bridge/bearing_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bridge/sprintf.h"
#include <fstream>

#include "platform/win/ole_date.h"
#include "bridge/position_text.h"

namespace bridge {
namespace {

// FormatLatLon without the blank after the degree sign and the one before the letter.
std::string Compact(int32_t nrm, bool longitude) {
    std::string t = longitude ? LonText(nrm) : LatText(nrm);
    if (t.size() > 4) t.erase(4, 1);
    if (t.size() > 11) t.erase(11, 1);
    return t;
}

void EraseAll(std::string& s, const std::string& what) {
    if (what.empty()) return;
    for (std::size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
}

}  // namespace

bool SaveBearingCsv(const std::filesystem::path& file, const BearingList& list, bool all, int* error) {
    std::string text = std::string(kBearingCsvHeader) + "\r\n";
    for (const TBearings& e : list.entries) {
        if (!all && !e.selected) continue;
        win::SystemTime st;
        win::DecodeDateTime(e.time, &st);
        text += Sprintf("%09.6f;%010.6f;%09.6f;%010.6f;", nrm2deg(e.from.lat), nrm2deg(e.from.lon), nrm2deg(e.to.lat),
                       nrm2deg(e.to.lon));
        text += Sprintf("%04d-%02d-%02d;%02d:%02d:%02d;", st.year, st.month, st.day, st.hour, st.minute, st.second);
        text += Sprintf("%d;%d;%05.1f;%d;", e.lop ? 1 : 0, e.kind, e.bearing,
                       static_cast<int>(e.distance * kMetresPerNauticalMile));
        text += "\"" + e.note + "\"\r\n";
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The stream keeps no reason of its own; a failed open or write leaves it in errno.
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) {
        out << text;
        out.flush();
    }
    if (out) return true;
    if (error) *error = errno;
    return false;
}

bool SaveBearingListFile(const std::filesystem::path& file, const BearingList& list,
                         const std::function<void(const std::string&)>& putMessage) {
    int error = 0;
    const bool written = SaveBearingCsv(file, list, true, &error);
    if (putMessage) {
        if (written)
            putMessage("file 001: " + file.string());
        else
            putMessage("file 001: write failed on " + file.string() +
                       (error ? std::string(": ") + std::strerror(error) : std::string()));
    }
    return written;
}

BearingLoad LoadBearingCsv(const std::filesystem::path& file, bool checkHeader, BearingList& list, int* skipped) {
    list.entries.clear();
    list.nextId = 0;
    list.current = -1;
    list.picked = -1;
    if (skipped) *skipped = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return BearingLoad::kCannotOpen;
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (checkHeader && line != kBearingCsvHeader) return BearingLoad::kWrongHeader;

    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string fields = line, note;
        const std::size_t quote = line.find('"');
        if (quote != std::string::npos) {
            fields = line.substr(0, quote);
            const std::size_t end = line.find('"', quote + 1);
            note = line.substr(quote + 1, end == std::string::npos ? std::string::npos : end - quote - 1);
        }
        for (char& c : fields)
            if (c == ';') c = ' ';
        double lat1, lon1, lat2, lon2;
        int year, month, day, hour, minute, second, lop, kind, metres;
        float bearing;
        // Every field must scan: a short line is skipped whole rather than
        // completed with the values of the line before.
        const int n = std::sscanf(fields.c_str(), "%lf%lf%lf%lf%4d%*1s%2d%*1s%2d%d%*1s%2d%*1s%2d%d%d%f%d", &lat1,
                                  &lon1, &lat2, &lon2, &year, &month, &day, &hour, &minute, &second, &lop, &kind,
                                  &bearing, &metres);
        if (n != 14) {
            if (skipped) ++*skipped;
            continue;
        }
        double t = 0;
        if (!win::EncodeDateTime(year, month, day, hour, minute, second, 0, &t)) break;
        TBearings e;
        e.from = GeoPoint{deg2nrm(lon1), deg2nrm(lat1)};
        e.to = GeoPoint{deg2nrm(lon2), deg2nrm(lat2)};
        e.time = t;
        e.lop = lop == 1;
        e.kind = kind;
        e.bearing = bearing;
        e.distance = metres / kMetresPerNauticalMile;
        e.note = note;
        e.id = list.nextId++;
        list.entries.push_back(std::move(e));
    }
    list.current = static_cast<int>(list.entries.size()) - 1;
    return BearingLoad::kLoaded;
}

std::string BearingPrintText(const BearingList& list, const std::string& dateTimeText) {
    std::string text = "Bearing list, " + dateTimeText;
    text += "\n\nTime         Lat.         Lon.          Brg.    Rng.(NM)  LOP  Note\n";
    for (const TBearings& e : list.entries) {
        if (!e.selected) continue;
        text += BearingTimeText(e.time) + " ";
        text += Compact(e.from.lat, false) + "  ";
        text += Compact(e.from.lon, true) + "  ";
        std::string note = e.note;
        if (e.kind == kBearingAndRange) {
            text += Sprintf("%05.1f\xB0 %7.02f", e.bearing, e.distance);
            EraseAll(note, Sprintf("Range %.02f NM", e.distance));
        } else {
            text += Sprintf("%05.1f\xB0        ", e.bearing);
        }
        text += e.lop ? "     X" : "      ";
        text += "   " + note + "\n";
    }
    return text;
}

bool WriteBearingPrintText(const std::filesystem::path& file, const BearingList& list,
                           const std::string& dateTimeText) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << BearingPrintText(list, dateTimeText);
    return static_cast<bool>(out.flush());
}

}  // namespace bridge
