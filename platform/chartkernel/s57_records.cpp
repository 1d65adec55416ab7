#include "platform/chartkernel/s57_records.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/iso8211/ddf_module.h"

namespace chartkernel {

namespace {

// S-57 cells are limited to a few megabytes; far larger files are not cells.
constexpr off_t kMaxCellFile = 256LL * 1024 * 1024;

// Through the file's own handle: a stream's opening, seeking and buffer
// cost a small cell's import more than its reading.
HRESULT ReadWholeFile(const std::string& path, std::vector<char>* bytes, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open " + path;
        return KERNEL_E_IO;
    }
    struct stat st {};
    HRESULT hr = S_OK;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        *error = "cannot read " + path;
        hr = KERNEL_E_IO;
    } else if (st.st_size <= 0) {
        *error = path + ": empty file";
        hr = KERNEL_E_BADCELL;
    } else if (st.st_size > kMaxCellFile) {
        *error = path + ": too large for an S-57 cell (" + std::to_string(st.st_size) + " bytes)";
        hr = KERNEL_E_BADCELL;
    } else {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done < bytes->size()) {
            *error = "cannot read " + path;
            hr = KERNEL_E_IO;
        }
    }
    ::close(fd);
    return hr;
}

// Offset and length of every record (the descriptive record first).
HRESULT RecordSpans(const std::string& path, const std::vector<char>& bytes,
                    std::vector<std::pair<size_t, size_t>>* spans, std::string* error) {
    size_t pos = 0;
    int record = 0;
    const size_t total = bytes.size();
    while (pos < total) {
        if (total - pos < 24) {
            *error = path + ": truncated in the leader of record " + std::to_string(record);
            return KERNEL_E_BADCELL;
        }
        size_t length = 0;
        for (int i = 0; i < 5; ++i) {
            char c = bytes[pos + static_cast<size_t>(i)];
            if (c < '0' || c > '9') {
                *error = path + ": not an ISO 8211 record at byte " + std::to_string(pos);
                return KERNEL_E_BADCELL;
            }
            length = length * 10 + static_cast<size_t>(c - '0');
        }
        if (length < 24) {
            *error = path + ": record " + std::to_string(record) + " shorter than its leader";
            return KERNEL_E_BADCELL;
        }
        if (length > total - pos) {
            *error = path + ": truncated: record " + std::to_string(record) + " needs " + std::to_string(length) +
                     " bytes, " + std::to_string(total - pos) + " remain";
            return KERNEL_E_BADCELL;
        }
        if (bytes[pos + length - 1] != 0x1e) {
            *error = path + ": record " + std::to_string(record) + " does not end with a field terminator";
            return KERNEL_E_BADCELL;
        }
        if (spans) spans->emplace_back(pos, length);
        pos += length;
        ++record;
    }
    if (record < 2) {
        *error = path + ": no data records";
        return KERNEL_E_BADCELL;
    }
    return S_OK;
}

// The fields of the records read here, and their subfields, looked up once
// per file.
struct FieldDefs {
    struct Def {
        const iso8211::DDFFieldDefn* field = nullptr;
        std::vector<const iso8211::DDFSubfieldDefn*> subfields;
        Def() = default;
        Def(const iso8211::DDFModule& m, const char* tag, std::initializer_list<const char*> names)
            : field(m.FindFieldDefn(tag)) {
            for (const char* n : names) subfields.push_back(field ? field->FindSubfieldDefn(n) : nullptr);
        }
    };
    explicit FieldDefs(const iso8211::DDFModule& m)
        : frid(m, "FRID", {"RCNM", "RCID", "RVER", "RUIN"}),
          vrid(m, "VRID", {"RCNM", "RCID", "RVER", "RUIN"}),
          foid(m, "FOID", {"AGEN", "FIDN", "FIDS"}),
          fspt(m, "FSPT", {"NAME"}),
          vrpt(m, "VRPT", {"NAME"}),
          fspc(m, "FSPC", {"FSUI", "FSIX", "NSPT"}),
          vrpc(m, "VRPC", {"VPUI", "VPIX", "NVPT"}) {}
    Def frid, vrid, foid, fspt, vrpt, fspc, vrpc;
};

// Subfield i of the field's first instance as a number; fallback when absent.
int Number(const iso8211::DDFField* f, const FieldDefs::Def& def, size_t i, int fallback = 0) {
    if (!f || i >= def.subfields.size() || !def.subfields[i]) return fallback;
    int left = 0;
    const char* data = f->GetSubfieldData(def.subfields[i], &left, 0);
    bool ok = false;
    const int64_t v = data ? def.subfields[i]->ExtractIntData(data, left, nullptr, &ok) : 0;
    return ok ? static_cast<int>(v) : fallback;
}

