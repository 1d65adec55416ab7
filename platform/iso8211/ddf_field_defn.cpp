#include "platform/iso8211/ddf_field_defn.h"

#include <algorithm>
#include <charconv>

namespace iso8211 {

namespace {

// Expanded format lists longer than this cannot belong to a sane field.
constexpr size_t kMaxFormatItems = 4096;
constexpr int kMaxFormatDepth = 8;

bool expandInto(std::string_view formats, std::vector<std::string>& out, int depth) {
    if (depth > kMaxFormatDepth) return false;
    size_t i = 0;
    while (i < formats.size()) {
        // One item up to the next comma outside brackets.
        size_t end = i;
        int level = 0;
        while (end < formats.size() && (level > 0 || formats[end] != ',')) {
            if (formats[end] == '(')
                ++level;
            else if (formats[end] == ')' && --level < 0)
                return false;
            ++end;
        }
        if (level != 0) return false;
        std::string_view item = formats.substr(i, end - i);
        i = end + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.empty()) return false;

        int count = 1;
        size_t digits = 0;
        while (digits < item.size() && item[digits] >= '0' && item[digits] <= '9') ++digits;
        if (digits > 0) {
            auto [p, ec] = std::from_chars(item.data(), item.data() + digits, count);
            if (ec != std::errc() || count <= 0 || static_cast<size_t>(count) > kMaxFormatItems) return false;
            item.remove_prefix(digits);
        }
        if (item.empty()) return false;
        if (item.front() == '(') {
            if (item.back() != ')') return false;
            std::vector<std::string> group;
            if (!expandInto(item.substr(1, item.size() - 2), group, depth + 1)) return false;
            for (int c = 0; c < count; ++c) {
                if (out.size() + group.size() > kMaxFormatItems) return false;
                out.insert(out.end(), group.begin(), group.end());
            }
        } else {
            if (out.size() + static_cast<size_t>(count) > kMaxFormatItems) return false;
            out.insert(out.end(), static_cast<size_t>(count), std::string(item));
        }
    }
    return true;
}

// Reads up to a unit or field terminator; *used includes the terminator.
std::string fetchVariable(const char* data, int size, int* used) {
    int n = 0;
    while (n < size && data[n] != DDF_UNIT_TERMINATOR && data[n] != DDF_FIELD_TERMINATOR) ++n;
    *used = n < size ? n + 1 : n;
    return std::string(data, static_cast<size_t>(n));
}

}  // namespace

bool DDFFieldDefn::ExpandFormat(std::string_view formats, std::vector<std::string>& out) {
    out.clear();
    return expandInto(formats, out, 0);
}

bool DDFFieldDefn::Create(std::string_view tag, std::string_view fieldName, std::string_view arrayDescr,
                          DDF_data_struct_code structCode, DDF_data_type_code typeCode, std::string_view format,
                          bool repeatingSubfields) {
    tag_ = tag;
    fieldName_ = fieldName;
    structCode_ = structCode;
    typeCode_ = typeCode;
    arrayDescr_ = arrayDescr;
    formatControls_ = format;
    subfields_.clear();
    addedFormats_.clear();
    error_.clear();
    if (tag_.empty()) {
        error_ = "field definition without a tag";
        return false;
    }
    if (repeatingSubfields && (arrayDescr_.empty() || arrayDescr_.front() != '*'))
        arrayDescr_.insert(arrayDescr_.begin(), '*');
    repeating_ = !arrayDescr_.empty() && arrayDescr_.front() == '*';
    if (structCode_ == dsc_elementary || arrayDescr.empty()) return true;
    return BuildSubfields() && ApplyFormats();
}

bool DDFFieldDefn::AddSubfield(std::string_view name, std::string_view format) {
    if (structCode_ == dsc_elementary) {
        error_ = "field " + tag_ + ": an elementary field has no subfields";
        return false;
    }
    DDFSubfieldDefn subfield;
    subfield.SetName(name);
    if (!subfield.SetFormat(format, &error_)) return false;
    if (!arrayDescr_.empty() && arrayDescr_ != "*") arrayDescr_ += '!';
    arrayDescr_ += name;
    addedFormats_.emplace_back(format);
    formatControls_ = "(";
    for (size_t i = 0; i < addedFormats_.size(); ++i) {
        if (i) formatControls_ += ',';
        formatControls_ += addedFormats_[i];
    }
    formatControls_ += ')';
    subfields_.push_back(subfield);
    fixedWidth_ = 0;
    for (const auto& s : subfields_) {
        if (s.IsVariable()) {
            fixedWidth_ = 0;
            break;
        }
        fixedWidth_ += s.GetWidth();
    }
    return true;
}

