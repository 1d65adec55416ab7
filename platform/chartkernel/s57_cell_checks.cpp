#include "platform/chartkernel/s57_cell_checks.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/iso8211/ddf_module.h"

namespace chartkernel {

namespace {

namespace fs = std::filesystem;

constexpr char kFieldTerminator = 0x1e;
// A fault found in every record is told a few times, then counted.
constexpr int kToldPerCheck = 3;

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// A number of `count` digits at `at`; -1 when they are not all digits.
long long Number(const std::vector<char>& bytes, size_t at, int count) {
    long long v = 0;
    for (int i = 0; i < count; ++i) {
        const int d = Digit(bytes[at + static_cast<size_t>(i)]);
        if (d < 0) return -1;
        v = v * 10 + d;
    }
    return v;
}

class Findings {
public:
    explicit Findings(const std::string& path) : path_(path) {}
    // Tells the fault, or counts it once told often enough under its check.
    void Add(const std::string& check, const std::string& text) {
        if (told_[check]++ < kToldPerCheck) lines_.push_back(path_ + ": " + text);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = lines_;
        for (const auto& [check, count] : told_)
            if (count > kToldPerCheck)
                lines.push_back(path_ + ": " + std::to_string(count - kToldPerCheck) + " more of the same (" + check +
                                ")");
        return lines;
    }

private:
    std::string path_;
    std::vector<std::string> lines_;
    std::map<std::string, int> told_;
};

// Each data record's directory against its field area.
void CheckDirectories(const std::vector<char>& bytes, Findings* findings) {
    size_t at = 0;
    for (int record = 0; bytes.size() - at >= 24; ++record) {
        const long long length = Number(bytes, at, 5);
        if (length < 24 || static_cast<size_t>(length) > bytes.size() - at) return;  // refused elsewhere
        const size_t end = at + static_cast<size_t>(length);
        const long long base = Number(bytes, at + 12, 5);
        const int sizeLength = Digit(bytes[at + 20]), sizePos = Digit(bytes[at + 21]), sizeTag = Digit(bytes[at + 23]);
        if (record > 0) {
            const std::string where = "record " + std::to_string(record);
            if (base <= 24 || base > length || sizeLength <= 0 || sizePos <= 0 || sizeTag <= 0) {
                findings->Add("directory", where + " has a damaged leader");
            } else {
                const size_t width = static_cast<size_t>(sizeTag + sizeLength + sizePos);
                const size_t area = static_cast<size_t>(length - base);
                struct Span {
                    std::string tag;
                    long long length, pos;
                };
                std::vector<Span> spans;
                for (size_t e = at + 24; e + width <= at + static_cast<size_t>(base) - 1 && bytes[e] != kFieldTerminator;
                     e += width) {
                    Span s{std::string(&bytes[e], static_cast<size_t>(sizeTag)),
                           Number(bytes, e + static_cast<size_t>(sizeTag), sizeLength),
                           Number(bytes, e + static_cast<size_t>(sizeTag + sizeLength), sizePos)};
                    const std::string field = where + ": the directory entry of field " + s.tag + " (length " +
                                              std::to_string(s.length) + ", position " + std::to_string(s.pos) + ")";
                    if (s.length <= 0 || s.pos < 0 || static_cast<size_t>(s.pos + s.length) > area) {
                        findings->Add("directory", field + " lies outside the record's fields");
                        continue;
                    }
                    if (bytes[at + static_cast<size_t>(base + s.pos + s.length) - 1] != kFieldTerminator)
                        findings->Add("directory", field + " does not end at a field terminator");
                    spans.push_back(std::move(s));
                }
                std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.pos < b.pos; });
                for (size_t i = 1; i < spans.size(); ++i)
                    if (spans[i].pos < spans[i - 1].pos + spans[i - 1].length)
                        findings->Add("directory", where + ": fields " + spans[i - 1].tag + " and " + spans[i].tag +
                                                       " overlap in the directory");
            }
        }
        at = end;
    }
}

bool NameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

std::vector<std::string> CheckS57BaseCell(const std::string& path, const std::vector<char>& bytes) {
    Findings findings(path);
    CheckDirectories(bytes, &findings);

    const std::string file = fs::path(path).filename().string();
    if (file.size() != 12 || file[8] != '.' || file.compare(9, 3, "000") != 0 ||
        !std::all_of(file.begin(), file.begin() + 8, NameCharacter))
        findings.Add("file name", "the file name " + file +
                                      " is not eight upper-case letters, digits or underscores with the extension 000");

    iso8211::DDFModule module;
    if (!module.OpenBytes(bytes.data(), bytes.size(), path, true)) return findings.Lines();
    // AGEN, FIDN, FIDS -> the first feature record using it.
    std::map<std::tuple<int64_t, int64_t, int64_t>, int64_t> identifiers;
    while (const iso8211::DDFRecord* record = module.ReadRecord()) {
        if (record->FindField("DSID")) {
            bool ok = false;
            const int64_t profile = record->GetIntSubfield("DSID", 0, "PROF", 0, &ok);
            if (ok && profile != 1)
                findings.Add("profile", "the product profile (DSID PROF) is " + std::to_string(profile) +
                                            ", not 1 (ENC new) as a base cell's");
        }
        if (record->FindField("DSPM")) {
            bool ok = false;
            const int64_t unit = record->GetIntSubfield("DSPM", 0, "COUN", 0, &ok);
            if (ok && unit != 1)
                findings.Add("coordinate unit", "the coordinate unit (DSPM COUN) is " + std::to_string(unit) +
                                                    ", not 1 (latitude and longitude)");
        }
        if (record->FindField("FRID") && record->FindField("FOID")) {
            const int64_t rcid = record->GetIntSubfield("FRID", 0, "RCID", 0);
            bool a = false, n = false, s = false;
            const int64_t agen = record->GetIntSubfield("FOID", 0, "AGEN", 0, &a);
            const int64_t fidn = record->GetIntSubfield("FOID", 0, "FIDN", 0, &n);
            const int64_t fids = record->GetIntSubfield("FOID", 0, "FIDS", 0, &s);
            const std::string foid = "(AGEN " + std::to_string(agen) + ", FIDN " + std::to_string(fidn) + ", FIDS " +
                                     std::to_string(fids) + ")";
            if (!a || !n || !s || fidn == 0 || fids == 0) {
                findings.Add("feature identifier", "feature record " + std::to_string(rcid) +
                                                       " has an invalid object identifier (FOID) " + foid);
            } else if (const auto [it, fresh] = identifiers.emplace(std::make_tuple(agen, fidn, fids), rcid); !fresh) {
                findings.Add("feature identifier", "feature records " + std::to_string(it->second) + " and " +
                                                       std::to_string(rcid) + " share the object identifier (FOID) " +
                                                       foid);
            }
        }
    }
    return findings.Lines();
}

}  // namespace chartkernel
