// The alarm page through its controls: a new set made by its first term,
// a Beaufort limit kept whole, sets greyed while their parameters are
// missing and switched on once a forecast has them, the "OR: " texts, and
// deleting the last term deleting the set.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "support/temp_dir.h"
#include "weather/ui/alarm_editor_page.h"
#include "weather/weather_manager2.h"
#include "../weather_fixtures.h"

namespace {

using testsupport::TempDir;

void Choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
}

TEST(AlarmEditorPage, SetsAndTermsThroughTheControls) {
    TempDir dir;
    weathertest::RecordingView view;
    weather::WeatherManager2 manager(dir.file("Weather.ini"));
    ASSERT_EQ(manager.Init(&view), weather::S_OK);
    int applied = 0;
    weather::AlarmEditorPage page(manager, [&] { ++applied; });
    page.show();
    page.Enter();
    EXPECT_EQ(page.sets()->count(), 0);

    // No forecast: the whole table is offered and "Allow Missing" cannot change.
    page.AddSet();
    EXPECT_TRUE(page.editorRow()->isVisible());
    EXPECT_EQ(page.ok()->text(), "Add");
    EXPECT_TRUE(page.allowMissing()->isChecked());
    EXPECT_FALSE(page.allowMissing()->isEnabled());
    EXPECT_EQ(page.parameter()->count(), 18);
    EXPECT_FALSE(page.value()->isVisible());
    Choose(page.parameter(), "Wind Speed");
    EXPECT_TRUE(page.value()->isVisible());
    page.above()->setChecked(true);
    page.value()->setText("abc");
    EXPECT_FALSE(page.ok()->isEnabled());
    page.value()->setText("5,7");
    ASSERT_GE(page.unit()->count(), 2);
    Choose(page.unit(), "Beaufort");
    ASSERT_TRUE(page.ok()->isEnabled());
    page.StoreTerm();
    auto& conditions = manager.GetAlarmCondition();
    ASSERT_EQ(conditions.sets.size(), 1u);
    ASSERT_EQ(conditions.sets[0].terms.size(), 1u);
    EXPECT_EQ(conditions.sets[0].terms[0].value, 5);  // a whole force
    EXPECT_FALSE(conditions.sets[0].enabled);
    // The editor is ready for a further term: a direction has one unit, shown as a label.
    EXPECT_EQ(page.ok()->text(), "Add");
    Choose(page.parameter(), "Total Waves Height");
    page.below()->setChecked(true);
    page.value()->setText("4.5");
    if (page.unit()->isVisible()) Choose(page.unit(), page.unit()->itemText(0));
    ASSERT_TRUE(page.ok()->isEnabled());
    page.StoreTerm();
    ASSERT_EQ(conditions.sets[0].terms.size(), 2u);
    EXPECT_EQ(conditions.sets[0].terms[1].value, 4.5);
    EXPECT_EQ(page.terms()->count(), 2);
    EXPECT_TRUE(page.terms()->item(0)->text().endsWith(" AND"));
    Choose(page.parameter(), "Total Waves Direction");
    EXPECT_TRUE(page.unitLabel()->isVisible());
    EXPECT_FALSE(page.unit()->isVisible());

    // Missing parameters: the set cannot be switched on.
    page.Enter();
    ASSERT_EQ(page.sets()->count(), 1);
    EXPECT_FALSE(page.sets()->item(0)->flags() & Qt::ItemIsUserCheckable);

    // A forecast with wind and waves: the set can be switched on, and applies.
    ASSERT_TRUE(manager.LoadWeatherFile(dir.write("f.grb", weathertest::FixtureForecast()).string()));
    conditions.ValidateAllSets();
    page.Enter();
    ASSERT_TRUE(page.sets()->item(0)->flags() & Qt::ItemIsUserCheckable);
    page.sets()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(conditions.sets[0].enabled);
    EXPECT_GT(applied, 0);
    EXPECT_FALSE(manager.GetAlarmExpression().empty());

    // A second enabled set lists with "OR: ".
    page.AddSet();
    Choose(page.parameter(), "Pressure");
    page.below()->setChecked(true);
    page.value()->setText("980");
    if (page.unit()->isVisible()) Choose(page.unit(), page.unit()->itemText(0));
    page.StoreTerm();
    page.Enter();
    ASSERT_EQ(page.sets()->count(), 2);
    page.sets()->item(1)->setCheckState(Qt::Checked);
    EXPECT_FALSE(page.sets()->item(0)->text().startsWith("OR: "));
    EXPECT_TRUE(page.sets()->item(1)->text().startsWith("OR: "));
    page.sets()->setCurrentRow(0);
    page.EditSet();
    page.terms()->setCurrentRow(0);
    page.EditTerm();
    EXPECT_EQ(page.ok()->text(), "Set");
    EXPECT_EQ(page.value()->text(), "5");
    page.resize(760, 300);
    const QDir out(PELVO_WEATHER_OUTPUT_DIR);
    QDir().mkpath(out.path());
    page.grab().save(out.filePath("weather-alarms.png"));
    page.EditSet();  // pressed again: back to the sets
    EXPECT_FALSE(page.termsPanel()->isVisible());
    EXPECT_TRUE(page.sets()->isEnabled());

    // Deleting the only term of a set deletes the set.
    page.sets()->setCurrentRow(1);
    page.EditSet();
    page.terms()->setCurrentRow(0);
    page.DeleteTerm();
    EXPECT_EQ(conditions.sets.size(), 1u);
    page.Leave();
    EXPECT_NE(TempDir::read(dir.file("Weather.ini")).find("NumSets=1"), std::string::npos);
}

}  // namespace
