#include "manualupdate/containers/table.h"

#include <gtest/gtest.h>

#include "manualupdate/containers/kernel_registry.h"
#include "manualupdate/containers/row_cursor.h"
#include "manualupdate/containers/sort_order.h"
#include "support/temp_dir.h"

namespace manualupdate::containers {
namespace {

struct SchemaCase {
    const char* schema;
    std::vector<std::pair<std::string, ColumnType>> columns;
};

TEST(ContainerTable, SchemaGivesTypedColumns) {
    const SchemaCase cases[] = {
        {"T,name;B,layer;Tb,child;Tb,table",
         {{"name", ColumnType::Text}, {"layer", ColumnType::Byte}, {"child", ColumnType::Table}, {"table", ColumnType::Table}}},
        {"U,Agency;T,Abbr;T,Name;Tb,ds",
         {{"Agency", ColumnType::Uint}, {"Abbr", ColumnType::Text}, {"Name", ColumnType::Text}, {"ds", ColumnType::Table}}},
        {"G,guids;T,name", {{"guids", ColumnType::Guid}, {"name", ColumnType::Text}}},
        {"Text,foo,Foo caption,12", {{"foo", ColumnType::Text}}},
        {"Table,x;Un,i;Wt,w;Wx,v", {{"x", ColumnType::Table}, {"i", ColumnType::Interface}, {"w", ColumnType::WideText}, {"v", ColumnType::Word}}},
        {"X,foo;T;T,a", {{"a", ColumnType::Text}}},
        {";;T,a;;", {{"a", ColumnType::Text}}},
        {"D,d;P,p;M,m;A,a;G,g", {{"d", ColumnType::Double}, {"p", ColumnType::Point}, {"m", ColumnType::Multitude}, {"a", ColumnType::Array}, {"g", ColumnType::Guid}}},
    };
    for (const SchemaCase& c : cases) {
        Table t(c.schema);
        ASSERT_EQ(t.ColumnCount(), static_cast<int>(c.columns.size())) << c.schema;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            EXPECT_EQ(t.ColumnName(static_cast<int>(i)), c.columns[i].first) << c.schema;
            EXPECT_EQ(t.ColumnTypeOf(static_cast<int>(i)), c.columns[i].second) << c.schema;
        }
    }
    Table captioned("Text,foo,Foo caption,12");
    EXPECT_EQ(captioned.ColumnCaption(0), "Foo caption");
    EXPECT_EQ(captioned.ColumnTag(0), 12);
    EXPECT_EQ(Table("T,name").ColumnCaption(0), "name");
    EXPECT_EQ(captioned.ColumnTypeOf(99), ColumnType::Uint);
    EXPECT_EQ(captioned.ColumnName(99), "");
}

TEST(ContainerTable, RowsGrowColumnByColumn) {
    Table t("T,name;U,n");
    EXPECT_EQ(t.AddValue(0, std::string("a")), 0);
    EXPECT_EQ(t.RowCount(), 1);
    EXPECT_TRUE(t.SetValue(1, 4, uint32_t{9}));
    EXPECT_EQ(t.RowCount(), 5);
    EXPECT_FALSE(t.HasValue(1, 2));
    EXPECT_EQ(t.Number(1, 4), 9u);
    EXPECT_EQ(t.Text(0, 3), "");
    EXPECT_FALSE(t.HasValue(0, 5));
    // A value of the wrong kind is refused.
    EXPECT_EQ(t.AddValue(1, std::string("x")), -1);

    Table two("T,name");
    two.AddValue(0, std::string("r0"));
    two.AddValue(0, std::string("r1"));
    EXPECT_EQ(two.DeleteRow(0), 1);
    EXPECT_EQ(two.Text(0, 0), "r1");
    EXPECT_EQ(two.DeleteRow(7), 1);
}

TEST(ContainerTable, SubTablesAreOwnedAndCopiesRefuseThem) {
    auto* weak = new Table("T,x");
    Table t("T,name;Tb,child");
    t.AddValue(1, std::unique_ptr<Table>(weak));
    EXPECT_EQ(t.SubTable(1, 0), weak);
    EXPECT_EQ(t.FindTable(1, weak), 0);
    Table copy;
    EXPECT_FALSE(copy.CopyFrom(t));
    EXPECT_EQ(copy.ColumnCount(), 0);
    t.RemoveColumn(1);  // deletes the sub-table with the column
    EXPECT_EQ(t.ColumnCount(), 1);

    Table plain("T,a;U,b");
    plain.AddValue(0, std::string("x"));
    plain.AddValue(1, uint32_t{3});
    ASSERT_TRUE(copy.CopyFrom(plain));
    EXPECT_EQ(copy.Text(0, 0), "x");
    EXPECT_EQ(copy.Number(1, 0), 3u);
    plain.RemoveColumn(-1);
    EXPECT_EQ(plain.RowCount(), 0);
}

// A multitude cell owns its block like a sub-table; only a multitude suits
// the column, the cursor reads whether one is there, a copy refuses it.
TEST(ContainerTable, MultitudeCellsAreOwned) {
    Table t("T,name;M,many");
    EXPECT_EQ(t.AddValue(1, uint32_t{3}), -1);
    EXPECT_EQ(t.AddValue(1, std::make_unique<Multitude>(std::vector<uint8_t>{1, 2, 3, 4}, 2u)), 0);
    t.AddValue(0, std::string("with"));
    t.AddValue(0, std::string("without"));
    ASSERT_NE(t.MultitudeAt(1, 0), nullptr);
    EXPECT_EQ(t.MultitudeAt(1, 0)->Count(), 2u);
    EXPECT_EQ(t.MultitudeAt(1, 0)->Block().size(), 4u);
    EXPECT_EQ(t.MultitudeAt(1, 1), nullptr);
    RowCursor c(&t);
    EXPECT_EQ(c.GetAsText(1), "1");
    c.Next();
    EXPECT_EQ(c.GetAsText(1), "0");
    Table copy;
    EXPECT_FALSE(copy.CopyFrom(t));
    Multitude m(std::vector<uint8_t>(8), 1u);
    m.Clear();
    EXPECT_EQ(m.Count(), 0u);
    EXPECT_TRUE(m.Block().empty());
}

TEST(ContainerSortOrder, OrdersTextsWithoutCaseAndFollowsDeletes) {
    Table t("T,name;B,layer");
    for (const char* s : {"b", "A", "c"}) t.AddValue(0, std::string(s));
    SortOrder order;
    ASSERT_TRUE(order.Build(t, 0));
    EXPECT_EQ(order.Order(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(order.Map(0), 1);
    EXPECT_EQ(order.Map(7), 7);
    EXPECT_EQ(order.PositionOf(2), 2);
    EXPECT_FALSE(SortOrder().Build(t, 1));

    Table n("U,n");
    for (uint32_t v : {30u, 10u, 40u, 20u}) n.AddValue(0, v);
    ASSERT_TRUE(order.Build(n, 0));
    EXPECT_EQ(order.Order(), (std::vector<int>{1, 3, 0, 2}));
    order.RemoveRow(1);
    EXPECT_EQ(order.Order(), (std::vector<int>{2, 0, 1}));
}

TEST(ContainerRegistry, PathsAndValuesBelowTheKernelKey) {
    testsupport::TempDir dir;
    win::Registry store(dir.path() / "Registry.ini");
    store.WriteString(win::Registry::Root::LocalMachine, "SOFTWARE\\Z-Ivi\\CM93v3\\Enum", "KeyPath", "/opt/kernel");
    KernelRegistry reg(&store, win::Registry::Root::LocalMachine);
    EXPECT_EQ(reg.Path(), "SOFTWARE\\Z-Ivi");
    EXPECT_EQ(reg.ComposePath("\\CM93v3\\Enum\\"), "SOFTWARE\\Z-Ivi\\CM93v3\\Enum");
    EXPECT_EQ(reg.GetString("CM93v3\\Enum", "KeyPath"), "/opt/kernel");
    EXPECT_EQ(reg.GetString("CM93v3\\Enum", "Missing", "def"), "def");
    EXPECT_EQ(reg.GetString("Nowhere", "KeyPath"), "");
    EXPECT_FALSE(reg.SetKey(""));
    EXPECT_EQ(reg.Path(), "SOFTWARE\\Z-Ivi");
    EXPECT_TRUE(reg.Up(1));
    EXPECT_EQ(reg.Path(), "SOFTWARE");
    KernelRegistry deep(&store, win::Registry::Root::LocalMachine);
    EXPECT_FALSE(deep.Up(3));
    EXPECT_EQ(deep.Path(), "");
}

}  // namespace
}  // namespace manualupdate::containers
