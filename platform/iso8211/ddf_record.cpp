#include "platform/iso8211/ddf_record.h"

#include <algorithm>

#include "platform/iso8211/ddf_module.h"
#include "platform/iso8211/ddf_numbers.h"

namespace iso8211 {

using detail::appendNumber;
using detail::digitsFor;

std::unique_ptr<DDFRecord> DDFRecord::Clone() const {
    auto copy = std::make_unique<DDFRecord>(module_);
    for (const auto& f : fields_) copy->fields_.push_back(std::make_unique<DDFField>(*f));
    return copy;
}

DDFField* DDFRecord::GetField(int i) const {
    if (i < 0 || i >= GetFieldCount()) return nullptr;
    return fields_[static_cast<size_t>(i)].get();
}

DDFField* DDFRecord::FindField(std::string_view tag, int index) const {
    for (const auto& f : fields_) {
        if (SameName(f->GetFieldDefn()->GetName(), tag)) {
            if (index == 0) return f.get();
            --index;
        }
    }
    return nullptr;
}

const char* DDFRecord::subfieldData(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                                    const DDFSubfieldDefn** defn, int* maxBytes) const {
    const DDFField* f = FindField(field, fieldIndex);
    if (!f) return nullptr;
    *defn = f->GetFieldDefn()->FindSubfieldDefn(subfield);
    if (!*defn) return nullptr;
    return f->GetSubfieldData(*defn, maxBytes, instance);
}

int64_t DDFRecord::GetIntSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                                  bool* success) const {
    const DDFSubfieldDefn* defn = nullptr;
    int maxBytes = 0;
    const char* data = subfieldData(field, fieldIndex, subfield, instance, &defn, &maxBytes);
    bool ok = false;
    int64_t value = data ? defn->ExtractIntData(data, maxBytes, nullptr, &ok) : 0;
    if (success) *success = data && ok;
    return value;
}

double DDFRecord::GetFloatSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                                   bool* success) const {
    const DDFSubfieldDefn* defn = nullptr;
    int maxBytes = 0;
    const char* data = subfieldData(field, fieldIndex, subfield, instance, &defn, &maxBytes);
    bool ok = false;
    double value = data ? defn->ExtractFloatData(data, maxBytes, nullptr, &ok) : 0.0;
    if (success) *success = data && ok;
    return value;
}

std::string DDFRecord::GetStringSubfield(std::string_view field, int fieldIndex, std::string_view subfield,
                                         int instance, bool* success) const {
    const DDFSubfieldDefn* defn = nullptr;
    int maxBytes = 0;
    const char* data = subfieldData(field, fieldIndex, subfield, instance, &defn, &maxBytes);
    bool ok = false;
    std::string value = data ? defn->ExtractStringData(data, maxBytes, nullptr, &ok) : std::string();
    if (success) *success = data && ok;
    return value;
}

DDFField* DDFRecord::AddField(const DDFFieldDefn* defn) {
    if (!defn || !module_ || module_->FindFieldDefn(defn->GetName()) != defn) return nullptr;
    std::string data;
    if (defn->GetDataStructCode() != dsc_elementary && !defn->IsRepeating()) {
        for (int i = 0; i < defn->GetSubfieldCount(); ++i) defn->GetSubfield(i)->FormatDefaultValue(data);
    }
    data += DDF_FIELD_TERMINATOR;
    fields_.push_back(std::make_unique<DDFField>(defn, std::move(data)));
    return fields_.back().get();
}

bool DDFRecord::DeleteField(DDFField* field) {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return f.get() == field; });
    if (it == fields_.end()) return false;
    fields_.erase(it);
    return true;
}

bool DDFRecord::SetFieldRaw(DDFField* field, int instance, const char* data, int size) {
    if (!field || size < 0 || (size > 0 && !data)) return false;
    auto owned = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return f.get() == field; });
    if (owned == fields_.end()) return false;
    std::string_view bytes(data ? data : "", static_cast<size_t>(size));
    std::string& store = field->data_;
    if (!field->GetFieldDefn()->IsRepeating()) {
        if (instance != 0) return false;
        if (!bytes.empty() && bytes.back() == DDF_FIELD_TERMINATOR) bytes.remove_suffix(1);
        store.assign(bytes);
        store += DDF_FIELD_TERMINATOR;
        return true;
    }
    const int count = field->GetRepeatCount();
    if (instance < 0 || instance > count) return false;
    const int payload = field->payloadSize();
    if (instance == count) {
        store.resize(static_cast<size_t>(payload));
        store.append(bytes);
        store += DDF_FIELD_TERMINATOR;
        return true;
    }
    const int offset = field->instanceOffset(instance);
    const int oldSize = field->instanceSize(offset);
    store.replace(static_cast<size_t>(offset), static_cast<size_t>(oldSize), bytes);
    return true;
}

