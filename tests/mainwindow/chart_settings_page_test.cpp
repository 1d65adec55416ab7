// The chart settings page over a configuration held in a table: a box
// writes its value and the display is applied, four shades off disables
// the contour depths, a start picked after the stop moves the stop, a
// contour typed below 0 counts as 0, and the page is grabbed to PNG.

#include "mainwindow/commands/chart_settings_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <map>

namespace {

TEST(ChartSettingsPage, WritesTheConfigurationAndApplies) {
    std::map<int, double> config{{25, 5}, {26, 30}, {28, 46000}, {29, 46010}, {33, 1}, {2, 1}};
    int applied = 0, rechecks = 0;
    mainwindow::ChartConfigAccess access;
    access.getBool = [&](int id) { return config[id] != 0; };
    access.getInt = [&](int id) { return static_cast<int>(config[id]); };
    access.getDouble = [&](int id) { return config[id]; };
    access.setBool = [&](int id, bool v) { config[id] = v ? 1 : 0; };
    access.setInt = [&](int id, int v) { config[id] = v; };
    access.setDouble = [&](int id, double v) { config[id] = v; };
    access.applied = [&] { ++applied; };
    access.routeRecheck = [&] { ++rechecks; };
    mainwindow::ChartSettingsPage page(access);
    page.resize(760, 420);
    EXPECT_TRUE(page.findChild<QCheckBox*>("ckCSSoundings")->isChecked());
    EXPECT_EQ(page.findChild<QSpinBox*>("udCSDeepCont")->value(), 30);

    page.findChild<QCheckBox*>("ckCSGrid")->click();
    EXPECT_EQ(config[10], 1);
    EXPECT_EQ(applied, 1);

    page.findChild<QCheckBox*>("ckCSFourShades")->click();
    EXPECT_EQ(config[33], 0);
    EXPECT_FALSE(page.findChild<QSpinBox*>("udCSShallowCont")->isEnabled());
    page.findChild<QCheckBox*>("ckCSFourShades")->click();

    // A start after the stop moves the stop to it; the route is checked again.
    const QDate later = QDate(1899, 12, 30).addDays(46020);
    page.findChild<QDateEdit*>("dtpCSDateDepStart")->setDate(later);
    EXPECT_EQ(config[28], 46020);
    EXPECT_EQ(config[29], 46020);
    EXPECT_EQ(rechecks, 1);

    page.findChild<QLineEdit*>("edCSShallowCont")->setText("-5");
    emit page.findChild<QLineEdit*>("edCSShallowCont")->textEdited("-5");
    EXPECT_EQ(config[25], 0);
    // While the mariner types, the up-down's change leaves the typed text alone.
    EXPECT_EQ(page.findChild<QLineEdit*>("edCSShallowCont")->text(), "-5");

    // The page buttons and the pages follow each other.
    EXPECT_EQ(page.Page(), 1);
    page.findChild<QRadioButton*>("rbCSPage3")->click();
    EXPECT_EQ(page.Page(), 3);
    page.ShowPage(2);
    EXPECT_TRUE(page.findChild<QRadioButton*>("rbCSPage2")->isChecked());

    QComboBox* dates = page.findChild<QComboBox*>("cbCSDateDep");
    emit dates->activated(10);
    EXPECT_EQ(config[27], 10);

    const QString folder = QDir::temp().filePath("pelvo3-settings-pages");
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/chart.png"));
}

}  // namespace
