#pragma once

// The chart object inspector: the objects a pick, a search or a check
// found, one line each, and the attributes of the object chosen among them
// (acronym and value, with what a listed value means when value
// descriptions are on). Built from the kernel's objects; the window only shows it.

#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace display {

struct InspectedAttribute {
    std::string acronym;
    std::string value;
    std::string description;  // what the value means ("green"), for listed values
};

struct InspectedObject {
    chartkernel::ComPtr<chartkernel::IGeoObject> object;
    chartkernel::GUID guid{};
    std::string acronym;  // object class
    std::string name;     // OBJNAM, when it has one
    std::string className;
    std::vector<InspectedAttribute> attributes;
};

class ObjectInspectorModel {
public:
    // The objects of the references (the chart's database and object id each).
    void SetObjects(std::vector<InspectedObject> objects) { objects_ = std::move(objects); }
    const std::vector<InspectedObject>& Objects() const { return objects_; }
    void Clear() { objects_.clear(); }

    // "BOYLAT  Fairway buoy" and the like, one per object.
    std::vector<std::string> Lines() const;
    // The attribute rows of an object: "value" or "value (meaning)".
    std::vector<std::pair<std::string, std::string>> AttributeRows(size_t index, bool valueDescriptions) const;

    // The meaning of an enumerated or list attribute's value; empty otherwise.
    static std::string ValueMeaning(int32_t attributeCode, const std::string& value);
    // One object read from the kernel: class, name and attributes.
    static bool Describe(chartkernel::IGeoObject* object, chartkernel::IGeoDictionary* dictionary,
                         InspectedObject* out);

private:
    std::vector<InspectedObject> objects_;
};

}  // namespace display
