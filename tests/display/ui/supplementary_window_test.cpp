#include <gtest/gtest.h>

#include <QDir>
#include <map>

#include "display/ui/supplementary_window.h"

using display::ui::SupplementaryProduct;
using display::ui::TSupplementaryDlg;

TEST(SupplementaryWindow, ListsTheProductsOfADatabaseAndSwitchesThem) {
    std::map<int32_t, bool> state{{80, false}, {229, true}};
    std::vector<std::tuple<std::string, int32_t, bool>> switched;
    TSupplementaryDlg window;
    window.databases = [] { return std::vector<std::string>{"Demo", "World"}; };
    window.products = [&](const std::string& db) {
        std::vector<SupplementaryProduct> list;
        if (db == "Demo") {
            list.push_back({"Admiralty Information Overlay (AIO)", 80, state[80]});
            list.push_back({"Piracy", 229, state[229]});
        }
        return list;
    };
    window.switchProduct = [&](const std::string& db, int32_t code, bool on) {
        switched.emplace_back(db, code, on);
        if (code == 80) return false;  // the chart refuses: the tick goes back
        state[code] = on;
        return on;
    };
    window.show();
    ASSERT_EQ(window.Databases()->count(), 2);
    ASSERT_EQ(window.Products()->count(), 2);
    EXPECT_EQ(window.Products()->item(1)->checkState(), Qt::Checked);
    window.Products()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(state[229]);
    window.Products()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(window.Products()->item(0)->checkState(), Qt::Unchecked);
    ASSERT_EQ(switched.size(), 2u);
    EXPECT_EQ(std::get<0>(switched[0]), "Demo");
    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(window.grab().save(PELVO_UI_PNG_DIR "/supplementary.png"));
    window.Databases()->setCurrentIndex(1);
    EXPECT_EQ(window.Products()->count(), 0);
}

// With the S-52 symbols on, the paper-chart products are shown but cannot be switched.
TEST(SupplementaryWindow, PaperChartProductsAreLockedWhileTheS52SymbolsAreOn) {
    TSupplementaryDlg window;
    window.databases = [] { return std::vector<std::string>{"Professional+"}; };
    window.products = [](const std::string&) {
        return std::vector<SupplementaryProduct>{{"Paper chart", 185, false}, {"Piracy", 229, false}, {"Other", 7, true}};
    };
    for (bool s52 : {true, false}) {
        window.s52Active = s52;
        window.Fill();
        ASSERT_EQ(window.Products()->count(), 3);
        EXPECT_EQ((window.Products()->item(0)->flags() & Qt::ItemIsEnabled) != 0, !s52);
        EXPECT_EQ((window.Products()->item(1)->flags() & Qt::ItemIsEnabled) != 0, !s52);
        EXPECT_TRUE(window.Products()->item(2)->flags() & Qt::ItemIsEnabled);
    }
}
