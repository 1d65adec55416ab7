#include "manualupdate/object_catalogue.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace manualupdate {
namespace {

using chartkernel::Variant;

// A dictionary of a few classes and attributes.
class FakeDictionary : public CatalogueDictionary {
public:
    bool FindClass(std::string_view a, int32_t* code) const override { return Find(classes, a, code); }
    bool ClassAcronym(int32_t code, std::string* a) const override { return Name(classes, code, a); }
    bool FindAttribute(std::string_view a, int32_t* code) const override { return Find(attributes, a, code); }
    bool AttributeAcronym(int32_t code, std::string* a) const override { return Name(attributes, code, a); }
    bool AttributeType(int32_t code, uint16_t* vt) const override {
        if (code == 75) *vt = chartkernel::VT_ARRAY | chartkernel::VT_UI1;
        else if (code == 116) *vt = chartkernel::VT_BSTR;
        else *vt = chartkernel::VT_I4;
        return true;
    }
    bool ValueName(int32_t attribute, int32_t value, std::string* name) const override {
        if (attribute != 36 || value > 2) return false;
        *name = value == 1 ? "port-hand" : "starboard-hand";
        return true;
    }
    std::map<std::string, int32_t> classes{{"BCNLAT", 7}, {"BOYLAT", 17}};
    std::map<std::string, int32_t> attributes{{"CATLAM", 36}, {"COLOUR", 75}, {"OBJNAM", 116}, {"BCNSHP", 2}};

private:
    static bool Find(const std::map<std::string, int32_t>& m, std::string_view a, int32_t* code) {
        auto it = m.find(std::string(a));
        if (it == m.end()) return false;
        *code = it->second;
        return true;
    }
    static bool Name(const std::map<std::string, int32_t>& m, int32_t code, std::string* a) {
        for (auto& [k, v] : m)
            if (v == code) return *a = k, true;
        return false;
    }
};

// Two beacon entries (one plain, one with two conditions) and a buoy group.
const char* kCatalogue = R"(<html><body>
<UL>
<li>Aids to navigation
<ul>
<li> Beacon
<TABLE>
<Tr><TD>acronim<td>BCNLAT<td><td>PL
<tr><td>Shape<td>BCNSHP<td><td>1-7#3
<tr><td>Name<td>OBJNAM<td><td>
</table>
<li>Port beacon
<table>
<tr><td>acronim<td>BCNLAT<td><td>P
<tr><td>Category<td>CATLAM<td> +<td>1,2,5#1
<tr><td>Colour<td>COLOUR<td>+<td>#0
<tr><td>Shape<td>BCNSHP<td><td>4
</table>
</ul>
<li>Buoys
<ul><li>Lateral buoy
<table><tr><thead>acronim<td>BOYLAT<td><td>P</table>
</ul>
</ul>
<ul><li>Appended
</ul>
</body></html>
)";

class ObjectCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(catalogue.LoadText(kCatalogue)) << catalogue.LastError(); }
    ObjectCatalogue catalogue;
    FakeDictionary dict;
};

TEST_F(ObjectCatalogueTest, ReadsTheTreeOfListsAndTables) {
    Table* root = catalogue.Root();
    ASSERT_EQ(root->RowCount(), 2);
    EXPECT_EQ(root->Text(kEntryName, 0), "Aids to navigation");
    EXPECT_EQ(root->Number(kEntryLayer, 0), 1u);
    Table* aids = root->SubTable(kEntryChild, 0);
    ASSERT_NE(aids, nullptr);
    EXPECT_EQ(aids->Text(kEntryName, 0), " Beacon");
    EXPECT_EQ(aids->Number(kEntryLayer, 0), 2u);
    Table* beacon = aids->SubTable(kEntryTable, 0);
    ASSERT_NE(beacon, nullptr);
    ASSERT_EQ(beacon->RowCount(), 3);
    EXPECT_EQ(beacon->Text(beacon->ColumnIndex("Value1"), 0), "BCNLAT");
    EXPECT_EQ(beacon->Text(beacon->ColumnIndex("Value3"), 0), "PL");
    EXPECT_EQ(beacon->Number(kEntryLayer, 1), 255u);
    EXPECT_EQ(catalogue.AllowedGeometries(beacon), "PL");
    // The second top-level list becomes the child of the last item of the first.
    Table* buoys = root->SubTable(kEntryChild, 1);
    ASSERT_NE(buoys, nullptr);
    ASSERT_EQ(buoys->RowCount(), 2);
    EXPECT_EQ(buoys->Text(kEntryName, 1), "Appended");

    auto tree = catalogue.BuildObjectTypeList();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0]->kind, 0);
    ASSERT_EQ(tree[0]->children.size(), 2u);
    EXPECT_EQ(tree[0]->children[1]->kind, 2);
    EXPECT_EQ(catalogue.AttributeAcronyms("Port beacon"),
              (std::vector<std::string>{"CATLAM", "COLOUR", "BCNSHP"}));
}

