#include "S63Loader/iso8211_fields.h"

#include <algorithm>

namespace s63loader {

int32_t ForEachSubfield(const iso8211::DDFRecord& record, std::initializer_list<std::string_view> tags,
                        const std::function<void(const SubfieldValue&)>& visit) {
    std::vector<std::string_view> seen;
    for (int i = 0; i < record.GetFieldCount(); ++i) {
        const iso8211::DDFField* field = record.GetField(i);
        if (!field || !field->GetFieldDefn()) return -39;
        const iso8211::DDFFieldDefn* defn = field->GetFieldDefn();
        const std::string& tag = defn->GetName();
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) continue;
        if (std::find(seen.begin(), seen.end(), tag) != seen.end()) continue;
        seen.push_back(tag);
        if (field->GetDataSize() <= 0) return -39;
        const int repeats = field->GetRepeatCount();
        for (int r = 0; r < repeats; ++r) {
            for (int s = 0; s < defn->GetSubfieldCount(); ++s) {
                const iso8211::DDFSubfieldDefn* sub = defn->GetSubfield(s);
                if (!sub) return -39;
                int maxBytes = 0;
                const char* data = field->GetSubfieldData(sub, &maxBytes, r);
                if (!data) continue;
                SubfieldValue value;
                value.field = tag;
                value.name = sub->GetName();
                value.type = sub->GetType();
                int consumed = 0;
                if (value.type == iso8211::DDFString)
                    value.text = sub->ExtractStringData(data, maxBytes, &consumed);
                else if (value.type == iso8211::DDFFloat)
                    value.number = sub->ExtractFloatData(data, maxBytes, &consumed);
                else if (value.type == iso8211::DDFInt)
                    value.number = static_cast<double>(sub->ExtractIntData(data, maxBytes, &consumed));
                visit(value);
            }
        }
    }
    return 0;
}

}  // namespace s63loader
