#include <gtest/gtest.h>

#include <clocale>

#include "platform/win/ini_file.h"
#include "support/temp_dir.h"
#include "weather/alarm_condition.h"

using testsupport::TempDir;
using weather::TWAlarmCondition;
using weather::TWAlarmSet;
using weather::TWAlarmTerm;

namespace {

TWAlarmTerm Term(TWAlarmCondition& c, int32_t cls, int32_t metric, int32_t cmp, double value, int32_t units) {
    TWAlarmTerm t(&c);
    t.attribute = *c.FindAttribute(cls, metric);
    t.comparison = cmp;
    t.value = value;
    t.units = units;
    return t;
}

struct Logged {
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& s) { lines.push_back(s); };
    }
};

}  // namespace

TEST(AlarmUnits, Conversions) {
    struct Case {
        int32_t from;
        double value;
        int32_t to;
        int32_t comparison;
        double expected;
    } cases[] = {
        {1, 1000, 0, 1, 100000},     {1, 1000, 2, 1, 750.062},        {65536, 100000, 1, 1, 1000},
        {65536, 100000, 16, 1, 1000}, {65536, 100000, 2, 1, 750.062}, {2, 750, 1, 1, 999.9173401665},
        {4, 20, 0, 1, 293.15},       {4, 100, 8, 1, 212},             {8, 212, 4, 1, 100},
        {8, 32, 16, 1, 273.15},      {16, 273.15, 4, 1, 0},           {16, 0, 8, 1, -459.67},
        {16, 300, 0, 1, 300},        {32, 20, 0, 1, 10.295798284720006}, {32, 1, 128, 1, 0.5147899142360003},
        {64, 10, 32, 1, 8.6839164215},   {512, 150, 32, 1, 2.91381},      {128, 10.75, 256, 1, 6},
        {128, 10.7499, 256, 1, 5},   {256, 5, 0, 1, 10.75},           {256, 5, 0, 2, 7.95},
        {256, 5, 0, 3, 10.75},       {256, 5.9, 128, 2, 7.95},        {256, 5, 32, 1, 20.882305},
        {1024, 1, 2048, 1, 3.280839895013123}, {1024, 2, 0, 1, 2},   {2048, 10, 0, 1, 3.048},
        {2048, 10, 4096, 1, 3.048},  {4096, 25.4, 8192, 1, 1},        {8192, 1, 1024, 1, 25.4},
        {16384, 50, 0, 1, 50},       {131072, 90, 0, 1, 90},          {5, 7, 0, 1, 7},
        {32, 12, 32, 1, 12},
    };
    for (const Case& c : cases) {
        double r = -1;
        ASSERT_EQ(TWAlarmCondition::ConvertUnits(c.from, c.value, c.to, &r, c.comparison), 0);
        EXPECT_NEAR(r, c.expected, 1e-5) << c.from << " -> " << c.to << " of " << c.value;
    }
    EXPECT_NE(TWAlarmCondition::ConvertUnits(1, 1, 2, nullptr, 1), 0);
}

TEST(AlarmUnits, BeaufortBandsAndNames) {
    EXPECT_EQ(TWAlarmCondition::SpeedToBeaufort(0), 0);
    EXPECT_EQ(TWAlarmCondition::SpeedToBeaufort(0.25), 1);
    EXPECT_EQ(TWAlarmCondition::SpeedToBeaufort(32.6), 11);
    EXPECT_EQ(TWAlarmCondition::SpeedToBeaufort(32.65), 12);
    EXPECT_EQ(TWAlarmCondition::SpeedToBeaufort(-3), 0);
    EXPECT_EQ(TWAlarmCondition::BeaufortToSpeed(0, true), 0.25);
    EXPECT_EQ(TWAlarmCondition::BeaufortToSpeed(10, true), 28.45);
    EXPECT_EQ(TWAlarmCondition::BeaufortToSpeed(11, true), 32.65);
    EXPECT_EQ(TWAlarmCondition::BeaufortToSpeed(11, false), 28.45);
    EXPECT_EQ(TWAlarmCondition::BeaufortToSpeed(12, false), 32.65);
    EXPECT_EQ(TWAlarmCondition::BeaufortToSpeed(-1, false), 32.65);
    EXPECT_EQ(TWAlarmCondition::GetUnitName(256, false), "Beaufort");
    EXPECT_EQ(TWAlarmCondition::GetUnitName(16, true), "°K");
    EXPECT_EQ(TWAlarmCondition::GetUnitName(3, true), "");
    std::vector<std::string> names;
    std::vector<int32_t> codes;
    weather::TWAttribute wind{4, 15, "Wind Speed"};
    ASSERT_EQ(TWAlarmCondition::GetUnitChoices(&wind, &names, &codes), 0);
    EXPECT_EQ(codes, (std::vector<int32_t>{128, 32, 64, 256}));
    EXPECT_EQ(names.front(), "Meters/Second");
    weather::TWAttribute windWave{9, 28, ""};
    codes.clear();
    TWAlarmCondition::GetUnitChoices(&windWave, &names, &codes);
    EXPECT_EQ(codes, (std::vector<int32_t>{32768}));
    weather::TWAttribute oddWind{4, 11, ""};
    codes.clear();
    TWAlarmCondition::GetUnitChoices(&oddWind, &names, &codes);
    EXPECT_TRUE(codes.empty());
}

