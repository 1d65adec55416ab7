#include <random>

#include "sensors/input_fixture.h"

namespace sensortest {
namespace {

using namespace sensors;

// Records what the dispatcher hands to the handler of one code.
class DispatchTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        for (int code : {kMTW, kPRTNS, kROT, kPESSD, kPANZS}) {
            ClearSentenceHandlers(code);
            Record(code);
        }
    }
    void Record(int code) {
        AddSentenceHandler(code, [this](const SentenceContext& c) {
            seen.push_back({c.slot, c.queueIndex, c.line, c.rawLine, c.talkerIndex, c.code});
            return 0u;
        });
    }
    struct Seen {
        int slot, queue;
        std::string line, raw;
        int talker, code;
    };
    std::vector<Seen> seen;
};

TEST(SentenceTables, TalkersAndFormattersByTheirTables) {
    struct {
        const char* text;
        int talker;
    } talkers[] = {{"$GP", 1},  {"$LC", 2},  {"$GN", 6},  {"$II", 8}, {"!AI", 10},
                   {"$HE", 12}, {"$TI", 20}, {"$XX", 99}, {"!GP", 99}};
    for (auto& t : talkers) EXPECT_EQ(TalkerIndex(t.text), t.talker) << t.text;
    struct {
        const char* text;
        int code;
    } formatters[] = {{"$GPGGA", 1}, {"$HEHDT", 6},  {"$GPZDA", 14}, {"!AIVDM", 22}, {"!AIVDO", 23},
                      {"$GPVDM", 0}, {"$HETHS", 27}, {"!RATTD", 36}, {"$IINRM", 39}, {"$GPXXX", 0}};
    for (auto& f : formatters) EXPECT_EQ(FormatterCode(f.text), f.code) << f.text;
}

TEST_F(DispatchTest, CompleteSentenceReachesItsHandlerConvertedAndRaw) {
    Feed(3, Frame("$IIMTW,,C") + Frame("$IIMTW,17.5,C") + Frame("$XXMTW,,,C"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].line, "$IIMTW 0 C") << "an empty field reads as 0";
    EXPECT_EQ(seen[0].raw, "$IIMTW,,C");
    EXPECT_EQ(seen[0].talker, 8);
    EXPECT_EQ(seen[0].slot, 3);
    EXPECT_EQ(seen[1].line, "$IIMTW 17.5 C");
    EXPECT_EQ(seen[2].line, "$XXMTW 0 0 C") << "two empty fields give two zeros";
    EXPECT_EQ(seen[2].talker, 99) << "an unknown talker still gives the formatter";
    EXPECT_EQ(SlotCounters(3).sentences, 3u);
}

TEST_F(DispatchTest, BadChecksumsAreDroppedAndCounted) {
    const std::string good = Frame("$IIMTW,12.0,C");
    std::string wrong = good;
    wrong[wrong.size() - 3] = wrong[wrong.size() - 3] == '0' ? '1' : '0';
    Feed(0, wrong);
    Feed(0, "$IIMTW,12.0,C*ZZ\r\n");
    Feed(0, "$IIMTW,12.0,C*4\r\n");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(SlotCounters(0).checksumErrors, 3u);
    // Lower-case hexadecimal is a checksum too.
    std::string lower = good;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower.replace(0, lower.find('*'), good.substr(0, good.find('*')));
    Feed(0, lower);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DispatchTest, MissingChecksumDependsOnTrackControl) {
    shell::SettingsBlock.tcApType = 0;  // track control available
    Feed(1, "$IIMTW,12.0,C\r\n");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(SlotCounters(1).missingChecksum, 1u);
    Feed(1, "$PRTNS,C,1\r\n");
    ASSERT_EQ(seen.size(), 1u) << "the navigation peer sends without checksum";
    EXPECT_EQ(seen[0].code, kPRTNS);
    shell::SettingsBlock.tcApType = 3;  // no track control: sentences without checksum are taken
    Feed(1, "$IIMTW,12.0,C\r\n");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DispatchTest, SentenceSplitOverReadsIsAssembledUnlessANewOneStarts) {
    const std::string s = Frame("$IIMTW,9.5,C");
    Feed(2, s.substr(0, 8));
    Feed(2, s.substr(8));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line, "$IIMTW 9.5 C");

    Feed(2, s.substr(0, 8));
    Feed(2, s);  // a read that starts with '$' drops the unfinished part
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(SlotCounters(2).interrupted, 1u);
    // A start character in the middle of a read also starts afresh.
    Feed(2, "$IIMTW,1" + s);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(SlotCounters(2).checksumErrors, 0u);
}

