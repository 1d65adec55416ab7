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

// A little-endian unsigned binary subfield.
uint32_t Binary(const std::vector<char>& bytes, size_t at, int count) {
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// A feature's identifier: FOID's AGEN (b12), FIDN (b14) and FIDS (b12).
using FeatureId = std::tuple<uint32_t, uint32_t, uint32_t>;

std::string FoidText(const FeatureId& id) {
    return "(AGEN " + std::to_string(std::get<0>(id)) + ", FIDN " + std::to_string(std::get<1>(id)) + ", FIDS " +
           std::to_string(std::get<2>(id)) + ")";
}

// Each data record's directory against its field area, and the feature
// identifiers, read where the directory places them: the formats of FRID
// and FOID are fixed, and a pass over the bytes costs the import far less
// than reading every record's fields.
void CheckRecords(const std::vector<char>& bytes, Findings* findings) {
    struct Span {
        size_t entry;  // where its directory entry lies
        long long length, pos;
    };
    std::vector<Span> spans;
    std::map<FeatureId, uint32_t> identifiers;  // the first feature record using each
    size_t at = 0;
    for (int record = 0; bytes.size() - at >= 24; ++record) {
        const long long length = Number(bytes, at, 5);
        if (length < 24 || static_cast<size_t>(length) > bytes.size() - at) return;  // refused elsewhere
        const size_t end = at + static_cast<size_t>(length);
        const long long base = Number(bytes, at + 12, 5);
        const int sizeLength = Digit(bytes[at + 20]), sizePos = Digit(bytes[at + 21]), sizeTag = Digit(bytes[at + 23]);
        const auto where = [record] { return "record " + std::to_string(record); };
        if (record == 0) {
            at = end;  // the descriptive record
            continue;
        }
        if (base <= 24 || base > length || sizeLength <= 0 || sizePos <= 0 || sizeTag <= 0) {
            findings->Add("directory", where() + " has a damaged leader");
        } else {
            const size_t width = static_cast<size_t>(sizeTag + sizeLength + sizePos);
            const size_t area = static_cast<size_t>(length - base);
            const size_t fields = at + static_cast<size_t>(base);
            const auto tag = [&](size_t entry) { return std::string(&bytes[entry], static_cast<size_t>(sizeTag)); };
            const auto is = [&](size_t entry, const char* name) {
                return sizeTag == 4 && std::equal(name, name + 4, &bytes[entry]);
            };
            spans.clear();
            const Span* frid = nullptr;
            const Span* foid = nullptr;
            for (size_t e = at + 24; e + width <= fields - 1 && bytes[e] != kFieldTerminator; e += width) {
                const Span s{e, Number(bytes, e + static_cast<size_t>(sizeTag), sizeLength),
                             Number(bytes, e + static_cast<size_t>(sizeTag + sizeLength), sizePos)};
                const auto field = [&] {
                    return where() + ": the directory entry of field " + tag(e) + " (length " +
                           std::to_string(s.length) + ", position " + std::to_string(s.pos) + ")";
                };
                if (s.length <= 0 || s.pos < 0 || static_cast<size_t>(s.pos + s.length) > area) {
                    findings->Add("directory", field() + " lies outside the record's fields");
                    continue;
                }
                if (bytes[fields + static_cast<size_t>(s.pos + s.length) - 1] != kFieldTerminator)
                    findings->Add("directory", field() + " does not end at a field terminator");
                spans.push_back(s);
            }
            for (const Span& s : spans) {
                if (is(s.entry, "FRID")) frid = &s;
                if (is(s.entry, "FOID")) foid = &s;
            }
            // Written in order, as a rule: sorted only when they are not.
            const auto byPosition = [](const Span& a, const Span& b) { return a.pos < b.pos; };
            if (!std::is_sorted(spans.begin(), spans.end(), byPosition)) {
                std::vector<Span> sorted = spans;
                std::sort(sorted.begin(), sorted.end(), byPosition);
                for (size_t i = 1; i < sorted.size(); ++i)
                    if (sorted[i].pos < sorted[i - 1].pos + sorted[i - 1].length)
                        findings->Add("directory", where() + ": fields " + tag(sorted[i - 1].entry) + " and " +
                                                       tag(sorted[i].entry) + " overlap in the directory");
            } else {
                for (size_t i = 1; i < spans.size(); ++i)
                    if (spans[i].pos < spans[i - 1].pos + spans[i - 1].length)
                        findings->Add("directory", where() + ": fields " + tag(spans[i - 1].entry) + " and " +
                                                       tag(spans[i].entry) + " overlap in the directory");
            }
            // FRID: RCNM (b11), RCID (b14) ...; FOID: AGEN, FIDN, FIDS and the terminator.
            if (frid && foid && frid->length >= 6 && foid->length >= 9) {
                const uint32_t rcid = Binary(bytes, fields + static_cast<size_t>(frid->pos) + 1, 4);
                const size_t f = fields + static_cast<size_t>(foid->pos);
                const FeatureId id{Binary(bytes, f, 2), Binary(bytes, f + 2, 4), Binary(bytes, f + 6, 2)};
                if (std::get<1>(id) == 0 || std::get<2>(id) == 0) {
                    findings->Add("feature identifier", "feature record " + std::to_string(rcid) +
                                                            " has an invalid object identifier (FOID) " + FoidText(id));
                } else if (const auto [it, fresh] = identifiers.emplace(id, rcid); !fresh) {
                    findings->Add("feature identifier", "feature records " + std::to_string(it->second) + " and " +
                                                            std::to_string(rcid) +
                                                            " share the object identifier (FOID) " + FoidText(id));
                }
            }
        }
        at = end;
    }
}

bool NameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

std::vector<std::string> CheckS57BaseCell(const std::string& path, const std::vector<char>& bytes,
                                          std::optional<S57Identification>* identification,
                                          iso8211::DDFModule* opened) {
    Findings findings(path);
    CheckRecords(bytes, &findings);

    const std::string file = fs::path(path).filename().string();
    if (file.size() != 12 || file[8] != '.' || file.compare(9, 3, "000") != 0 ||
        !std::all_of(file.begin(), file.begin() + 8, NameCharacter))
        findings.Add("file name", "the file name " + file +
                                      " is not eight upper-case letters, digits or underscores with the extension 000");

    // The data set's identification and parameters lie in its first records.
    iso8211::DDFModule own;
    iso8211::DDFModule& module = opened && opened->Rewind() ? *opened : own;
    if (&module == &own && !own.OpenBytes(bytes.data(), bytes.size(), path, true)) return findings.Lines();
    for (int i = 0; i < 4; ++i) {
        const iso8211::DDFRecord* record = module.ReadRecord();
        if (!record) break;
        bool ok = false;
        if (record->FindField("DSID")) {
            if (S57Identification id; identification && !*identification && S57IdentificationIn(*record, &id))
                *identification = id;
            const int64_t profile = record->GetIntSubfield("DSID", 0, "PROF", 0, &ok);
            if (ok && profile != 1)
                findings.Add("profile", "the product profile (DSID PROF) is " + std::to_string(profile) +
                                            ", not 1 (ENC new) as a base cell's");
        }
        if (record->FindField("DSPM")) {
            const int64_t unit = record->GetIntSubfield("DSPM", 0, "COUN", 0, &ok);
            if (ok && unit != 1)
                findings.Add("coordinate unit", "the coordinate unit (DSPM COUN) is " + std::to_string(unit) +
                                                    ", not 1 (latitude and longitude)");
            break;
        }
    }
    return findings.Lines();
}

}  // namespace chartkernel
