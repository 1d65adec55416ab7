#pragma once

// A data record: its fields in file order. Records read by a module belong
// to the module and stay valid until its next ReadRecord; records made for
// writing belong to their maker.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iso8211/ddf_field.h"

namespace iso8211 {

class DDFModule;

class DDFRecord {
public:
    explicit DDFRecord(DDFModule* module) : module_(module) {}

    DDFModule* GetModule() const { return module_; }
    std::unique_ptr<DDFRecord> Clone() const;

    int GetFieldCount() const { return static_cast<int>(fields_.size()); }
    // Null when out of range.
    DDFField* GetField(int i) const;
    // The index-th field with that tag; null when there are fewer.
    DDFField* FindField(std::string_view tag, int index = 0) const;

    // Values by field and subfield name. *success (when given) tells whether
    // the field, the subfield and the instance exist and the value was whole.
    int64_t GetIntSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                           bool* success = nullptr) const;
    double GetFloatSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                            bool* success = nullptr) const;
    std::string GetStringSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                                  bool* success = nullptr) const;

    // ---- Building records for writing ----------------------------------

    // Appends a field holding one default instance (an empty field for
    // elementary and repeating definitions). Null when the definition is
    // not one of the module's.
    DDFField* AddField(const DDFFieldDefn* defn);
    bool DeleteField(DDFField* field);

    // Replaces an instance's bytes (without field terminator); an instance
    // index equal to the repeat count appends. For a field that does not
    // repeat the bytes are the whole field; a field terminator at their end
    // is taken as the field's own and not doubled. The bytes of a repeating
    // field may hold several instances at once.
    bool SetFieldRaw(DDFField* field, int instance, const char* data, int size);

    // Set one subfield value; an instance index equal to the repeat count
    // adds a default instance first. False when the field, subfield or
    // instance does not exist or the value does not fit the format.
    bool SetIntSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance, int64_t value);
    bool SetFloatSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                          double value);
    bool SetStringSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                           std::string_view value);

    // Writes the record at the end of the module's file.
    bool Write();

    // The record as bytes: leader, directory and field area.
    bool Encode(std::string& out, std::string* error) const;

    void Clear() { fields_.clear(); }

private:
    friend class DDFModule;

    template <typename Formatter>
    bool setSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                     Formatter&& format);
    const char* subfieldData(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                             const DDFSubfieldDefn** defn, int* maxBytes) const;

    DDFModule* module_;
    std::vector<std::unique_ptr<DDFField>> fields_;
};

}  // namespace iso8211
