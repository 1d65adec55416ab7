#include "platform/chartkernel/s57_catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include <mutex>
#include <string_view>
#include <vector>

#include "platform/chartkernel/gdal_library.h"

namespace chartkernel {

std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.push_back(field);
            field.clear();
        } else if (c != '\r' && c != '\n') {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

// GDAL's own tables. Where GDAL is not loaded yet they are looked for where
// it keeps them (GDAL_DATA, then the system's folder) first: an object
// query of a program that never imported loads no GDAL for them.
std::string FindGdalTable(const char* file) {
    const auto readable = [](const std::string& path) { return !path.empty() && std::ifstream(path).good(); };
    if (!gdal::Tried()) {
        const char* data = std::getenv("GDAL_DATA");
        for (const std::string& folder : {std::string(data ? data : ""), std::string("/usr/share/gdal")})
            if (!folder.empty() && readable(folder + "/" + file)) return folder + "/" + file;
    }
    if (const char* found = gdal::CPLFindFile("gdal", file)) return found;
    const std::string fallback = std::string("/usr/share/gdal/") + file;
    return readable(fallback) ? fallback : std::string();
}

namespace {

bool ParseCode(const std::string& text, int32_t* code) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v <= 0 || v > 65535) return false;
    *code = static_cast<int32_t>(v);
    return true;
}

// The classes and attributes the kernel itself relies on, for a system
// without GDAL's tables.
const S57ClassEntry kBuiltinClasses[] = {
    {4, "ACHARE", "Anchorage area"},
    {5, "BCNCAR", "Beacon, cardinal"},
    {7, "BCNLAT", "Beacon, lateral"},
    {11, "BRIDGE", "Bridge"},
    {14, "BOYCAR", "Buoy, cardinal"},
    {17, "BOYLAT", "Buoy, lateral"},
    {21, "CBLOHD", "Cable, overhead"},
    {30, "COALNE", "Coastline"},
    {42, "DEPARE", "Depth area"},
    {43, "DEPCNT", "Depth contour"},
    {46, "DRGARE", "Dredged area"},
    {71, "LNDARE", "Land area"},
    {75, "LIGHTS", "Light"},
    {86, "OBSTRN", "Obstruction"},
    {112, "RESARE", "Restricted area"},
    {129, "SOUNDG", "Sounding"},
    {153, "UWTROC", "Underwater/awash rock"},
    {159, "WRECKS", "Wreck"},
    {302, "M_COVR", "Coverage"},
};
const S57AttributeEntry kBuiltinAttributes[] = {
    {18, "CATCOV", "Category of coverage", 'E'}, {75, "COLOUR", "Colour", 'L'},
    {80, "CSCALE", "Compilation scale", 'I'},    {85, "DATEND", "Date end", 'A'},
    {86, "DATSTA", "Date start", 'A'},           {87, "DRVAL1", "Depth range value 1", 'F'},
    {88, "DRVAL2", "Depth range value 2", 'F'},  {116, "OBJNAM", "Object name", 'S'},
    {133, "SCAMIN", "Scale minimum", 'I'},       {174, "VALDCO", "Value of depth contour", 'F'},
    {179, "VALSOU", "Value of sounding", 'F'},   {181, "VERCLR", "Vertical clearance", 'F'},
    {187, "WATLEV", "Water level effect", 'E'},
};

// Classes of other products built on S-57: the AIO notices. Their rows in
// GDAL's table form (attributes A, B, C; class; primitives).
struct ProductClass {
    S57ClassEntry entry;
    const char* tableRest;
};
const char* const kNoticeAttributes =
    "ENCAFF;INFORM;NINFOM;NOBJNM;OBJNAM;STATUS;,DATEND;DATSTA;NTXTDS;PEREND;PERSTA;PICREP;SCAMAX;SCAMIN;TXTDSC;,"
    "RECDAT;RECIND;SORDAT;SORIND;,G,Point;Line;Area;";