// The mariner's own objects are never offered, wherever the catalogue holds
// them; the groups around them stay.
TEST(ObjectCatalogueAddable, LeavesOutTheMarinersObjects) {
    ObjectCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadText(R"(<html><body><ul>
<li>Mariner's Objects
<ul><li>Own mark<table><tr><td>acronim<td>BCNLAT<td><td>P</table></ul>
<li>Aids to navigation
<ul><li> Mariner's Objects <ul><li>Nested mark</ul>
<li>Lateral buoy<table><tr><td>acronim<td>BOYLAT<td><td>P</table>
</ul>
</ul></body></html>)")) << catalogue.LastError();
    const auto all = catalogue.BuildObjectTypeList();
    ASSERT_EQ(all.size(), 2u);
    const auto offered = catalogue.AddableObjectTypes();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]->name, "Aids to navigation");
    ASSERT_EQ(offered[0]->children.size(), 1u);
    EXPECT_EQ(offered[0]->children[0]->name, "Lateral buoy");
}

TEST_F(ObjectCatalogueTest, FindsEntriesByAcronymAndName) {
    int row = -1;
    Table* t = catalogue.FindClassByAcronym("bcnlat", &row);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(row, 0);
    EXPECT_NE(catalogue.FindClassByAcronym("BOYLAT", &row), nullptr);
    EXPECT_EQ(catalogue.FindClassByAcronym("WRECKS", &row), nullptr);
    EXPECT_NE(catalogue.FindEntryByName("beacon", &row), nullptr);
    EXPECT_EQ(catalogue.FindEntryByName("Nothing", &row), nullptr);
    EXPECT_EQ(row, -1);
}

TEST_F(ObjectCatalogueTest, ValueGrammar) {
    Table t("T,name;B,layer;Tb,child;Tb,table;T,Value1;T,Value2;T,Value3");
    RowCursor c(&t);
    struct Case {
        const char* value3;
        std::vector<uint32_t> list;
        int low, high;  // low > high: no range
        int def;        // -1: none
        bool undefined;
    } cases[] = {
        {"1,2,5#2", {1, 2, 5}, 1, 0, 2, false},
        {"1-9", {}, 1, 9, -1, false},
        {"#0", {}, 1, 0, 0, true},
        {"4", {4}, 1, 0, 4, false},
        {"1, 2", {1}, 1, 0, -1, false},
        {"", {}, 1, 0, -1, false},
    };
    for (const Case& k : cases) {
        c.Clear();
        c.AddText(6, k.value3);
        std::vector<uint32_t> list;
        ObjectCatalogue::GetValueList(c, &list);
        EXPECT_EQ(list, k.list) << k.value3;
        int low = 1, high = 0;
        bool range = ObjectCatalogue::GetValueRange(c, &low, &high);
        EXPECT_EQ(range, k.low <= k.high) << k.value3;
        if (range) {
            EXPECT_EQ(std::make_pair(low, high), std::make_pair(k.low, k.high));
        }
        int def = -1;
        ObjectCatalogue::GetDefaultValue(c, &def);
        EXPECT_EQ(def, k.def) << k.value3;
        EXPECT_EQ(ObjectCatalogue::AllowsUndefined(c), k.undefined) << k.value3;
    }
}

