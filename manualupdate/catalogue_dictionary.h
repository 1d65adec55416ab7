#pragma once

// What the object catalogue asks of a chart database's dictionary: class and
// attribute codes by acronym, the VARIANT type an attribute's values take,
// and the names of enumerated values.

#include <cstdint>
#include <string>
#include <string_view>

namespace manualupdate {

class CatalogueDictionary {
public:
    virtual ~CatalogueDictionary() = default;
    virtual bool FindClass(std::string_view acronym, int32_t* code) const = 0;
    virtual bool ClassAcronym(int32_t code, std::string* acronym) const = 0;
    virtual bool FindAttribute(std::string_view acronym, int32_t* code) const = 0;
    virtual bool AttributeAcronym(int32_t code, std::string* acronym) const = 0;
    // VT_I4 for enumerated and integer values, VT_R8 for floats, VT_BSTR for
    // texts, VT_ARRAY | VT_UI1 for lists.
    virtual bool AttributeType(int32_t code, uint16_t* vt) const = 0;
    virtual bool ValueName(int32_t attribute, int32_t value, std::string* name) const = 0;
};

// The S-57 dictionary: classes and attributes from GDAL's S-57 tables, value
// names from its expected-input table. Process-wide, read on first use.
const CatalogueDictionary& S57Dictionary();

}  // namespace manualupdate