TEST(AlarmTexts, DisplayIniAndExpressionForms) {
    // A decimal comma locale must not leak into any of the texts.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TWAlarmCondition c;
    TWAlarmSet set(&c);
    set.enabled = true;
    set.terms = {Term(c, 4, 15, 1, 20, 32), Term(c, 10, 25, 1, 4, 1024)};
    c.sets.push_back(set);
    EXPECT_EQ(set.GetText(), "Wind Speed (MISSING) above 20 kn  AND  Total Waves Height (MISSING) above 4 m");
    EXPECT_EQ(set.GetIniText(), "1;4,15,1,20.000000,32;10,25,1,4.000000,1024;");
    EXPECT_EQ(set.GetAlarmExpression(), "4,15,>,10.295798&10,25,>,4.000000");
    // No forecast: nothing is available, the expression is empty, enabled stays.
    EXPECT_FALSE(c.ValidateAllSets());
    EXPECT_EQ(c.GetAlarmExpression(), "");
    EXPECT_TRUE(c.sets[0].enabled);
    c.SetAvailableClasses({4, 10});
    EXPECT_TRUE(c.ValidateAllSets());
    EXPECT_EQ(c.GetAlarmExpression(), "4,15,>,10.295798&10,25,>,4.000000");
    EXPECT_EQ(c.sets[0].GetText(), "Wind Speed above 20 kn  AND  Total Waves Height above 4 m");
    struct Case {
        double value;
        int32_t units;
        int32_t cmp;
        const char* text;
        const char* expression;
    } cases[] = {
        {2.0004, 32, 1, "Wind Speed above 2 kn", "4,15,>,1.029786"},
        {1.2346, 128, 2, "Wind Speed below 1.235 m/s", "4,15,<,1.234600"},
        {5, 256, 1, "Wind Speed above 5 bft", "4,15,>,10.750000"},
        {5, 256, 2, "Wind Speed below 5 bft", "4,15,<,7.950000"},
        {5, 256, 7, "Wind Speed  5 bft", "4,15,,10.750000"},
    };
    for (const Case& k : cases) {
        TWAlarmTerm t = Term(c, 4, 15, k.cmp, k.value, k.units);
        t.available = true;
        EXPECT_EQ(t.GetText(), k.text);
        EXPECT_EQ(t.GetAlarmExpression(), k.expression);
    }
    EXPECT_EQ(TWAlarmTerm().GetText(), "");
    std::setlocale(LC_NUMERIC, old ? old : "C");
}

TEST(AlarmTexts, ReadingSetLines) {
    TWAlarmCondition c;
    struct Case {
        const char* line;
        bool reads;
        size_t terms;
        bool enabled;
    } cases[] = {
        {"1;4,15,1,20.000000,32;10,25,1,4.000000,1024;", true, 2, true},
        {"1;;4,15,1,20.000000,32;;", true, 1, true},
        {"2;4,15,1,20.5,32;", true, 1, false},
        {"0;4,15,1,20,5,32;", true, 1, false},  // value 20, units 5
        {"1;", true, 0, true},
        {"-1;4,15,1,20,32;", false, 0, false},
        {"x;4,15,1,20,32;", false, 0, false},
        {"1;99,1,1,5.000000,128;", false, 0, false},
        {"1;4,15,-1,5,128;", false, 0, false},
        {"1;4,15,1,abc,128;", false, 0, false},
        {"1;4,15,1,5;", false, 0, false},
    };
    for (const Case& k : cases) {
        TWAlarmSet s(&c);
        EXPECT_EQ(s.ParseIniText(k.line), k.reads) << k.line;
        if (!k.reads) continue;
        EXPECT_EQ(s.terms.size(), k.terms) << k.line;
        EXPECT_EQ(s.enabled, k.enabled) << k.line;
    }
    TWAlarmSet s(&c);
    ASSERT_TRUE(s.ParseIniText("0;4,15,1,20,5,32;"));
    EXPECT_EQ(s.terms[0].value, 20);
    EXPECT_EQ(s.terms[0].units, 5);
    // A term field longer than the working buffer is refused, not overrun.
    const std::string huge = "1;4,15,1," + std::string(60, '1') + ".000000,32;";
    EXPECT_FALSE(s.ParseIniText(huge));
    EXPECT_FALSE(s.ParseIniText("1;" + std::string(5000, ';')));
    EXPECT_FALSE(TWAlarmTerm().ParseIniText("4,15,1,20,32"));
}

