#include <gtest/gtest.h>

#include "weather/alarm_editor.h"

using weather::TWAlarmCondition;
using weather::TWAlarmSet;
using weather::TWAlarmTerm;

TEST(AlarmEditor, ListTextsFollowTheOrRule) {
    TWAlarmCondition c;
    for (int i = 0; i < 3; ++i) {
        TWAlarmSet s(&c);
        s.enabled = true;
        TWAlarmTerm t(&c);
        weather::StoreAlarmTerm(&t, *c.FindAttribute(4, 15), true, std::to_string(10 + i), 32);
        s.terms = {t, t};
        c.sets.push_back(s);
    }
    auto items = weather::AlarmSetItems(c);
    EXPECT_EQ(items[0].rfind("Wind Speed", 0), 0u);
    EXPECT_EQ(items[1].rfind("OR: ", 0), 0u);
    EXPECT_EQ(items[2].rfind("OR: ", 0), 0u);
    c.sets[0].enabled = false;
    items = weather::AlarmSetItems(c);
    EXPECT_EQ(items[0].rfind("OR: ", 0), 0u);
    EXPECT_EQ(items[1].rfind("Wind Speed", 0), 0u);
    for (auto& s : c.sets) s.enabled = false;
    EXPECT_EQ(weather::AlarmSetItems(c)[1].rfind("Wind Speed", 0), 0u);
    const auto terms = weather::AlarmTermItems(c.sets[0]);
    EXPECT_EQ(terms[0], "Wind Speed (MISSING) above 10 kn AND");
    EXPECT_EQ(terms[1], "Wind Speed (MISSING) above 10 kn");
}

TEST(AlarmEditor, LimitsTypedBoundedAndStored) {
    struct Case {
        int32_t metric;
        double typed;
        double stored;
    } cases[] = {
        {24, -30, 330}, {24, 725, 5},   {14, 3599, 359},  {14, 3600, 359.9}, {14, -3500, 0},
        {32, 120, 100}, {21, -5, 0},    {25, -1, 0},      {11, -20, -20},    {35, -0.5, -0.5},
    };
    for (const Case& k : cases) EXPECT_NEAR(weather::BoundAlarmLimit(k.metric, k.typed), k.stored, 1e-9) << k.typed;
    double v = 0;
    EXPECT_TRUE(weather::ReadAlarmLimit("4.5", &v));
    EXPECT_EQ(v, 4.5);
    EXPECT_TRUE(weather::ReadAlarmLimit("4,5", &v));
    EXPECT_EQ(v, 4.5);
    EXPECT_FALSE(weather::ReadAlarmLimit("4.5 m", &v));
    EXPECT_EQ(weather::ShowAlarmLimit(4.5), "4.5");

    TWAlarmCondition c;
    TWAlarmTerm t(&c);
    weather::StoreAlarmTerm(&t, *c.FindAttribute(4, 15), true, "5.7", 256);
    EXPECT_EQ(t.value, 5);  // a whole Beaufort force
    weather::StoreAlarmTerm(&t, *c.FindAttribute(4, 15), false, "no number", 0);
    EXPECT_EQ(t.value, 5);
    EXPECT_EQ(t.comparison, 2);
    EXPECT_EQ(t.units, 256);

    // OK: one unit needs no choice; several need one; the value must read.
    EXPECT_TRUE(weather::AlarmTermOkEnabled(true, true, "10", 1, false));
    EXPECT_FALSE(weather::AlarmTermOkEnabled(true, true, "10", 4, false));
    EXPECT_TRUE(weather::AlarmTermOkEnabled(true, true, "10", 4, true));
    EXPECT_FALSE(weather::AlarmTermOkEnabled(true, false, "10", 1, true));
    EXPECT_FALSE(weather::AlarmTermOkEnabled(true, true, "", 1, true));
    EXPECT_FALSE(weather::AlarmTermOkEnabled(true, true, "10", 0, true));

    // Without a forecast the whole table is offered; with one, its parameters.
    EXPECT_EQ(weather::AlarmParameterChoices(c, false).size(), 18u);
    c.SetAvailableClasses({4, 10});
    EXPECT_EQ(weather::AlarmParameterChoices(c, false).size(), 5u);
    EXPECT_EQ(weather::AlarmParameterChoices(c, true).size(), 18u);
}
