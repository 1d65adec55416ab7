#pragma once

// One field of a data record: its definition and its bytes (the trailing
// field terminator included, as stored in the file).

#include <string>
#include <string_view>

#include "platform/iso8211/ddf_field_defn.h"

namespace iso8211 {

class DDFField {
public:
    DDFField(const DDFFieldDefn* defn, std::string data) : defn_(defn), data_(std::move(data)) {}

    const DDFFieldDefn* GetFieldDefn() const { return defn_; }
    const char* GetData() const { return data_.data(); }
    int GetDataSize() const { return static_cast<int>(data_.size()); }

    // Instances of the subfield group: 1 for a field that does not repeat,
    // 0 for an empty repeating field.
    int GetRepeatCount() const;

    // Start of the given subfield in the given instance, with the bytes left
    // in the field after it in *maxBytes; null when there is no such instance.
    const char* GetSubfieldData(const DDFSubfieldDefn* subfield, int* maxBytes = nullptr, int instance = 0) const;

    // Start and size of one instance of the subfield group; null when absent.
    const char* GetInstanceData(int instance, int* size) const;

private:
    friend class DDFRecord;
    friend class DDFModule;  // refills the fields of the record it reads into

    // Bytes of the data without the trailing field terminator.
    int payloadSize() const;
    // Offset of the instance's first byte; -1 when absent.
    int instanceOffset(int instance) const;
    // Bytes of one instance starting at offset (within the payload).
    int instanceSize(int offset) const;

    const DDFFieldDefn* defn_;
    std::string data_;
};

}  // namespace iso8211