// The NAME subfields of a pointer field (FSPT, VRPT): RCNM, then RCID least
// significant byte first.
std::vector<S57Name> Names(const iso8211::DDFField* field, const FieldDefs::Def& def) {
    std::vector<S57Name> out;
    const iso8211::DDFSubfieldDefn* name = def.subfields.empty() ? nullptr : def.subfields[0];
    if (!field || !name) return out;
    const int n = field->GetRepeatCount();
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        int left = 0;
        const auto* p = reinterpret_cast<const uint8_t*>(field->GetSubfieldData(name, &left, i));
        if (!p || left < 5) break;
        out.push_back(
            S57Name{p[0], uint32_t(p[1]) | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16 | uint32_t(p[4]) << 24});
    }
    return out;
}

// The largest object class code: OBJL is an unsigned two-byte number.
constexpr int64_t kLargestObjectClass = 65535;

// A subfield list marks the group that repeats with a '*' at its start.
// GDAL drops every name before the last '*' of a list, so a '*' within it
// gives GDAL other subfields than the ones checked here: a FRID listed as
// "RCNM!RCID!PRIM!*GRUP!OBJL!RVER!RUIN" has GDAL read OBJL from the four
// bytes of RCID, and size its table of classes by that (gigabytes).
HRESULT CheckSubfieldLists(const std::string& path, const iso8211::DDFModule& module, std::string* error) {
    for (int i = 0; i < module.GetFieldCount(); ++i) {
        const iso8211::DDFFieldDefn* defn = module.GetField(i);
        const std::string& list = defn ? defn->GetArrayDescr() : std::string();
        if (defn && defn->GetSubfieldCount() > 0 && list.find('*', 1) != std::string::npos) {
            *error = path + ": the field definition of " + defn->GetName() + " marks a repeating group within its "
                     "subfield list (" + list + "), which an S-57 file does not; its subfields cannot be read "
                     "unambiguously";
            return KERNEL_E_BADCELL;
        }
    }
    return S_OK;
}

// GDAL counts a file's features by object class in a table as long as the
// largest class code (FRID OBJL) in the file, so a code far out of range
// takes gigabytes. The file's own field definitions give OBJL its format:
// in two bytes no code can be out of range and the records are not read.
HRESULT CheckClassCodes(const std::string& path, const std::vector<char>& bytes, std::string* error,
                        iso8211::DDFModule* opened = nullptr) {
    iso8211::DDFModule own;
    iso8211::DDFModule& module = opened ? *opened : own;
    if (!module.OpenBytes(bytes.data(), bytes.size(), path, true)) {
        *error = module.GetLastError();
        return KERNEL_E_BADCELL;
    }
    if (HRESULT hr = CheckSubfieldLists(path, module, error); FAILED(hr)) return hr;
    const iso8211::DDFFieldDefn* frid = module.FindFieldDefn("FRID");
    const iso8211::DDFSubfieldDefn* objl = frid ? frid->FindSubfieldDefn("OBJL") : nullptr;
    using Format = iso8211::DDFSubfieldDefn;
    if (!objl || ((objl->GetBinaryFormat() == Format::UInt || objl->GetBinaryFormat() == Format::SInt) &&
                  !objl->IsVariable() && objl->GetWidth() <= 2))
        return S_OK;
    for (int record = 1;; ++record) {
        const iso8211::DDFRecord* r = module.ReadRecord();
        if (!r) break;
        if (!r->FindField("FRID")) continue;
        const int64_t code = r->GetIntSubfield("FRID", 0, "OBJL", 0);
        if (code > kLargestObjectClass) {
            *error = path + ": record " + std::to_string(record) + " has the object class code (FRID OBJL) " +
                     std::to_string(code) + ", above " + std::to_string(kLargestObjectClass) +
                     ", the largest an S-57 cell may use (OBJL is " + objl->GetFormat() + " in this file)";
            return KERNEL_E_BADCELL;
        }
    }
    // Records beyond one that cannot be read are not checked.
    if (module.HasError()) {
        *error = module.GetLastError();
        return KERNEL_E_BADCELL;
    }
    return S_OK;
}

}  // namespace

HRESULT CheckIso8211File(const std::string& path, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    std::vector<char> bytes;
    HRESULT hr = ReadWholeFile(path, &bytes, error);
    if (SUCCEEDED(hr)) hr = RecordSpans(path, bytes, nullptr, error);
    return FAILED(hr) ? hr : CheckClassCodes(path, bytes, error);
}

