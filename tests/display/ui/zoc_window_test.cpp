#include <gtest/gtest.h>

#include <QDir>

#include "display/ui/zoc_window.h"
#include "display/zoc_table.h"

using namespace display;

TEST(ZocTable, CellsExplanationsAndColumnRule) {
    EXPECT_EQ(ZocCell(0, 1), "A1");
    EXPECT_EQ(ZocCell(1, 6), "Unassessed");
    EXPECT_EQ(ZocCell(9, 9), "");
    EXPECT_EQ(ZocDepthExamples(1), "ZOC A1:\nDepth\t(Accuracy)\n10 m\t(\u00b1 0.6 m)\n30 m\t(\u00b1 0.8 m)\n"
                                   "100 m\t(\u00b1 1.5 m)\n1000 m\t(\u00b1 10.5 m)\n");
    EXPECT_NE(ZocDepthExamples(4).find("1000 m\t(\u00b1 52.0 m)"), std::string::npos);
    EXPECT_EQ(ZocDepthExamples(5), "");
    EXPECT_EQ(ZocExplanation(3, 0), "");  // "Seafloor Coverage" opens nothing
    EXPECT_EQ(ZocExplanation(1, 2), "");
    EXPECT_EQ(ZocExplanation(3, 4), "");
    EXPECT_EQ(ZocExplanation(0, 0).substr(0, 4), "ZOC:");
    EXPECT_NE(ZocExplanation(4, 3).find("Modern survey echosounder:"), std::string::npos);
    EXPECT_EQ(ZocFixedColumnFor(1090).width, 400);
    EXPECT_EQ(ZocFixedColumnFor(1089).column, 4);
    EXPECT_EQ(ZocFixedColumnFor(1089).width, 420);
    EXPECT_EQ(ZocFixedColumnFor(500).width, 115);
}

TEST(ZocWindow, ExplanationOpensAndTheNextPressClosesIt) {
    ui::TZocDlg window;
    window.show();
    EXPECT_EQ(window.Grid()->item(0, 0)->text().toStdString(), "\u00b15m + 5% depth");
    window.CellPressed(2, 1);
    EXPECT_TRUE(window.ExplanationShown());
    EXPECT_TRUE(window.Explanation().startsWith("ZOC A1:"));
    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(window.grab().save(PELVO_UI_PNG_DIR "/zoc.png"));
    window.CellPressed(4, 1);  // only closes
    EXPECT_FALSE(window.ExplanationShown());
    window.CellPressed(3, 5);
    EXPECT_FALSE(window.ExplanationShown());
}
