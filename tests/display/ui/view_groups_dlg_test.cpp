#include <gtest/gtest.h>

#include <QDir>

#include "chart/viewing_group_modes.h"
#include "display/map_configs.h"
#include "display/ui/view_groups_dlg.h"

using namespace display;

namespace {

QTreeWidgetItem* ItemOf(QTreeWidget* tree, int32_t id) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id) return *it;
    return nullptr;
}

}  // namespace

TEST(ViewGroupsModel, NodesResetAndDescriptions) {
    chart::TViewingGroupModeTables trees;
    TMapConfigs configs;
    configs.AttachTrees(trees);
    configs.SetCurrentMode(0);
    ViewGroupsModel model(trees, configs);
    model.TakeCurrentTree(true);
    EXPECT_EQ(model.ResetCaption(), "Reset to Base");
    for (const ViewGroupNode& n : model.Nodes()) EXPECT_NE(n.id, 2000);
    const auto nodes = model.Nodes();
    ASSERT_FALSE(nodes.empty());
    // The display base cannot be switched: shown on, without its groups.
    EXPECT_EQ(nodes[0].id, 0);
    EXPECT_TRUE(nodes[0].on);
    EXPECT_EQ(nodes[1].depth, 0);

    model.Reset();
    EXPECT_FALSE(trees.Tree(0).IsOn(20000, false));
    EXPECT_TRUE(trees.Tree(0).IsOff(30000, true));
    EXPECT_TRUE(configs.changed);
    EXPECT_EQ(configs.applyCountdown, 2);
    configs.SetCurrentMode(3);
    model.TakeCurrentTree(false);
    EXPECT_EQ(model.ResetCaption(), "Reset to Other");
}

TEST(ViewGroupsDlg, CheckingAGroupSwitchesTheModeTreeAndTheCatalogueFollows) {
    chart::TViewingGroupModeTables trees;
    TMapConfigs configs;
    configs.AttachTrees(trees);
    configs.SetCurrentMode(2);
    configs.Current().SyncFromViewingGroups(trees.Tree(2));
    ASSERT_TRUE(configs.Current().GetBool(cfg::kSoundingsAll));
    ViewGroupsModel model(trees, configs);
    configs.viewGroupsClickInProgress = [&] { return model.ClickInProgress(); };
    ui::TViewGroupsDlg dialog(model);
    dialog.resize(350, 644);
    dialog.show();
    QTreeWidgetItem* soundings = ItemOf(dialog.Tree(), 33010);
    ASSERT_NE(soundings, nullptr);
    EXPECT_EQ(soundings->checkState(0), Qt::Checked);
    soundings->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(trees.Tree(2).IsOn(33010, false));
    EXPECT_FALSE(configs.Current().GetBool(cfg::kSoundingsAll));
    EXPECT_TRUE(trees.Tree(1).IsOn(33010, false)) << "the other modes keep theirs";

    // A setting changed elsewhere shows in the open window once refreshed.
    configs.Current().SetBool(cfg::kSoundingsAll, true);
    dialog.RefreshTree(true);
    EXPECT_EQ(ItemOf(dialog.Tree(), 33010)->checkState(0), Qt::Checked);

    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(dialog.grab().save(PELVO_UI_PNG_DIR "/viewing_groups.png"));
}
