#include "manualupdate/containers/row_cursor.h"

#include <gtest/gtest.h>

namespace manualupdate::containers {
namespace {

TEST(ContainerRowCursor, AgencyRowsAreWrittenAndReadTyped) {
    Table t("U,Agency;T,Abbr;T,Name;Tb,ds");
    RowCursor row(&t);
    EXPECT_EQ(row.Add(0, uint32_t{12345}), 0);
    EXPECT_EQ(row.CurrentRow(), 0);
    EXPECT_TRUE(row.SetText(1, 0, "AB"));
    auto* ds = new Table("G,guids;T,name");
    EXPECT_TRUE(row.Set(3, 0, std::unique_ptr<Table>(ds)));
    EXPECT_EQ(row.GetAsText(0), "12345");
    EXPECT_EQ(row.GetText(1), "AB");
    EXPECT_EQ(row.GetSubTable(3), ds);
    EXPECT_EQ(row.GetText(2), "");
    EXPECT_TRUE(row.GoToValue(0, 12345));
    EXPECT_FALSE(row.GoToValue(0, 1));
    EXPECT_EQ(row.ColumnIndex("Abbr"), 1);
    EXPECT_EQ(row.ColumnIndex("abbr"), -1);
}

TEST(ContainerRowCursor, ConvertingWritesByColumnType) {
    Table t("B,b;U,u;Tb,t;D,d;G,g;P,p;T,s");
    RowCursor row(&t);
    struct Case {
        int column;
        const char* text;
        std::string asText;  // empty: the write is refused
    } cases[] = {
        {0, "300", "44"},
        {1, "abc", "0"},
        {1, "4294967295", "-1"},
        {2, "1", ""},
        {3, "0.5", "0.5"},
        {4, "{00000000-0000-0000-0000-00000000000A}", "{00000000-0000-0000-0000-00000000000A}"},
        {4, "not a guid", "{00000000-0000-0000-0000-000000000000}"},
        {6, "text", "text"},
    };
    for (const Case& c : cases) {
        int r = row.AddText(c.column, c.text);
        if (c.asText.empty()) {
            EXPECT_EQ(r, -1) << c.text;
            continue;
        }
        ASSERT_GE(r, 0) << c.text;
        ASSERT_TRUE(row.GoTo(r));
        EXPECT_EQ(row.GetAsText(c.column), c.asText) << c.text;
    }
    EXPECT_EQ(row.GetAsText(5), "");
}

TEST(ContainerRowCursor, WalksInSortOrderAndDeletes) {
    Table t("T,name;U,n");
    RowCursor row(&t);
    for (const char* s : {"b", "A", "c"}) row.AddText(0, s);
    row.SortBy(0);
    ASSERT_TRUE(row.First());
    EXPECT_EQ(row.CurrentRow(), 1);
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.CurrentRow(), 0);
    ASSERT_TRUE(row.Next());
    EXPECT_FALSE(row.Next());
    EXPECT_EQ(row.CurrentRow(), 2);
    EXPECT_EQ(row.SearchStart(0, "C"), 2);
    EXPECT_EQ(row.SearchNext(0, "c"), 2);  // wraps to the top once

    ASSERT_TRUE(row.GoTo(0));  // row 1, "A"
    row.DeleteCurrent();
    EXPECT_EQ(row.RowCount(), 2);
    EXPECT_EQ(row.CurrentRow(), -1);
    ASSERT_TRUE(row.First());
    EXPECT_EQ(row.GetText(0), "b");

    Table one("T,name");
    RowCursor single(&one);
    single.AddText(0, "x");
    single.DeleteCurrent();
    EXPECT_EQ(single.RowCount(), 0);
    EXPECT_EQ(single.CurrentRow(), -1);
}

TEST(ContainerRowCursor, FindsByKeysAndByName) {
    Table t("T,a;T,b");
    RowCursor row(&t);
    const char* rows[][2] = {{"X", "N"}, {"Y", "Y"}, {"X", "Z"}, {"X", "Y"}};
    for (auto& r : rows) {
        int i = row.AddText(0, r[0]);
        row.SetText(1, i, r[1]);
    }
    EXPECT_EQ(row.FindByKeys("x;y"), 3);
    EXPECT_EQ(row.CurrentRow(), 3);
    EXPECT_EQ(row.FindByKeys("x;;"), 0);
    EXPECT_EQ(row.FindByKeys("x;y;z"), -1);
    EXPECT_EQ(row.FindByKeys(""), -1);
    EXPECT_EQ(row.FindWithName(0, "x", 1, "z"), 2);
    EXPECT_EQ(row.FindWithName(0, "x", -1, {}), 0);
    EXPECT_EQ(row.FindWithName(0, "q", -1, {}), -1);
    EXPECT_EQ(row.FindWord(1, "z", 0), 2);
    EXPECT_EQ(row.FindWord(1, "z", ','), -1);  // the end of the text is no comma
}

TEST(ContainerRowCursor, NullTableFailsQuietly) {
    RowCursor row(nullptr);
    EXPECT_FALSE(row.First());
    EXPECT_EQ(row.ColumnTypeOf(0), ColumnType::Uint);
    EXPECT_EQ(row.GetAsText(0), "");
    EXPECT_EQ(row.Add(0, uint32_t{1}), -1);
    row.Clear();
}

}  // namespace
}  // namespace manualupdate::containers
