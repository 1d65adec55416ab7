// NAVTEX receiver sentences into the masks and the ring.

#include <gtest/gtest.h>

#include "sensors/targets/navtex_input.h"
#include "target_fixture.h"

using namespace targets;

TEST(NavtexInput, NrmMasks) {
    shell::NavtexMaskMap masks;
    EXPECT_TRUE(ParseNRM("$CRNRM,2,1,0000FFFF,00000013,R", masks));
    ASSERT_EQ(masks.count("21"), 1u);
    EXPECT_EQ(masks["21"].stations, 0xFFFFu);
    EXPECT_EQ(masks["21"].subjects, 0x13u);
    EXPECT_FALSE(ParseNRM("$CRNRM,2,1,000FFFF,00000013,R", masks));  // seven digits
    EXPECT_TRUE(ParseNRM("$CRNRM,3,1,0000FFFF,00000013,C", masks));  // valid, nothing stored
    EXPECT_TRUE(ParseNRM("$CRNRM,0,1,0000FFFF,00000013,R", masks));
    EXPECT_EQ(masks.size(), 1u);
    EXPECT_FALSE(ParseNRM("$CRNRM,2,0,0000FFFF,00000013,R", masks));  // frequency 1..9
}

TEST(NavtexInput, NrxFieldRules) {
    const struct {
        const char* s;
        int ok;
    } cases[] = {
        {"$CRNRX,002,001,07,IE69,1,135600,27,06,2001,241,3,A,ZCZC_IE69", 1},
        {"$CRNRX,002,001,07,,1,135600,27,06,2001,241,3,A,ZCZC_IE69", 0},  // first needs the code
        {"$CRNRX,002,002,07,,,,,,,,,,TEXT", 1},                           // later ones need not
        {"$CRNRX,002,001,07,IE69,1,135600,27,06,,241,3,A,ZCZC", 0},       // no year
        {"$CRNRX,002,003,07,IE69,1,135600,27,06,2001,241,3,A,ZCZC", 0},   // number above total
        {"$CRNRX,002,001,07,IE-9,1,135600,27,06,2001,241,3,A,ZCZC", 1},   // '-' for a digit
        {"$CRNRX,2,001,07,IE69,1,135600,27,06,2001,241,3,A,ZCZC", 0},     // three digits
    };
    for (const auto& c : cases) EXPECT_EQ(CheckNRX(c.s), c.ok) << c.s;
}

TEST(NavtexInput, UnescapeText) {
    std::string text = "WORD^0D^0AWORD_2^41*IGNORED";
    UnescapeNmeaText(text);
    EXPECT_EQ(text, "WORD\nWORD 2A");

    // A malformed escape is shown as '*', never as a stray control character.
    std::string bad = "A^ 4B^4GC";
    UnescapeNmeaText(bad);
    EXPECT_EQ(bad, "A*B*C");
}

TEST(NavtexInput, MessagesAssembledIntoTheRing) {
    std::vector<shell::navtexmsgtyp> ring(301);
    int32_t newest = 299;
    NavtexAssembler a;
    const double now = 37069.7;  // 27 June 2001, shortly after the reception
    // Out of order: sentence 2 first.
    EXPECT_TRUE(a.HandleNRX("$CRNRX,002,002,07,,,,,,,,,,POSITION_58-12.0N_011-15.5E^0D^0ANNNN", 1, now, ring, newest));
    EXPECT_FALSE(a.newMessage);
    EXPECT_TRUE(
        a.HandleNRX("$CRNRX,002,001,07,IE69,1,135600,27,06,2001,241,5,A,ZCZC_IE69^0D^0A", 1, now, ring, newest));
    EXPECT_TRUE(a.newMessage);
    ASSERT_EQ(newest, 0);
    const shell::navtexmsgtyp& m = ring[0];
    EXPECT_STREQ(m.code, "IE69");
    EXPECT_EQ(m.freqIndex, 1);
    EXPECT_EQ(m.badChars, 5);
    EXPECT_EQ(m.text, "ZCZC IE69\nPOSITION 58-12.0N 011-15.5E\nNNNN");
    EXPECT_NE(m.position[1], 0);

    // Operator's notes survive a better copy of the same message.
    ring[0].text += "\nOperator Notes: keep clear";
    a.newMessage = false;
    a.HandleNRX("$CRNRX,001,001,08,IE69,1,140000,27,06,2001,241,1,A,ZCZC_IE69_CLEAN", 1, ring[0].received + 0.1, ring,
                newest);
    EXPECT_FALSE(a.newMessage);
    EXPECT_EQ(ring[0].text, "ZCZC IE69 CLEAN\nOperator Notes: keep clear");
    EXPECT_EQ(ring[0].badChars, 1);
    // Three days later it is a new message.
    a.HandleNRX("$CRNRX,001,001,09,IE69,1,140000,30,06,2001,241,0,A,ZCZC_IE69_AGAIN", 1, ring[0].received + 3.0, ring,
                newest);
    EXPECT_TRUE(a.newMessage);
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(FindNavtexMessage(ring, "IE69", 1, ring[0].received + 3.0), 1);
}