template <typename Formatter>
bool DDFRecord::setSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                            Formatter&& format) {
    DDFField* f = FindField(field, fieldIndex);
    if (!f) return false;
    const DDFFieldDefn* defn = f->GetFieldDefn();
    const int index = defn->FindSubfieldIndex(subfield);
    if (index < 0) return false;
    const int count = f->GetRepeatCount();
    if (instance < 0 || instance > count || (instance == count && !defn->IsRepeating())) return false;

    // Encode first so a value that does not fit leaves the record as it was.
    std::string encoded;
    if (!format(*defn->GetSubfield(index), encoded)) return false;

    if (instance == count) {
        std::string fresh;
        for (int i = 0; i < defn->GetSubfieldCount(); ++i) defn->GetSubfield(i)->FormatDefaultValue(fresh);
        if (!SetFieldRaw(f, instance, fresh.data(), static_cast<int>(fresh.size()))) return false;
    }
    int maxBytes = 0;
    const char* at = f->GetSubfieldData(defn->GetSubfield(index), &maxBytes, instance);
    if (!at) return false;
    int oldSize = 0;
    defn->GetSubfield(index)->GetDataLength(at, maxBytes, &oldSize);
    const size_t offset = static_cast<size_t>(at - f->data_.data());
    // A variable value that ended at the field terminator had no unit terminator of its own.
    f->data_.replace(offset, static_cast<size_t>(oldSize), encoded);
    return true;
}

bool DDFRecord::SetIntSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                               int64_t value) {
    return setSubfield(field, fieldIndex, subfield, instance,
                       [&](const DDFSubfieldDefn& s, std::string& out) { return s.FormatIntValue(out, value); });
}

bool DDFRecord::SetFloatSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                                 double value) {
    return setSubfield(field, fieldIndex, subfield, instance,
                       [&](const DDFSubfieldDefn& s, std::string& out) { return s.FormatFloatValue(out, value); });
}

bool DDFRecord::SetStringSubfield(std::string_view field, int fieldIndex, std::string_view subfield, int instance,
                                  std::string_view value) {
    return setSubfield(field, fieldIndex, subfield, instance,
                       [&](const DDFSubfieldDefn& s, std::string& out) { return s.FormatStringValue(out, value); });
}

bool DDFRecord::Encode(std::string& out, std::string* error) const {
    out.clear();
    if (fields_.empty()) {
        if (error) *error = "a record needs at least one field";
        return false;
    }
    const int tagSize = module_ ? module_->GetSizeFieldTag() : 4;
    long long area = 0;
    long long longest = 0;
    for (const auto& f : fields_) {
        if (static_cast<int>(f->GetFieldDefn()->GetName().size()) != tagSize) {
            if (error)
                *error = "field tag " + f->GetFieldDefn()->GetName() + " does not have " + std::to_string(tagSize) +
                         " characters";
            return false;
        }
        area += f->GetDataSize();
        longest = std::max<long long>(longest, f->GetDataSize());
    }
    const int sizeLength = std::max(module_ ? module_->GetSizeFieldLength() : 3, digitsFor(longest));
    const int sizePos = std::max(module_ ? module_->GetSizeFieldPos() : 4, digitsFor(area));
    if (sizeLength > 9 || sizePos > 9) {
        if (error) *error = "record too large";
        return false;
    }
    const long long base =
        DDF_LEADER_SIZE + static_cast<long long>(fields_.size()) * (tagSize + sizeLength + sizePos) + 1;
    const long long total = base + area;
    if (base > 99999) {
        if (error) *error = "record directory too large";
        return false;
    }
    out.reserve(static_cast<size_t>(total));
    // Records longer than five digits carry length 0 and are read by their directory.
    appendNumber(out, total > 99999 ? 0 : total, 5);
    out += " D     ";
    appendNumber(out, base, 5);
    out += "   ";
    out += static_cast<char>('0' + sizeLength);
    out += static_cast<char>('0' + sizePos);
    out += '0';
    out += static_cast<char>('0' + tagSize);
    long long pos = 0;
    for (const auto& f : fields_) {
        out += f->GetFieldDefn()->GetName();
        appendNumber(out, f->GetDataSize(), sizeLength);
        appendNumber(out, pos, sizePos);
        pos += f->GetDataSize();
    }
    out += DDF_FIELD_TERMINATOR;
    for (const auto& f : fields_) out += f->data_;
    return true;
}

bool DDFRecord::Write() {
    if (!module_) return false;
    return module_->WriteRecord(*this);
}

}  // namespace iso8211