bool DDFFieldDefn::Initialize(std::string_view tag, const char* data, int size, int fieldControlLength,
                              std::string* error) {
    tag_ = tag;
    subfields_.clear();
    addedFormats_.clear();
    error_.clear();
    auto fail = [&](const std::string& why) {
        error_ = "field definition " + tag_ + ": " + why;
        if (error) *error = error_;
        return false;
    };
    if (fieldControlLength < 0 || fieldControlLength > size) return fail("shorter than its field controls");

    if (fieldControlLength >= 2) {
        switch (data[0]) {
            case '0': structCode_ = dsc_elementary; break;
            case '1': structCode_ = dsc_vector; break;
            case '2': structCode_ = dsc_array; break;
            case '3': structCode_ = dsc_concatenated; break;
            case ' ': structCode_ = dsc_vector; break;
            default: return fail(std::string("unknown data structure code '") + data[0] + "'");
        }
        switch (data[1]) {
            case '0': typeCode_ = dtc_char_string; break;
            case '1': typeCode_ = dtc_implicit_point; break;
            case '2': typeCode_ = dtc_explicit_point; break;
            case '3': typeCode_ = dtc_explicit_point_scaled; break;
            case '4': typeCode_ = dtc_char_bit_string; break;
            case '5': typeCode_ = dtc_bit_string; break;
            case '6': typeCode_ = dtc_mixed_data_type; break;
            case ' ': typeCode_ = dtc_mixed_data_type; break;
            default: return fail(std::string("unknown data type code '") + data[1] + "'");
        }
    } else {
        structCode_ = dsc_vector;
        typeCode_ = dtc_mixed_data_type;
    }

    int offset = fieldControlLength;
    int used = 0;
    fieldName_ = fetchVariable(data + offset, size - offset, &used);
    offset += used;
    arrayDescr_ = fetchVariable(data + offset, size - offset, &used);
    offset += used;
    formatControls_ = fetchVariable(data + offset, size - offset, &used);

    repeating_ = !arrayDescr_.empty() && arrayDescr_.front() == '*';
    // The file control field lists tag pairs, not subfields.
    if (structCode_ == dsc_elementary || tag_ == "0000") return true;
    if (!BuildSubfields() || !ApplyFormats()) {
        if (error) *error = error_;
        return false;
    }
    return true;
}

bool DDFFieldDefn::BuildSubfields() {
    std::string_view list = arrayDescr_;
    // Array fields may carry a dimension before the names; only the last
    // backslash-separated part names subfields.
    if (const size_t slash = list.rfind('\\'); slash != std::string_view::npos) list = list.substr(slash + 1);
    if (!list.empty() && list.front() == '*') list.remove_prefix(1);
    subfields_.clear();
    if (list.empty()) {
        error_ = "field " + tag_ + ": no subfield names";
        return false;
    }
    // Made in place, once each: a file's every read parses its definitions.
    subfields_.reserve(
        std::min<size_t>(static_cast<size_t>(std::count(list.begin(), list.end(), '!')) + 1, kMaxFormatItems + 1));
    size_t start = 0;
    while (start <= list.size()) {
        size_t bang = list.find('!', start);
        if (bang == std::string_view::npos) bang = list.size();
        subfields_.emplace_back().SetName(list.substr(start, bang - start));
        if (subfields_.size() > kMaxFormatItems) {
            error_ = "field " + tag_ + ": too many subfields";
            return false;
        }
        start = bang + 1;
    }
    return true;
}

bool DDFFieldDefn::ApplyFormats() {
    std::string_view controls = formatControls_;
    while (!controls.empty() && controls.back() == ' ') controls.remove_suffix(1);
    if (controls.size() < 2 || controls.front() != '(' || controls.back() != ')') {
        error_ = "field " + tag_ + ": format controls \"" + formatControls_ + "\" are not in brackets";
        return false;
    }
    std::vector<std::string> formats;
    formats.reserve(subfields_.size());
    if (!ExpandFormat(controls.substr(1, controls.size() - 2), formats)) {
        error_ = "field " + tag_ + ": format controls \"" + formatControls_ + "\" are malformed";
        return false;
    }
    if (formats.size() != subfields_.size()) {
        error_ = "field " + tag_ + ": " + std::to_string(formats.size()) + " formats for " +
                 std::to_string(subfields_.size()) + " subfields";
        return false;
    }
    fixedWidth_ = 0;
    bool fixed = true;
    for (size_t i = 0; i < formats.size(); ++i) {
        if (!subfields_[i].SetFormat(formats[i], &error_)) {
            error_ = "field " + tag_ + ": " + error_;
            return false;
        }
        if (subfields_[i].IsVariable())
            fixed = false;
        else
            fixedWidth_ += subfields_[i].GetWidth();
    }
    if (!fixed) fixedWidth_ = 0;
    addedFormats_ = std::move(formats);
    return true;
}

std::string DDFFieldDefn::GenerateDDREntry() const {
    std::string entry;
    entry += static_cast<char>('0' + static_cast<int>(structCode_));
    entry += static_cast<char>('0' + static_cast<int>(typeCode_));
    entry += "00;&   ";
    entry += fieldName_;
    entry += DDF_UNIT_TERMINATOR;
    entry += arrayDescr_;
    entry += DDF_UNIT_TERMINATOR;
    entry += formatControls_;
    entry += DDF_FIELD_TERMINATOR;
    return entry;
}

const DDFSubfieldDefn* DDFFieldDefn::GetSubfield(int i) const {
    if (i < 0 || i >= GetSubfieldCount()) return nullptr;
    return &subfields_[static_cast<size_t>(i)];
}

const DDFSubfieldDefn* DDFFieldDefn::FindSubfieldDefn(std::string_view name) const {
    return GetSubfield(FindSubfieldIndex(name));
}

int DDFFieldDefn::FindSubfieldIndex(std::string_view name) const {
    for (size_t i = 0; i < subfields_.size(); ++i)
        if (SameName(subfields_[i].GetName(), name)) return static_cast<int>(i);
    return -1;
}

}  // namespace iso8211