TEST_F(DispatchTest, OverlongSentenceIsDroppedAtTheLimit) {
    Feed(4, "$IIMTW," + std::string(200, '1') + "*00\r\n" + Frame("$IIMTW,3.0,C"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line, "$IIMTW 3.0 C");
    EXPECT_EQ(SlotCounters(4).overlong, 1u);
    // A sentence of exactly 159 characters before the checksum is still taken.
    std::string body = "$IIMTW,";
    body += std::string(159 - body.size() - 2, '7') + ",C";
    ASSERT_EQ(body.size(), 159u);
    Feed(4, Frame(body));
    EXPECT_EQ(SlotCounters(4).overlong, 2u) << "159 characters plus the '*' reach the limit";
    body.erase(10, 4);
    Feed(4, Frame(body));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DispatchTest, SpacesBecomeUnderscoresExceptInRot) {
    Feed(0, Frame("$IIMTW,1 2,C") + Frame("$HEROT,1 2,A"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, "$IIMTW 1_2 C");
    EXPECT_EQ(seen[1].line, "$HEROT 1 2 A");
}

TEST_F(DispatchTest, BytesAfterTheChecksumEndTheSentence) {
    std::string s = Frame("$IIMTW,5.0,C");
    s.insert(s.size() - 2, "JUNK");
    Feed(0, s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line, "$IIMTW 5.0 C");
}

TEST_F(DispatchTest, SentencesWithoutLineEndsBetweenThemAreAllTaken) {
    std::string a = Frame("$IIMTW,1.0,C"), b = Frame("$IIMTW,2.0,C");
    a.resize(a.size() - 2);
    b.resize(b.size() - 2);
    Feed(0, a + b + "\n");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, "$IIMTW 1.0 C");
    EXPECT_EQ(seen[0].raw, "$IIMTW,1.0,C");
    EXPECT_EQ(seen[1].line, "$IIMTW 2.0 C");
    EXPECT_EQ(SlotCounters(0).interrupted, 0u);
}

TEST_F(DispatchTest, UnknownSentencesAndProprietaryRules) {
    Feed(0, Frame("$GPXYZ,1,2") + Frame("$PFOO1,1"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(SlotCounters(0).unknown, 2u);
    // An autopilot input of kind 45 drops other proprietary sentences at once.
    Source(kFnAutopilot, 5, 45);
    Feed(5, Frame("$PANZS,T,A,1") + Frame("$PESSD,1.0,x,2.0"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, kPESSD);
    // The track-control input of a type 0 autopilot takes its status sentence.
    Source(kFnTrackControl, 6, 0);
    Feed(6, Frame("$PANZS,T,A,1"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].code, kPANZS);
}

// A compass's HDG is no heading the own ship takes; the input keeps that it came.
TEST_F(DispatchTest, AMagneticHeadingIsCountedOnItsInput) {
    EXPECT_FALSE(MagneticHeadingArriving(3));
    Feed(3, Frame("$SDHDG,231.5,,,10.9,W") + Frame("$GPXYZ,1,2"));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(SlotCounters(3).unknown, 2u);
    EXPECT_EQ(SlotCounters(3).magneticHeadings, 1u);
    EXPECT_TRUE(MagneticHeadingArriving(3));
    EXPECT_FALSE(MagneticHeadingArriving(4));
    EXPECT_FALSE(MagneticHeadingArriving(kInputSlots));
}

TEST_F(DispatchTest, ReplayIgnoresLiveInputAndBadSlotsChangeNothing) {
    inputFlags.replayMode = true;
    Feed(0, Frame("$IIMTW,5.0,C"));
    EXPECT_TRUE(seen.empty());
    inputFlags.replayMode = false;
    EXPECT_EQ(ParseInputBytes(19, -1, "$IIMTW", 6), 0u);
    EXPECT_EQ(ParseInputBytes(-1, -1, "$IIMTW", 6), 0u);
    EXPECT_EQ(ParseInput(0, -1, 0), 0u);
}

TEST_F(DispatchTest, MonitorControlInputStaysAliveOnAnyByte) {
    Source(kFnMonitorControl, 7, 0);
    Feed(7, "\x02\x10xyz");
    EXPECT_EQ(shell::sensorTimeouts[18], 30);
}

TEST_F(DispatchTest, LineNoiseAndEndlessLinesNeverHideTheNextGoodSentence) {
    std::mt19937 rng(7);
    std::string noise;
    for (int i = 0; i < 200000; ++i) noise += static_cast<char>(rng() & 0xFF);
    Feed(8, noise);
    Feed(8, "$GPGGA," + std::string(10 * 1024, '9'));  // 10 kB, no line end
    Feed(8, std::string(10 * 1024, ','));
    Feed(8, Frame("$IIMTW,21.5,C"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().line, "$IIMTW 21.5 C");
    const InputCounters& c = SlotCounters(8);
    EXPECT_GT(c.noise, 0u);
    EXPECT_GT(c.overlong, 0u);
    EXPECT_GT(c.checksumErrors + c.unknown + c.missingChecksum + c.overlong + c.interrupted, 0u);
}

}  // namespace
}  // namespace sensortest

namespace sensortest {
namespace {

using namespace sensors;
using RobustnessTest = InputTest;

// Well-framed sentences whose fields are garbage: every handler must refuse
// them quietly, whatever the configured kinds.
TEST_F(RobustnessTest, GarbageFieldsWithGoodChecksumsNeverCrashAHandler) {
    const char* addresses[] = {"$GPGGA",   "$GPGLL",   "$GPVTG", "$GPRMC", "$HEHDT", "$GNGNS", "$SDDPT",
                               "$SDDBT",   "$YXMTW",   "$RAOSD", "$VWVHW", "$GPZDA", "$WIMWV", "$HEROT",
                               "$VDVBW",   "$GPDTM",   "$AGRSA", "$DFBRG", "$HETHS", "$IIVDR", "$PANZSTA",
                               "$PANZSRR", "$PANZRSA", "$PADRT", "$IICTS", "$PESSD", "$PESSA", "$PRTNT",
                               "$PRTNS",   "$DNCN",    "$DNPSR", "$PGIST", "$PODNC", "$PRHO",  "$POBLN"};
    const std::string alphabet = "0123456789.-,,,,ATVNSEWRMKfFDCP_ nanINF*";
    std::mt19937 rng(11);
    for (int round = 0; round < 4; ++round) {
        SetUp();
        shell::SettingsBlock.tcApType = round;
        settingsfile::settingsFileValues.program.enable_zuderidsync = true;
        settingsfile::settingsFileValues.program.new_dezeza_format = round % 2 == 1;
        const int kinds[][8] = {{1, 10, 20, 40, 30, 0, 0, 0},
                                {3, 11, 24, 42, 31, 0, 0, 0},
                                {2, 12, 21, 41, 32, 0, 0, 0},
                                {0, 13, 22, 43, 30, 0, 0, 0}};
        Source(kFnPosition1, 0, kinds[round][0]);
        Source(kFnPosition2, 0, kinds[round][0]);
        Source(kFnCogSog1, 0, kinds[round][1]);
        Source(kFnHeading1, 0, kinds[round][2]);
        Source(kFnHeading2, 0, kinds[round][2]);
        Source(kFnSpeedLog, 0, kinds[round][3]);
        Source(kFnDepth, 0, kinds[round][4]);
        Source(kFnWind, 0, 0);
        Source(kFnTrackControl, 0, 0);
        Source(kFnIntegrityMonitor, 0, 54);
        for (int i = 0; i < 5000; ++i) {
            std::string s = addresses[rng() % (sizeof addresses / sizeof addresses[0])];
            const int n = static_cast<int>(rng() % 120);
            for (int k = 0; k < n; ++k) {
                const char c = alphabet[rng() % alphabet.size()];
                if (c != '*') s += c;
            }
            Feed(0, Frame(s));
        }
        EXPECT_GT(SlotCounters(0).sentences, 0u);
    }
}

}  // namespace
}  // namespace sensortest