const ProductClass kProductClasses[] = {
    {{21384, "AIO_NI", "AIO no information"}, kNoticeAttributes},
    {{21385, "AIO_TN", "AIO temporary notice"}, kNoticeAttributes},
    {{21386, "AIO_PN", "AIO preliminary notice"}, kNoticeAttributes},
};
const S57AttributeEntry kProductAttributes[] = {
    {22284, "ENCAFF", "ENC affected", 'S'},  // cell names, separated by spaces, commas or semicolons
};

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

template <class Entry>
bool HasCode(const std::vector<Entry>& table, int32_t code) {
    return std::any_of(table.begin(), table.end(), [code](const Entry& e) { return e.code == code; });
}

// Puts text into GDAL's in-memory file system under path.
bool WriteMemoryFile(const std::string& path, const std::string& text) {
    auto* bytes = static_cast<GByte*>(gdal::VSIMalloc(text.size() ? text.size() : 1));
    if (!bytes) return false;
    std::copy(text.begin(), text.end(), bytes);
    VSILFILE* f = gdal::VSIFileFromMemBuffer(path.c_str(), bytes, text.size(), TRUE);
    if (!f) {
        gdal::VSIFree(bytes);
        return false;
    }
    gdal::VSIFCloseL(f);
    return true;
}

// Classes most cells hold, the meta classes first. GDAL's reader looks each
// layer up by its acronym in table order and splits every line it passes on
// each open, so a cell whose classes all stand early pays a fraction of the
// table: for a small cell that was a third of GDAL's read.
const char* const kCommonClassesFirst[] = {
    "M_COVR", "M_QUAL", "M_NSYS", "M_NPUB", "M_CSCL", "M_SDAT", "M_VDAT", "M_ACCY", "M_SREL", "M_HOPA", "M_PROD",
    "M_UNIT", "M_HDAT", "C_AGGR", "C_ASSO", "DEPARE", "DEPCNT", "SOUNDG", "LNDARE", "COALNE", "SLCONS", "LIGHTS",
    "BOYLAT", "BCNLAT", "BOYSPP", "BCNSPP", "BOYCAR", "BCNCAR", "BOYISD", "BCNISD", "BOYSAW", "BCNSAW", "TOPMAR",
    "DAYMAR", "FOGSIG", "RTPBCN", "OBSTRN", "WRECKS", "UWTROC", "SEAARE", "LNDRGN", "LNDELV", "LNDMRK", "BUAARE",
    "BUISGL", "SBDARE", "ACHARE", "ACHBRT", "FAIRWY", "NAVLNE", "RECTRC", "RESARE", "CTNARE", "DRGARE", "CBLSUB",
    "CBLARE", "CBLOHD", "PIPSOL", "PIPARE", "PIPOHD", "BRIDGE", "MORFAC", "PILPNT", "PONTON", "HRBFAC", "SMCFAC",
    "BERTHS", "DOCARE", "DRYDOC", "HULKES", "CRANES", "SILTNK", "OFSPLF", "FSHFAC", "DMPGRD", "PRCARE", "TSSLPT",
    "TSSBND", "TSELNE", "TSEZNE", "TWRTPT", "DWRTCL", "DWRTPT", "RCTLPT", "RCRTCL", "ISTZNE", "MIPARE", "ADMARE",
    "EXEZNE", "TESARE", "TERMNL", "CGUSTA", "RSCSTA", "SISTAT", "SISTAW", "RDOSTA", "RADSTA", "RADLNE", "RADRNG",
    "RIVERS", "LAKARE", "CANALS", "ROADWY", "RAILWY", "CAUSWY", "DAMCON", "GATCON", "LOKBSN", "TUNNEL", "CONVYR",
    "PYLONS", "SLOTOP", "VEGATN", "MAGVAR", "LOCMAG", "CTRPNT", "CURENT", "TIDEWY", "WATTUR", "SPLARE", "SEAGRS",
    "PRDARE", "AIRARE", "FORSTC", "CHKPNT", "UNSARE", "ICEARE", "SNDWAV", "SPRING", "WEDKLP", "T_HMON", "T_NHMN",
    "T_TIMS", "TS_PRH", "TS_PNH", "TS_PAD", "TS_TIS", "TS_FEB", "NEWOBJ",
};

