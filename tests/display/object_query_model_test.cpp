// The object inspector's value descriptions: what a listed value means, as
// the officer reads it, never the attribute's own name again.
#include <gtest/gtest.h>

#include "display/object_query_model.h"

namespace {

TEST(ObjectQueryModel, ValueDescriptionsGiveTheMeaningOfListedValues) {
    struct Case {
        int32_t attribute;
        const char* value;
        const char* meaning;
    } cases[] = {
        {75, "4", "green"},           // COLOUR
        {75, "4,1", "green, white"},  // a list
        {107, "2", "flashing"},       // LITCHR
        {107, "999", ""},             // not listed
        {107, "", ""},
        {75, "4,x", ""},
        {174, "12.5", ""},  // VALSOU: a number means itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(display::ObjectInspectorModel::ValueMeaning(c.attribute, c.value), c.meaning)
            << c.attribute << " " << c.value;
}

TEST(ObjectQueryModel, RowsAppendTheMeaningOnlyWhenAsked) {
    display::ObjectInspectorModel model;
    display::InspectedObject light;
    light.attributes.push_back({"COLOUR", "4", display::ObjectInspectorModel::ValueMeaning(75, "4")});
    model.SetObjects({light});
    EXPECT_EQ(model.AttributeRows(0, true).at(0).second, "4 (green)");
    EXPECT_EQ(model.AttributeRows(0, false).at(0).second, "4");
}

}  // namespace
