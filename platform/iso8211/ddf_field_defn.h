#pragma once

// The definition of one field in the data descriptive record: tag, field
// controls, name, array descriptor (subfield names) and format controls.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iso8211/ddf_subfield_defn.h"
#include "platform/iso8211/ddf_types.h"

namespace iso8211 {

class DDFFieldDefn {
public:
    // Starts a definition for writing. arrayDescr may already list subfields
    // ("RCNM!RCID", or "*YCOO!XCOO" for a repeating group) with format the
    // matching format controls "(b11,b14)"; or both stay empty and subfields
    // are added one by one. Elementary fields keep format as given, without
    // subfields (the "0001" record identifier, the "0000" file control field).
    bool Create(std::string_view tag, std::string_view fieldName, std::string_view arrayDescr,
                DDF_data_struct_code structCode, DDF_data_type_code typeCode, std::string_view format = {},
                bool repeatingSubfields = false);

    // Appends a subfield to the array descriptor and format controls.
    bool AddSubfield(std::string_view name, std::string_view format);

    // Reads the definition from its entry in a data descriptive record.
    bool Initialize(std::string_view tag, const char* data, int size, int fieldControlLength, std::string* error);

    // The entry as written in a data descriptive record (with its terminator).
    std::string GenerateDDREntry() const;

    const std::string& GetName() const { return tag_; }
    const std::string& GetDescription() const { return fieldName_; }
    const std::string& GetArrayDescr() const { return arrayDescr_; }
    const std::string& GetFormatControls() const { return formatControls_; }
    DDF_data_struct_code GetDataStructCode() const { return structCode_; }
    DDF_data_type_code GetDataTypeCode() const { return typeCode_; }

    int GetSubfieldCount() const { return static_cast<int>(subfields_.size()); }
    // Null when out of range.
    const DDFSubfieldDefn* GetSubfield(int i) const;
    const DDFSubfieldDefn* FindSubfieldDefn(std::string_view name) const;
    int FindSubfieldIndex(std::string_view name) const;

    // True when the subfield group repeats inside the field.
    bool IsRepeating() const { return repeating_; }
    // Bytes of one instance when every subfield has a fixed width, else 0.
    int GetFixedWidth() const { return fixedWidth_; }

    const std::string& GetLastError() const { return error_; }

    // Expands repeat counts and groups of a format list without its outer
    // brackets: "2b11,3(A,I)" gives b11 b11 A I A I A I. False when malformed
    // or larger than any real record could use.
    static bool ExpandFormat(std::string_view formats, std::vector<std::string>& out);

private:
    bool BuildSubfields();
    bool ApplyFormats();

    std::string tag_;
    std::string fieldName_;
    std::string arrayDescr_;
    std::string formatControls_;
    DDF_data_struct_code structCode_ = dsc_vector;
    DDF_data_type_code typeCode_ = dtc_mixed_data_type;
    bool repeating_ = false;
    int fixedWidth_ = 0;
    std::vector<DDFSubfieldDefn> subfields_;
    std::vector<std::string> addedFormats_;
    std::string error_;
};

}  // namespace iso8211