// The class table with the common classes first and, after the column
// names, a line for the data set record's layer. That layer is no class:
// looked up, it would pass the whole table; found at once here under a code
// no object has (object codes are unsigned), it names no class GDAL uses.
std::string CommonClassesFirst(const std::string& table) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < table.size();) {
        size_t end = table.find('\n', at);
        end = end == std::string::npos ? table.size() : end + 1;
        lines.emplace_back(table.data() + at, end - at);
        at = end;
    }
    if (lines.empty()) return table;
    auto acronymOf = [](std::string_view line) {
        // Code, name (quoted when it holds a comma), acronym.
        size_t at = line.find(',');
        if (at == std::string_view::npos) return std::string_view();
        ++at;
        if (at < line.size() && line[at] == '"') at = line.find('"', at + 1);
        if (at != std::string_view::npos) at = line.find(',', at);
        if (at == std::string_view::npos) return std::string_view();
        const size_t end = line.find(',', at + 1);
        return line.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
    };
    std::map<std::string_view, size_t> rank;
    for (size_t i = 0; i < std::size(kCommonClassesFirst); ++i) rank.emplace(kCommonClassesFirst[i], i);
    auto rankOf = [&](std::string_view line) {
        const auto it = rank.find(acronymOf(line));
        return it == rank.end() ? rank.size() : it->second;
    };
    std::stable_sort(lines.begin() + 1, lines.end(),
                     [&](std::string_view a, std::string_view b) { return rankOf(a) < rankOf(b); });
    std::string out;
    out.reserve(table.size() + 64);
    out += lines.front();
    out += "-1,Data set identification,DSID,,,,,\n";
    for (size_t i = 1; i < lines.size(); ++i) out += lines[i];
    return out;
}

}  // namespace

void PrepareGdalS57Tables() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (gdal::CPLGetConfigOption("S57_CSV", nullptr)) return;
        std::string classes = ReadWhole(FindGdalTable("s57objectclasses.csv"));
        std::string attributes = ReadWhole(FindGdalTable("s57attributes.csv"));
        if (classes.empty() || attributes.empty()) return;
        for (std::string* t : {&classes, &attributes})
            if (t->back() != '\n') *t += '\n';
        for (const ProductClass& c : kProductClasses)
            classes += std::to_string(c.entry.code) + "," + c.entry.name + "," + c.entry.acronym + "," + c.tableRest + "\n";
        for (const S57AttributeEntry& a : kProductAttributes)
            attributes += std::to_string(a.code) + "," + a.name + "," + a.acronym + "," + a.type + ",F\n";
        const std::string folder = "/vsimem/pelvo_s57";
        if (WriteMemoryFile(folder + "/s57objectclasses.csv", CommonClassesFirst(classes)) &&
            WriteMemoryFile(folder + "/s57attributes.csv", attributes))
            gdal::CPLSetConfigOption("S57_CSV", folder.c_str());
    });
}

