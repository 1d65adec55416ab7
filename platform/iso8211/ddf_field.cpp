#include "platform/iso8211/ddf_field.h"

namespace iso8211 {

int DDFField::payloadSize() const {
    int size = GetDataSize();
    if (size > 0 && data_[static_cast<size_t>(size - 1)] == DDF_FIELD_TERMINATOR) --size;
    return size;
}

int DDFField::instanceSize(int offset) const {
    const int end = payloadSize();
    int pos = offset;
    for (int i = 0; i < defn_->GetSubfieldCount() && pos < end; ++i) {
        int used = 0;
        defn_->GetSubfield(i)->GetDataLength(data_.data() + pos, end - pos, &used);
        pos += used;
    }
    return pos - offset;
}

int DDFField::GetRepeatCount() const {
    if (!defn_->IsRepeating()) return 1;
    const int size = payloadSize();
    if (size <= 0 || defn_->GetSubfieldCount() == 0) return 0;
    if (const int width = defn_->GetFixedWidth(); width > 0) return size / width;
    int count = 0;
    int pos = 0;
    while (pos < size) {
        const int used = instanceSize(pos);
        if (used <= 0) break;
        pos += used;
        ++count;
    }
    return count;
}

int DDFField::instanceOffset(int instance) const {
    if (instance < 0) return -1;
    if (!defn_->IsRepeating()) return instance == 0 ? 0 : -1;
    const int size = payloadSize();
    if (const int width = defn_->GetFixedWidth(); width > 0) {
        const long long offset = static_cast<long long>(instance) * width;
        return offset + width <= size ? static_cast<int>(offset) : -1;
    }
    int pos = 0;
    for (int i = 0; i < instance; ++i) {
        const int used = instanceSize(pos);
        if (used <= 0) return -1;
        pos += used;
    }
    return pos < size ? pos : -1;
}

const char* DDFField::GetSubfieldData(const DDFSubfieldDefn* subfield, int* maxBytes, int instance) const {
    int pos = instanceOffset(instance);
    if (pos < 0 || subfield == nullptr) return nullptr;
    const int end = payloadSize();
    for (int i = 0; i < defn_->GetSubfieldCount(); ++i) {
        const DDFSubfieldDefn* s = defn_->GetSubfield(i);
        if (s == subfield) {
            if (maxBytes) *maxBytes = end - pos;
            return data_.data() + pos;
        }
        int used = 0;
        s->GetDataLength(data_.data() + pos, end - pos, &used);
        pos += used;
    }
    return nullptr;
}

const char* DDFField::GetInstanceData(int instance, int* size) const {
    const int pos = instanceOffset(instance);
    if (pos < 0) return nullptr;
    if (size) *size = defn_->IsRepeating() ? instanceSize(pos) : payloadSize();
    return data_.data() + pos;
}

}  // namespace iso8211
