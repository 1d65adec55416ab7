#include "display/object_query_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/chartkernel/s57_catalogue.h"

namespace display {

namespace ck = chartkernel;

// What a listed value means ("4" of COLOUR: "green"; "4,1": "green, white"),
// as the S-57 catalogue lists it; empty for a value that is not listed.
std::string ObjectInspectorModel::ValueMeaning(int32_t attributeCode, const std::string& value) {
    const ck::S57Catalogue& catalogue = ck::S57Catalogue::Instance();
    const ck::S57AttributeEntry* attribute = catalogue.AttributeByCode(attributeCode);
    if (!attribute || (attribute->type != 'E' && attribute->type != 'L')) return {};
    const auto listed = catalogue.ListedValues(attributeCode);
    std::string meaning;
    std::size_t at = 0;
    while (at <= value.size()) {
        const std::size_t end = std::min(value.find(',', at), value.size());
        const std::string item = value.substr(at, end - at);
        char* stop = nullptr;
        const long number = std::strtol(item.c_str(), &stop, 10);
        const auto found = std::find_if(listed.begin(), listed.end(), [number](const auto& v) { return v.first == number; });
        if (item.empty() || *stop != '\0' || found == listed.end()) return {};
        if (!meaning.empty()) meaning += ", ";
        meaning += found->second;
        at = end + 1;
    }
    return meaning;
}

std::vector<std::string> ObjectInspectorModel::Lines() const {
    std::vector<std::string> lines;
    for (const InspectedObject& o : objects_) {
        std::string line = o.acronym;
        if (!o.className.empty()) line += "  " + o.className;
        if (!o.name.empty()) line += "  \"" + o.name + "\"";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> ObjectInspectorModel::AttributeRows(size_t index,
                                                                                     bool descriptions) const {
    std::vector<std::pair<std::string, std::string>> rows;
    if (index >= objects_.size()) return rows;
    for (const InspectedAttribute& a : objects_[index].attributes) {
        std::string value = a.value;
        if (descriptions && !a.description.empty()) value += " (" + a.description + ")";
        rows.emplace_back(a.acronym, value);
    }
    return rows;
}

bool ObjectInspectorModel::Describe(ck::IGeoObject* object, ck::IGeoDictionary* dictionary, InspectedObject* out) {
    if (!object || !out) return false;
    *out = InspectedObject{};
    out->object = ck::ComPtr<ck::IGeoObject>(object);
    object->GetGuid(&out->guid);
    object->GetAcronym(&out->acronym);
    int32_t code = 0;
    char text[128] = {};
    if (dictionary && ck::SUCCEEDED(object->GetClass(&code)) &&
        ck::SUCCEEDED(dictionary->GetClassName(code, sizeof text, text)))
        out->className = text;
    uint32_t count = 0;
    if (ck::FAILED(object->GetAttributeCount(&count))) return true;
    for (uint32_t i = 0; i < count; ++i) {
        ck::ComPtr<ck::IGeoAttribute> attribute;
        if (ck::FAILED(object->GetAttributeByIndex(i, attribute.Put())) || !attribute) continue;
        InspectedAttribute a;
        attribute->GetAcronym(&a.acronym);
        attribute->GetText(&a.value);
        int32_t attributeCode = 0;
        if (ck::SUCCEEDED(attribute->GetCode(&attributeCode))) a.description = ValueMeaning(attributeCode, a.value);
        if (a.acronym == "OBJNAM") out->name = a.value;
        out->attributes.push_back(std::move(a));
    }
    return true;
}

}  // namespace display