HRESULT ReadS57FileBytes(const std::string& path, std::vector<char>* bytes, std::string* error) {
    std::string dummy;
    return ReadWholeFile(path, bytes, error ? error : &dummy);
}

HRESULT CheckIso8211Bytes(const std::string& path, const std::vector<char>& bytes, std::string* error,
                          iso8211::DDFModule* module) {
    std::string dummy;
    if (!error) error = &dummy;
    if (bytes.empty()) {
        *error = path + ": empty file";
        return KERNEL_E_BADCELL;
    }
    const HRESULT hr = RecordSpans(path, bytes, nullptr, error);
    return FAILED(hr) ? hr : CheckClassCodes(path, bytes, error, module);
}

namespace {

// Whether a repeating field's bytes are whole instances: each with all its
// subfields, a variable one closed by the unit terminator, and the field
// terminator after the last.
bool WholeInstances(const iso8211::DDFField& field) {
    const iso8211::DDFFieldDefn* defn = field.GetFieldDefn();
    const char* data = field.GetData();
    const int size = field.GetDataSize();
    if (size == 0 || data[size - 1] != iso8211::DDF_FIELD_TERMINATOR) return false;
    const int end = size - 1;
    for (int pos = 0; pos < end;) {
        for (int i = 0; i < defn->GetSubfieldCount(); ++i) {
            const iso8211::DDFSubfieldDefn* sub = defn->GetSubfield(i);
            if (sub->IsVariable()) {
                int at = pos;
                while (at < end && data[at] != iso8211::DDF_UNIT_TERMINATOR && data[at] != iso8211::DDF_FIELD_TERMINATOR) ++at;
                if (at == end || data[at] != iso8211::DDF_UNIT_TERMINATOR) return false;
                pos = at + 1;
            } else {
                if (sub->GetWidth() > end - pos) return false;
                pos += sub->GetWidth();
            }
        }
    }
    return true;
}

}  // namespace

HRESULT CheckS57UpdateRecords(const std::string& path, const std::vector<char>& bytes, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    iso8211::DDFModule module;
    if (!module.OpenBytes(bytes.data(), bytes.size(), path, true)) {
        *error = module.GetLastError();
        return KERNEL_E_BADCELL;
    }
    const iso8211::DDFFieldDefn* attf = module.FindFieldDefn("ATTF");
    for (int record = 1;; ++record) {
        const iso8211::DDFRecord* r = module.ReadRecord();
        if (!r) break;
        for (int i = 0; attf && i < r->GetFieldCount(); ++i) {
            const iso8211::DDFField* f = r->GetField(i);
            if (f->GetFieldDefn() == attf && attf->IsRepeating() && !WholeInstances(*f)) {
                *error = path + ": record " + std::to_string(record) +
                         " has attributes (ATTF) that are not whole: each is a label and a value closed by the unit "
                         "terminator";
                return KERNEL_E_BADCELL;
            }
        }
    }
    if (module.HasError()) {
        *error = module.GetLastError();
        return KERNEL_E_BADCELL;
    }
    return S_OK;
}

bool S57IdentificationIn(const iso8211::DDFRecord& record, S57Identification* out) {
    if (!record.FindField("DSID")) return false;
    bool okEdition = false, okUpdate = false;
    std::string edition = record.GetStringSubfield("DSID", 0, "EDTN", 0, &okEdition);
    std::string update = record.GetStringSubfield("DSID", 0, "UPDN", 0, &okUpdate);
    out->edition = okEdition && !edition.empty() ? std::atoi(edition.c_str()) : -1;
    out->update = okUpdate && !update.empty() ? std::atoi(update.c_str()) : -1;
    out->issueDate = YmdFromText(record.GetStringSubfield("DSID", 0, "ISDT", 0));
    out->updateDate = YmdFromText(record.GetStringSubfield("DSID", 0, "UADT", 0));
    return true;
}

namespace {

HRESULT IdentificationIn(iso8211::DDFModule& module, bool opened, const std::string& path, S57Identification* out,
                         std::string* error) {
    if (!opened) {
        *error = path + ": not readable as an ISO 8211 file";
        return KERNEL_E_BADCELL;
    }
    for (int i = 0; i < 4; ++i) {
        iso8211::DDFRecord* record = module.ReadRecord();
        if (!record) break;
        if (S57IdentificationIn(*record, out)) return S_OK;
    }
    *error = path + ": no data set identification record";
    return KERNEL_E_BADCELL;
}

}  // namespace

HRESULT ReadS57Identification(const std::string& path, S57Identification* out, std::string* error) {
    iso8211::DDFModule module;
    const bool opened = module.Open(path, true);
    return IdentificationIn(module, opened, path, out, error);
}

