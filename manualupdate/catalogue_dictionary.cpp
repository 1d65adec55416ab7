#include "manualupdate/catalogue_dictionary.h"

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/variant.h"

namespace manualupdate {

namespace {

// The S-57 attributes that hold a date ("CCYYMMDD", periodic ones also truncated).
bool IsDateAcronym(const std::string& acronym) {
    static const char* const kDates[] = {"DATEND", "DATSTA", "PEREND", "PERSTA", "RECDAT", "SORDAT", "SUREND", "SURSTA"};
    for (const char* date : kDates)
        if (acronym == date) return true;
    return false;
}

class S57TableDictionary : public CatalogueDictionary {
public:
    S57TableDictionary() {
        // "Code","ID","Meaning": attribute code, value, value name.
        std::ifstream in(chartkernel::FindGdalTable("s57expectedinput.csv"));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> f = chartkernel::SplitCsvLine(line);
            if (f.size() < 3) continue;
            names_[{std::atoi(f[0].c_str()), std::atoi(f[1].c_str())}] = f[2];
        }
    }
    bool FindClass(std::string_view acronym, int32_t* code) const override {
        const auto* c = catalogue().ClassByAcronym(std::string(acronym));
        if (!c) return false;
        *code = c->code;
        return true;
    }
    bool ClassAcronym(int32_t code, std::string* acronym) const override {
        const auto* c = catalogue().ClassByCode(code);
        if (!c) return false;
        *acronym = c->acronym;
        return true;
    }
    bool FindAttribute(std::string_view acronym, int32_t* code) const override {
        const auto* a = catalogue().AttributeByAcronym(std::string(acronym));
        if (!a) return false;
        *code = a->code;
        return true;
    }
    bool AttributeAcronym(int32_t code, std::string* acronym) const override {
        const auto* a = catalogue().AttributeByCode(code);
        if (!a) return false;
        *acronym = a->acronym;
        return true;
    }
    bool AttributeType(int32_t code, uint16_t* vt) const override {
        const auto* a = catalogue().AttributeByCode(code);
        if (!a) return false;
        if (IsDateAcronym(a->acronym)) {
            *vt = chartkernel::VT_DATE;
            return true;
        }
        switch (a->type) {
            case 'E':
            case 'I': *vt = chartkernel::VT_I4; break;
            case 'F': *vt = chartkernel::VT_R8; break;
            case 'L': *vt = chartkernel::VT_ARRAY | chartkernel::VT_UI1; break;
            default: *vt = chartkernel::VT_BSTR; break;
        }
        return true;
    }
    bool ValueName(int32_t attribute, int32_t value, std::string* name) const override {
        auto it = names_.find({attribute, value});
        if (it == names_.end()) return false;
        *name = it->second;
        return true;
    }

private:
    static const chartkernel::S57Catalogue& catalogue() { return chartkernel::S57Catalogue::Instance(); }
    std::map<std::pair<int32_t, int32_t>, std::string> names_;
};

}  // namespace

const CatalogueDictionary& S57Dictionary() {
    static const S57TableDictionary dictionary;
    return dictionary;
}

}  // namespace manualupdate
