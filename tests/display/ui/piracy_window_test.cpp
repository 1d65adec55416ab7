// The piracy window over a fake view and chart manager: incidents at a
// chart position fill the tabs, the label and the report; a type box
// reaches the view's filter and collapses the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "display/ui/piracy_window.h"
#include "platform/chartkernel/variant.h"

namespace {

namespace ck = chartkernel;

TEST(PiracyWindow, IncidentsFillTheDetailsAndATypeBoxReachesTheView) {
    display::PiracyFilter filter;
    int applies = 0;
    display::PiracyLinks links;
    links.filter = [&] { return filter; };
    links.setFilter = [&](const display::PiracyFilter& f) { filter = f; };
    links.note = [] { return std::string("Reports of the last twelve months.|Source: IMB"); };
    links.incidents = [](const std::vector<ck::GUID>& ids, std::vector<chart::manager::TMapPiracy>* out) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            chart::manager::TMapPiracy p;
            p.date = ck::OleDateFromCivil(2011, 3, 1 + static_cast<int>(i), 14, 30);
            p.type = static_cast<int32_t>(i) + 1;
            p.texts[0] = "Sea Star";
            p.texts[2] = "Liberia";
            p.texts[3] = "IMB PRC";
            p.texts[4] = "Six armed robbers boarded the tanker at anchor.";
            out->push_back(p);
        }
        return int32_t{0};
    };
    links.applyLater = [&] { ++applies; };
    links.now = [] { return ck::OleDateFromCivil(2011, 3, 20); };
    links.kernelVersion = [] { return 403; };
    display::ui::TPiracyInfo window(links);
    window.expandedWidth = [] { return 820; };
    const std::vector<ck::GUID> objects(3);
    window.ShowForArea(&objects);
    window.show();

    auto* tabs = window.findChild<QTabBar*>("TabControlInfo");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_TRUE(tabs->tabText(0).endsWith("Armed Robbery"));  // the newest first
    EXPECT_EQ(window.findChild<QLabel*>("LabelInfoTop")->text(),
              "Vessel Name: Sea Star         Flag State: Liberia         Time: 14:30");
    EXPECT_TRUE(window.findChild<QPlainTextEdit*>("MemoInfo")->toPlainText().endsWith("IMB PRC"));
    EXPECT_TRUE(window.findChild<QPushButton*>("ButtonPiracyNote")->isEnabled());
    EXPECT_EQ(window.width(), 820);
    QDir().mkpath(PELVO_UI_PNG_DIR);
    EXPECT_TRUE(window.grab().save(PELVO_UI_PNG_DIR "/piracy.png"));

    window.findChild<QCheckBox*>("CheckBoxType5")->click();
    EXPECT_FALSE(filter.types[4]);
    EXPECT_EQ(applies, 1);
    EXPECT_EQ(window.width(), display::PiracyInfo::kCompactWidth);
    EXPECT_TRUE(window.findChild<QPushButton*>("ButtonHideDetails")->isHidden());

    window.findChild<QPushButton*>("ButtonPiracyNote")->click();
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("MemoNote")->toPlainText(),
              "Reports of the last twelve months.\nSource: IMB");
}

}  // namespace