HRESULT ReadS57IdentificationOf(const std::string& path, const std::vector<char>& bytes, S57Identification* out,
                                std::string* error) {
    iso8211::DDFModule module;
    const bool opened = module.OpenBytes(bytes.data(), bytes.size(), path, true);
    return IdentificationIn(module, opened, path, out, error);
}

int32_t YmdFromText(const std::string& s) {
    if (s.size() != 8) return 0;
    for (char c : s)
        if (c < '0' || c > '9') return 0;
    return std::atoi(s.c_str());
}

GUID S57ObjectGuid(int agen, int fidn, int fids, const std::string& cellName) {
    uint8_t b[16] = {};
    b[0] = static_cast<uint8_t>(agen);
    b[1] = static_cast<uint8_t>(agen >> 8);
    for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<uint8_t>(static_cast<uint32_t>(fidn) >> (8 * i));
    b[6] = static_cast<uint8_t>(fids);
    b[7] = static_cast<uint8_t>(fids >> 8);
    for (size_t i = 0; i < 8; ++i) b[8 + i] = i < cellName.size() ? static_cast<uint8_t>(cellName[i]) : ' ';
    return GuidFromBytes(b);
}

HRESULT ReadS57Records(const std::string& path, const std::string& cellName, S57FileRecords* out, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!out) return E_POINTER;
    std::vector<char> bytes;
    const HRESULT hr = ReadWholeFile(path, &bytes, error);
    return FAILED(hr) ? hr : ReadS57RecordsOf(path, std::move(bytes), cellName, out, error);
}

HRESULT ReadS57RecordsOf(const std::string& path, std::vector<char> bytes, const std::string& cellName,
                         S57FileRecords* out, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!out) return E_POINTER;
    std::vector<std::pair<size_t, size_t>> spans;
    if (bytes.empty()) return CheckIso8211Bytes(path, bytes, error);
    if (HRESULT hr = RecordSpans(path, bytes, &spans, error); FAILED(hr)) return hr;

    // Parsed from the bytes in hand, not read from the disk again.
    iso8211::DDFModule module;
    if (!module.OpenBytes(bytes.data(), bytes.size(), path, true)) {
        *error = module.GetLastError();
        return KERNEL_E_BADCELL;
    }
    const FieldDefs defs(module);
    S57FileRecords result;
    result.descriptiveSize = spans[0].second;
    result.records.reserve(spans.size() - 1);
    for (size_t i = 1; i < spans.size(); ++i) {
        const iso8211::DDFRecord* r = module.ReadRecord();
        if (!r) {
            *error =
                module.HasError() ? module.GetLastError() : path + ": record " + std::to_string(i) + " cannot be read";
            return KERNEL_E_BADCELL;
        }
        if (i <= 4 && !result.identified) result.identified = S57IdentificationIn(*r, &result.identification);
        S57Record rec;
        rec.offset = spans[i].first;
        rec.size = spans[i].second;
        const iso8211::DDFField *key = nullptr, *foid = nullptr, *pointers = nullptr, *control = nullptr;
        bool feature = false;
        for (int fi = 0; fi < r->GetFieldCount(); ++fi) {
            const iso8211::DDFField* f = r->GetField(fi);
            const iso8211::DDFFieldDefn* d = f->GetFieldDefn();
            if (d == defs.frid.field || d == defs.vrid.field) {
                key = f;
                feature = d == defs.frid.field;
            } else if (d == defs.foid.field) {
                foid = f;
            } else if (d == defs.fspt.field || d == defs.vrpt.field) {
                pointers = f;
            } else if (d == defs.fspc.field || d == defs.vrpc.field) {
                control = f;
            }
        }
        if (key) {
            const FieldDefs::Def& k = feature ? defs.frid : defs.vrid;
            rec.name.rcnm = static_cast<uint8_t>(Number(key, k, 0));
            rec.name.rcid = static_cast<uint32_t>(Number(key, k, 1));
            rec.version = Number(key, k, 2, 1);
            rec.instruction = Number(key, k, 3, 1);
            if (feature && foid)
                rec.object = S57ObjectGuid(Number(foid, defs.foid, 0), Number(foid, defs.foid, 1),
                                           Number(foid, defs.foid, 2), cellName);
            rec.pointers = Names(pointers, feature ? defs.fspt : defs.vrpt);
            if (control) {
                const FieldDefs::Def& c = feature ? defs.fspc : defs.vrpc;
                rec.pointerChange = {Number(control, c, 0), Number(control, c, 1), Number(control, c, 2)};
            }
        }
        result.records.push_back(std::move(rec));
    }
    result.bytes = std::move(bytes);
    *out = std::move(result);
    return S_OK;
}

}  // namespace chartkernel
