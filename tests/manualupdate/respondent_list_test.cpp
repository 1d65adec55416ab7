#include "manualupdate/respondent_list.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace manualupdate {
namespace {

TEST(RespondentList, RemembersTwentyNamesAndTheLast) {
    testsupport::TempDir dir;
    win::Registry store(dir.path() / "Registry.ini");
    RespondentList list(&store);
    std::string why;
    EXPECT_FALSE(list.Confirm("  ", &why));
    EXPECT_EQ(why, "Name is Mandatory Attribute");
    EXPECT_TRUE(list.Names().empty());
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(list.Confirm("Officer " + std::to_string(i), &why));
    std::vector<std::string> names = list.Names();
    ASSERT_EQ(names.size(), RespondentList::kMaxNames);
    EXPECT_EQ(names.front(), "Officer 5");
    EXPECT_EQ(list.Last(), "Officer 24");
    ASSERT_TRUE(list.Confirm("officer 7", &why));  // again, in another case: one entry
    EXPECT_EQ(list.Names().size(), RespondentList::kMaxNames);
    EXPECT_EQ(list.Names().back(), "officer 7");
    EXPECT_EQ(list.Last(), "officer 7");
    // Kept across runs.
    win::Registry again(dir.path() / "Registry.ini");
    EXPECT_EQ(RespondentList(&again).Last(), "officer 7");
}

}  // namespace
}  // namespace manualupdate