TEST(AlarmSettings, LoadPassesOverBadLinesAndSaveKeepsTheRest) {
    TempDir dir;
    const auto file = dir.write("Weather.ini",
                                "[Weather Params]\nWindInKnots=1\n[Alarm Conditions]\nNumSets=5\n"
                                "Set0=1;4,15,1,20.000000,32;\nSet1=1;99,1,1,5.000000,128;\nSet2=1;\n"
                                "Set4=0;1,5,2,980.000000,1;\nMyNote=kept\n");
    Logged logged;
    TWAlarmCondition c(file);
    c.log = logged.sink();
    ASSERT_EQ(c.Load(), 0);
    // The unreadable line, the set without terms and the missing key are
    // passed over, logged, and the set after them is still read.
    ASSERT_EQ(c.sets.size(), 2u);
    EXPECT_EQ(c.sets[1].GetIniText(), "0;1,5,2,980.000000,1;");
    EXPECT_EQ(logged.lines.size(), 3u);
    ASSERT_EQ(c.Save(), 0);
    win::IniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("Alarm Conditions", "NumSets", 0), 2);
    EXPECT_EQ(ini.ReadString("Alarm Conditions", "Set1", ""), "0;1,5,2,980.000000,1;");
    EXPECT_EQ(ini.ReadString("Alarm Conditions", "MyNote", ""), "kept");
    EXPECT_EQ(ini.ReadString("Weather Params", "WindInKnots", ""), "1");
    TWAlarmCondition again(file);
    ASSERT_EQ(again.Load(), 0);
    EXPECT_EQ(again.sets.size(), 2u);

    // No file, no section or NumSets 0: no sets, and Save makes the file.
    TWAlarmCondition none(dir.file("missing/Weather.ini"));
    EXPECT_EQ(none.Load(), 0);
    EXPECT_TRUE(none.sets.empty());
    TWAlarmCondition fresh(dir.file("Fresh.ini"));
    fresh.sets.push_back(TWAlarmSet(&fresh));
    fresh.sets.back().terms.push_back(Term(fresh, 1, 5, 2, 980, 1));
    EXPECT_EQ(fresh.Save(), 0);
    EXPECT_NE(TempDir::read(dir.file("Fresh.ini")).find("Set0=0;1,5,2,980.000000,1;"), std::string::npos);
}

TEST(AlarmValidation, SetsMissingParametersAreSwitchedOffOnce) {
    TWAlarmCondition c;
    for (auto [cls, metric] : {std::pair{8, 28}, std::pair{1, 5}}) {
        TWAlarmSet s(&c);
        s.enabled = true;
        s.terms.push_back(Term(c, cls, metric, 1, 1, 0));
        c.sets.push_back(s);
    }
    c.ValidateAllSets();
    EXPECT_TRUE(c.TakeSetsSwitchedOff());  // nothing loaded: nothing switched off
    // A forecast with swell (any of its quantities) but no pressure.
    c.SetAvailableClasses({8, 4});
    EXPECT_EQ(c.availableAttributes.size(), 5u);
    EXPECT_FALSE(c.ValidateAllSets());
    EXPECT_TRUE(c.sets[0].enabled);
    EXPECT_FALSE(c.sets[1].enabled);
    EXPECT_FALSE(c.TakeSetsSwitchedOff());
    EXPECT_TRUE(c.TakeSetsSwitchedOff());
    EXPECT_EQ(c.GetAlarmExpression(), "8,28,>,1.000000");
}