S57Catalogue::S57Catalogue() {
    std::string classFile = FindGdalTable("s57objectclasses.csv");
    std::string attrFile = FindGdalTable("s57attributes.csv");
    if (!classFile.empty() && !attrFile.empty()) {
        std::ifstream cf(classFile);
        std::string line;
        std::getline(cf, line);  // column names
        while (std::getline(cf, line)) {
            auto f = SplitCsvLine(line);
            int32_t code = 0;
            if (f.size() < 3 || !ParseCode(f[0], &code) || f[2].empty() || f[2].size() > 8) continue;
            classes_.push_back({code, f[2], f[1]});
        }
        std::ifstream af(attrFile);
        std::getline(af, line);
        while (std::getline(af, line)) {
            auto f = SplitCsvLine(line);
            int32_t code = 0;
            if (f.size() < 4 || !ParseCode(f[0], &code) || f[2].empty() || f[2].size() > 8) continue;
            attributes_.push_back({code, f[2], f[1], f[3].empty() ? 'S' : f[3][0]});
        }
    }
    // Both of GDAL's tables or neither: a half-read catalogue would drop attributes.
    if (classes_.empty() || attributes_.empty()) {
        classes_.assign(std::begin(kBuiltinClasses), std::end(kBuiltinClasses));
        attributes_.assign(std::begin(kBuiltinAttributes), std::end(kBuiltinAttributes));
    } else if (std::ifstream ef(FindGdalTable("s57expectedinput.csv")); ef) {
        std::string line;
        std::getline(ef, line);
        while (std::getline(ef, line)) {
            auto f = SplitCsvLine(line);
            int32_t attribute = 0, value = 0;
            if (f.size() < 3 || !ParseCode(f[0], &attribute) || !ParseCode(f[1], &value) || f[2].empty()) continue;
            listed_.push_back({attribute, value, f[2]});
        }
        std::sort(listed_.begin(), listed_.end(), [](const Listed& a, const Listed& b) {
            return a.attribute != b.attribute ? a.attribute < b.attribute : a.value < b.value;
        });
    }
    for (const ProductClass& c : kProductClasses)
        if (!HasCode(classes_, c.entry.code)) classes_.push_back(c.entry);
    for (const S57AttributeEntry& a : kProductAttributes)
        if (!HasCode(attributes_, a.code)) attributes_.push_back(a);
    auto byCode = [](const auto& a, const auto& b) { return a.code < b.code; };
    std::sort(classes_.begin(), classes_.end(), byCode);
    std::sort(attributes_.begin(), attributes_.end(), byCode);
    for (size_t i = 0; i < classes_.size(); ++i) classAt_.emplace(classes_[i].acronym, i);
    for (size_t i = 0; i < attributes_.size(); ++i) attributeAt_.emplace(attributes_[i].acronym, i);
}

const S57Catalogue& S57Catalogue::Instance() {
    static const S57Catalogue catalogue;
    return catalogue;
}

namespace {

// The tables are sorted by code; acronyms are few enough to scan.
template <class Entry>
const Entry* CatalogueEntryByCode(const std::vector<Entry>& table, int32_t code) {
    auto it = std::lower_bound(table.begin(), table.end(), code, [](const Entry& e, int32_t c) { return e.code < c; });
    return it != table.end() && it->code == code ? &*it : nullptr;
}

template <class Entry>
const Entry* CatalogueEntryByAcronym(const std::vector<Entry>& table,
                                     const std::unordered_map<std::string, size_t>& at, const std::string& acronym) {
    auto it = at.find(acronym);
    return it == at.end() ? nullptr : &table[it->second];
}

}  // namespace

const S57ClassEntry* S57Catalogue::ClassByCode(int32_t code) const { return CatalogueEntryByCode(classes_, code); }

const S57ClassEntry* S57Catalogue::ClassByAcronym(const std::string& acronym) const {
    return CatalogueEntryByAcronym(classes_, classAt_, acronym);
}

const S57AttributeEntry* S57Catalogue::AttributeByCode(int32_t code) const {
    return CatalogueEntryByCode(attributes_, code);
}

const S57AttributeEntry* S57Catalogue::AttributeByAcronym(const std::string& acronym) const {
    return CatalogueEntryByAcronym(attributes_, attributeAt_, acronym);
}

std::vector<std::pair<int32_t, std::string>> S57Catalogue::ListedValues(int32_t attribute) const {
    std::vector<std::pair<int32_t, std::string>> out;
    auto it = std::lower_bound(listed_.begin(), listed_.end(), attribute,
                               [](const Listed& l, int32_t a) { return l.attribute < a; });
    for (; it != listed_.end() && it->attribute == attribute; ++it) out.emplace_back(it->value, it->text);
    return out;
}

}  // namespace chartkernel