TEST_F(ObjectCatalogueTest, AllowedValuesOfARangeStopAtItsEnd) {
    Table t("T,name;B,layer;Tb,child;Tb,table;T,Value1;T,Value2;T,Value3");
    RowCursor c(&t);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* value3;
        std::vector<int32_t> values;
    } cases[] = {
        {"3-5", {3, 4, 5}},
        {"11111111111-11111111111", {kMax}},  // both ends clamped to the largest int
        {"2147483646-99999999999", {kMax - 1, kMax}},
        {"5-3", {}},
    };
    for (const Case& k : cases) {
        c.Clear();
        c.AddText(6, k.value3);
        EXPECT_EQ(ObjectCatalogue::AllowedValues(c), k.values) << k.value3;
    }
}

TEST_F(ObjectCatalogueTest, BestEntryNeedsEveryCondition) {
    FeatureEntry beacon;
    beacon.classCode = 7;
    beacon.attributes.Set(36, Variant::I4(2));
    beacon.attributes.Set(75, Variant::Array(chartkernel::VT_UI1, {0}));  // a list starting with 0 is empty
    std::string name;
    Table* best = catalogue.FindObjectName(&name, beacon, dict);
    EXPECT_EQ(name, "Port beacon");
    EXPECT_NE(best, nullptr);

    beacon.attributes.Replace(36, Variant::I4(3));  // not among 1, 2, 5
    catalogue.FindObjectName(&name, beacon, dict);
    EXPECT_EQ(name, "Beacon");

    FeatureEntry unknown;
    unknown.classCode = 99;
    EXPECT_EQ(catalogue.FindObjectName(&name, unknown, dict), nullptr);
}

TEST_F(ObjectCatalogueTest, NewObjectsGetAttributesAndDefaults) {
    FeatureEntry f;
    ASSERT_TRUE(catalogue.InitFeatureAttributes("Beacon", {}, &f, dict));
    EXPECT_EQ(f.classCode, 7);
    EXPECT_EQ(f.attributes.Count(), 2u);
    EXPECT_TRUE(f.attributes.Find(2)->value.IsEmpty());

    FeatureEntry g;
    ASSERT_TRUE(catalogue.SetDefaultAttributes("Aids to navigation", "Port beacon", &g, dict));
    ASSERT_NE(g.attributes.Find(36), nullptr);
    EXPECT_EQ(g.attributes.Find(36)->value.IntegerValue(), 1);
    EXPECT_EQ(g.attributes.Find(75)->value.ByteArray(), (std::vector<uint8_t>{0}));
    EXPECT_EQ(g.attributes.Find(2)->value.IntegerValue(), 4);
    EXPECT_FALSE(catalogue.SetDefaultAttributes("Missing", {}, &g, dict));

    std::vector<ValueItem> items;
    int selected = -2;
    ASSERT_TRUE(catalogue.ValueItems("Port beacon", {}, "CATLAM", -1, dict, &items, &selected));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "port-hand");
    EXPECT_EQ(items[2].text, "5");
    EXPECT_EQ(selected, 0);
    ASSERT_TRUE(catalogue.ValueItems("Port beacon", {}, "COLOUR", -1, dict, &items, &selected));
    EXPECT_EQ(items.at(0).text, "not defined");
}

TEST(ObjectCatalogueInput, BadFilesGiveAClearMessage) {
    ObjectCatalogue c;
    EXPECT_FALSE(c.Load("/nonexistent/ManUpdate.htm"));
    EXPECT_EQ(c.LastError(), "Error: Couldn't read /nonexistent/ManUpdate.htm");
    EXPECT_FALSE(c.LoadText("<html>no lists at all</html>"));
    EXPECT_FALSE(c.Loaded());
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<ul><li>x\n";
    EXPECT_FALSE(c.LoadText(deep));
    EXPECT_FALSE(c.Loaded());
    // Rows outside tables and unfinished tags are dropped, not fatal.
    EXPECT_TRUE(c.LoadText("<tr><td>a<td>b\n<ul><li>x<table\n<li>y\n</ul>"));
    EXPECT_EQ(c.Root()->RowCount(), 2);
    // An item tag whose text is on the next line has an empty name.
    EXPECT_TRUE(c.LoadText("<ul><li>\nname\n</ul>"));
    EXPECT_EQ(c.Root()->Text(kEntryName, 0), "");
}

}  // namespace
}  // namespace manualupdate
