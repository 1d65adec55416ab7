#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/win/code_page.h"
#include "platform/win/guid.h"
#include "platform/win/ole_date.h"
#include "platform/win/system_messages.h"

TEST(CodePage, EveryByteSurvivesTheTripThroughUtf16) {
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    const std::u16string wide = win::Cp1252ToUtf16(all);
    EXPECT_EQ(wide[0x80 - 1], u'\u20AC');  // euro sign
    EXPECT_EQ(wide[0xB0 - 1], u'\u00B0');  // degree sign
    EXPECT_EQ(win::Utf16ToCp1252(wide), all);
    EXPECT_EQ(win::BytesToUtf16(win::Utf16ToBytes(wide)), wide);
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(win::Utf16ToCp1252(u"a\u4E2Db"), "a?b");
    EXPECT_EQ(win::Utf16ToCp1252(u"\U0001F600"), "?");           // a surrogate pair is one character
    EXPECT_EQ(win::BytesToUtf16(std::string("A\0B", 3)), u"A");  // odd last byte dropped
}

TEST(OleDate, CalendarFieldsAndAutomationDatesAgree) {
    struct Case {
        double ole;
        int y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        {39478.5, 2008, 1, 31, 12, 0, 0},       {0.0, 1899, 12, 30, 0, 0, 0},       {-1.0, 1899, 12, 29, 0, 0, 0},
        {-1.25, 1899, 12, 29, 6, 0, 0},  // before the epoch the fraction still counts forwards
        {1.99997685, 1899, 12, 31, 23, 59, 58}, {2958465.0, 9999, 12, 31, 0, 0, 0},
    };
    for (const Case& c : cases) {
        win::SystemTime t;
        ASSERT_TRUE(win::VariantTimeToSystemTime(c.ole, &t)) << c.ole;
        EXPECT_EQ(t.year, c.y) << c.ole;
        EXPECT_EQ(t.month, c.mo) << c.ole;
        EXPECT_EQ(t.day, c.d) << c.ole;
        EXPECT_EQ(t.hour, c.h) << c.ole;
        EXPECT_EQ(t.minute, c.mi) << c.ole;
        EXPECT_EQ(t.second, c.s) << c.ole;
        double back = 0;
        ASSERT_TRUE(win::SystemTimeToVariantTime(t, &back));
        EXPECT_NEAR(back, c.ole, 1e-8);
    }
}

TEST(OleDate, RoundsToWholeSecondsAndRefusesWhatTheCalendarCannotHold) {
    win::SystemTime t;
    ASSERT_TRUE(win::VariantTimeToSystemTime(39478.5 + 0.6 / 86400.0, &t));
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.milliseconds, 0);
    ASSERT_TRUE(win::VariantTimeToSystemTime(39478.0 + 86399.7 / 86400.0, &t));  // rounds into the next day
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.month, 2);
    EXPECT_FALSE(win::VariantTimeToSystemTime(2958466.0, &t));
    EXPECT_FALSE(win::VariantTimeToSystemTime(-657435.0, &t));
    EXPECT_FALSE(win::VariantTimeToSystemTime(std::nan(""), &t));
    double v = 0;
    EXPECT_FALSE(win::EncodeDateTime(2008, 2, 30, 0, 0, 0, 0, &v));
    EXPECT_FALSE(win::EncodeDateTime(2008, 13, 1, 0, 0, 0, 0, &v));
    EXPECT_FALSE(win::EncodeDateTime(2008, 1, 1, 24, 0, 0, 0, &v));
    EXPECT_TRUE(win::EncodeDateTime(2008, 2, 29, 23, 59, 59, 999, &v));
}

TEST(Guid, TextIsBracedUpperCaseAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string g;
        ASSERT_TRUE(win::NewGuidText(&g));
        ASSERT_EQ(g.size(), 38u);
        EXPECT_EQ(g.front(), '{');
        EXPECT_EQ(g.back(), '}');
        EXPECT_EQ(g[9], '-');
        EXPECT_EQ(g[15], '4');  // version 4
        EXPECT_EQ(g.find_first_of("abcdef"), std::string::npos);
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(SystemMessages, KnownCodesHaveTheSystemsText) {
    EXPECT_EQ(win::SystemMessageText(21), "The device is not ready.");
    EXPECT_EQ(win::SystemMessageText(170), "The requested resource is in use.");
    EXPECT_EQ(win::SystemMessageText(static_cast<int32_t>(0x80070057)), "The parameter is incorrect.");
    EXPECT_EQ(win::SystemMessageText(static_cast<int32_t>(0x80004005)), "Unspecified error");
    EXPECT_EQ(win::SystemMessageText(static_cast<int32_t>(0x80070005)), "Access is denied.");
    EXPECT_EQ(win::SystemMessageText(0x1234567), "");
}
