#include "nmea/sentence_validator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "nmea/nmea_test_lines.h"

using namespace nmea;

namespace {

using nmeatest::Sentence;

enum class Outcome { Pass, Syntax, Checksum };

struct Checked {
    bool ok;
    nmea_sentence_info info;
    nmea_error_counts counts;
    std::string out;
};

Checked Check(const std::string& sentence) {
    Checked c{};
    std::vector<char> buf(sentence.begin(), sentence.end());
    buf.push_back(0);
    c.ok = ValidateNmeaSentence(buf.data(), buf.data(), c.info, c.counts);
    c.out = buf.data();
    return c;
}

void ExpectOutcome(const std::string& sentence, Outcome want, const char* name) {
    const Checked c = Check(sentence);
    EXPECT_EQ(c.ok, want == Outcome::Pass) << name << ": " << sentence;
    EXPECT_EQ(c.counts.nmea_syntax_error, want == Outcome::Syntax ? 1 : 0) << name;
    EXPECT_EQ(c.counts.nmea_checksum_error, want == Outcome::Checksum ? 1 : 0) << name;
    if (want == Outcome::Pass) { EXPECT_EQ(c.out, sentence) << name << ": the buffer keeps the sentence"; }
}

// "$GPXXX," padded with a field of x so the whole sentence has n characters.
std::string SentenceOfLength(std::size_t n) {
    const std::string head = "$GPZZZ,";
    return Sentence(head + std::string(n - head.size() - 3, 'x'));
}

struct FrontCase {
    const char* name;
    std::string sentence;
    Outcome outcome;
};

TEST(ValidateNmeaSentence, ChecksLengthChecksumCharactersAndAddress) {
    // A sentence whose checksum holds a letter, written in lowercase.
    std::string lowerDigits;
    for (char c = '0'; c <= '9' && lowerDigits.empty(); ++c) {
        const std::string s = Sentence(std::string("$GPHDT,1.") + c + ",T");
        if (std::isalpha(static_cast<unsigned char>(s.back()))) lowerDigits = s;
    }
    ASSERT_FALSE(lowerDigits.empty());
    for (std::size_t i = lowerDigits.size() - 2; i < lowerDigits.size(); ++i)
        lowerDigits[i] = static_cast<char>(std::tolower(lowerDigits[i]));

    const std::vector<FrontCase> cases = {
        {"80 characters", SentenceOfLength(80), Outcome::Pass},
        {"81 characters", SentenceOfLength(81), Outcome::Syntax},
        {"8 characters", Sentence("$PABC"), Outcome::Pass},
        {"7 characters", Sentence("$PAB"), Outcome::Syntax},
        {"wrong start", "#" + Sentence("$GPHDT,1.5,T").substr(1), Outcome::Syntax},
        {"wrong checksum", "$GPHDT,1.5,T*00", Outcome::Checksum},
        {"no star", "$GPHDT,1.5,T,00", Outcome::Checksum},
        {"lowercase digits", lowerDigits, Outcome::Checksum},
        {"tilde", Sentence("$GPZZZ,a~b"), Outcome::Syntax},
        {"control character", Sentence("$GPZZZ,a\x01"), Outcome::Syntax},
        {"dollar inside", Sentence("$GPZZZ,a$"), Outcome::Syntax},
        {"bang inside", Sentence("$GPZZZ,a!"), Outcome::Syntax},
        {"star inside", Sentence("$GPZZZ,a*b"), Outcome::Syntax},
        {"escape", Sentence("$GPZZZ,a^2Cb"), Outcome::Pass},
        {"escape at the end", Sentence("$GPZZZ,a^2C"), Outcome::Pass},
        {"escape cut by the star", Sentence("$GPZZZ,ab^2"), Outcome::Syntax},
        {"escape not hex", Sentence("$GPZZZ,a^G1"), Outcome::Syntax},
        {"escape lowercase", Sentence("$GPZZZ,a^2c"), Outcome::Syntax},
        {"address of 1", Sentence("$,1,2,3,4"), Outcome::Syntax},
        {"address of 5", Sentence("$GPHD,1,2"), Outcome::Syntax},
        {"address of 8", Sentence("$GPHDTT,1,2"), Outcome::Syntax},
        {"address of 7 with N2S", Sentence("$N2SHDT,1,T"), Outcome::Pass},
        {"address of 7 without N2S", Sentence("$N3SHDT,1,T"), Outcome::Syntax},
        {"proprietary of 9", Sentence("$PABCDEFG,anything,at,all"), Outcome::Pass},
        {"proprietary of 10", Sentence("$PABCDEFGH,x"), Outcome::Syntax},
        {"proprietary bare", Sentence("$P,xy"), Outcome::Pass},
        {"query", Sentence("$GPECQ,RMC"), Outcome::Pass},
        {"unknown talker and formatter", Sentence("$XXYYY"), Outcome::Pass},
        {"$ VDM is not checked as AIS", Sentence("$AIVDM,x"), Outcome::Pass},
        {"! VDM is checked", Sentence("!AIVDM,x"), Outcome::Syntax},
        {"HDG with 4 fields", Sentence("$HCHDG,1,2,3,4"), Outcome::Syntax},
        {"HDG with 5 fields", Sentence("$HCHDG,1,2,3,4,5"), Outcome::Pass},
        {"HDG with 6 fields", Sentence("$HCHDG,1,2,3,4,5,"), Outcome::Pass},
        {"GSV with 8 fields", Sentence("$GPGSV,,,,,,,,"), Outcome::Pass},
        {"GSV with 10 fields", Sentence("$GPGSV,,,,,,,,,,"), Outcome::Syntax},
        {"GSV with 12 fields", Sentence("$GPGSV,,,,,,,,,,,,"), Outcome::Pass},
        {"GSV with 16 fields", Sentence("$GPGSV,,,,,,,,,,,,,,,,"), Outcome::Pass},
        {"DSE with 5 fields", Sentence("$CDDSE,,,,,"), Outcome::Syntax},
        {"DSE with 6 fields", Sentence("$CDDSE,,,,,,"), Outcome::Pass},
        {"STN without fields", Sentence("$GPSTN"), Outcome::Syntax},
        {"STN with an empty field", Sentence("$GPSTN,"), Outcome::Pass},
    };
    for (const FrontCase& c : cases) ExpectOutcome(c.sentence, c.outcome, c.name);
}

TEST(ValidateNmeaSentence, EveryTableFormatterHasAFieldRule) {
    // Every formatter of the table needs at least one data field, so a bare
    // address fails; a formatter left out of the rule tables would pass.
    for (int32_t i = 1; i <= kFormatterCount; ++i) {
        const std::string body = std::string(1, FormatterStartChar(i)) + "GP" + FormatterText(i);
        const Checked c = Check(Sentence(body));
        EXPECT_EQ(c.info.formatter_index, i) << body;
        EXPECT_FALSE(c.ok) << body;
        EXPECT_EQ(c.counts.nmea_syntax_error, 1) << body;
    }
}

TEST(ValidateNmeaSentence, FillsTheSentenceInformation) {
    struct InfoCase {
        std::string sentence;
        int32_t formatter;
        int32_t talker;
        const char* formatterText;
        const char* talkerText;
    };
    const std::vector<InfoCase> cases = {
        {Sentence("$GPHDT,1.0,T"), 43, 23, "HDT", "GP"},  {Sentence("$WIMWV,10,R,5,N,A"), 60, 65, "MWV", "WI"},
        {Sentence("$PXYZAB,1"), 888, 888, "PXYZAB", "P"}, {Sentence("$GPECQ,RMC"), 777, 23, "ECQ", "GP"},
        {Sentence("$QQHDT,1.0,T"), 43, 0, "HDT", "QQ"},   {Sentence("$GPABC,1"), 0, 23, "ABC", "GP"},
        {Sentence("!GPGGA,1"), 0, 23, "GGA", "GP"},       {Sentence("$N2SHDT,1,T"), 43, 0, "HDT", "N2"},
    };
    for (const InfoCase& c : cases) {
        const Checked r = Check(c.sentence);
        EXPECT_TRUE(r.ok) << c.sentence;
        EXPECT_EQ(r.info.formatter_index, c.formatter) << c.sentence;
        EXPECT_EQ(r.info.talker_index, c.talker) << c.sentence;
        EXPECT_STREQ(r.info.formatter, c.formatterText) << c.sentence;
        EXPECT_STREQ(r.info.talker, c.talkerText) << c.sentence;
    }
}

TEST(ValidateNmeaSentence, WritesAnAcceptedSentenceToASeparateBuffer) {
    const std::string s = Sentence("$GPGGA,120000,,,,,0,,,,,,,,");
    std::vector<char> out(s.size() + 1, '#');
    nmea_sentence_info info;
    nmea_error_counts counts;
    ASSERT_TRUE(ValidateNmeaSentence(s.c_str(), out.data(), info, counts));
    EXPECT_STREQ(out.data(), s.c_str());
}

TEST(ValidateNmeaSentence, CountsIntoTheCallersRecordWithoutResettingIt) {
    nmea_error_counts counts;
    counts.nmea_syntax_error = 1;
    nmea_sentence_info info;
    std::string s = Sentence("$GPHDT,1.0,T");
    EXPECT_FALSE(ValidateNmeaSentence(s.data(), s.data(), info, counts));
    EXPECT_EQ(counts.nmea_syntax_error, 1);
    EXPECT_EQ(info.formatter_index, 43);

    counts.Clear();
    counts.tag_syntax_error = 1;  // not a sentence fault
    EXPECT_TRUE(ValidateNmeaSentence(s.data(), s.data(), info, counts));
}

TEST(ValidateNmeaSentence, RefusesLongAndNullInputWithoutReadingOn) {
    nmea_sentence_info info;
    nmea_error_counts counts;
    std::string huge(5000, 'x');
    huge[0] = '$';
    EXPECT_FALSE(ValidateNmeaSentence(huge.data(), huge.data(), info, counts));
    EXPECT_EQ(counts.nmea_syntax_error, 1);

    counts.Clear();
    char buf[8];
    EXPECT_FALSE(ValidateNmeaSentence(nullptr, buf, info, counts));
    EXPECT_EQ(counts.nmea_syntax_error, 1);
}

TEST(LibrarySwitches, SwitchOffFieldChecksAndShortenDpt) {
    const std::string xdr = Sentence("$IIXDR,");
    const std::string xdrJunk = Sentence("$IIXDR,Q,z,9,x,y");
    const std::string trc = Sentence("$RCTRC,10");
    const std::string trd = Sentence("$RCTRD,x,y,z");
    const std::string dpt2 = Sentence("$SDDPT,5.5,0.3");

    ExpectOutcome(xdr, Outcome::Syntax, "XDR checked");
    ExpectOutcome(xdrJunk, Outcome::Syntax, "XDR checked");
    ExpectOutcome(trc, Outcome::Syntax, "TRC checked");
    ExpectOutcome(trd, Outcome::Syntax, "TRD checked");
    ExpectOutcome(dpt2, Outcome::Syntax, "short DPT refused");

    ignore_xdr_syntax = true;
    ignore_trc_trd_syntax = true;
    allow_short_dpt = true;
    ExpectOutcome(xdr, Outcome::Pass, "XDR ignored");
    ExpectOutcome(xdrJunk, Outcome::Pass, "XDR ignored");
    ExpectOutcome(trc, Outcome::Pass, "TRC ignored");
    ExpectOutcome(trd, Outcome::Pass, "TRD ignored");
    ExpectOutcome(dpt2, Outcome::Pass, "short DPT allowed");
    ExpectOutcome(Sentence("$SDDPT,5.5"), Outcome::Syntax, "DPT of 1 field");
    ignore_xdr_syntax = false;
    ignore_trc_trd_syntax = false;
    allow_short_dpt = false;
}

TEST(Lookups, FindTalkersAndFormatters) {
    EXPECT_EQ(LookupTalker("P"), 888);
    EXPECT_EQ(LookupTalker("AG"), 1);
    EXPECT_EQ(LookupTalker("GP"), 23);
    EXPECT_EQ(LookupTalker("U0"), 44);
    EXPECT_EQ(LookupTalker("WI"), 65);
    EXPECT_EQ(LookupTalker("PX"), 0);
    EXPECT_EQ(LookupTalker("G"), 0);
    EXPECT_EQ(LookupTalker("GPS"), 0);
    EXPECT_EQ(LookupTalker(""), 0);
    EXPECT_EQ(LookupTalker(nullptr), 0);

    EXPECT_EQ(LookupFormatter("AAM"), 1);
    EXPECT_EQ(LookupFormatter("ABM"), 3);
    EXPECT_EQ(LookupFormatter("VDM"), 90);
    EXPECT_EQ(LookupFormatter("GGA"), 34);
    EXPECT_EQ(LookupFormatter("RRT"), 115);
    EXPECT_EQ(LookupFormatter("XYZ"), 0);
    EXPECT_EQ(LookupFormatter("GG"), 0);
    EXPECT_EQ(LookupFormatter("GGAA"), 0);
    EXPECT_EQ(LookupFormatter(nullptr), 0);

    // Every table entry finds itself, and the texts come back.
    for (int32_t i = 1; i <= kFormatterCount; ++i) EXPECT_EQ(LookupFormatter(FormatterText(i)), i) << i;
    for (int32_t i = 1; i <= kTalkerCount; ++i) EXPECT_EQ(LookupTalker(TalkerText(i)), i) << i;
    EXPECT_STREQ(FormatterText(0), "");
    EXPECT_STREQ(FormatterText(116), "");
    EXPECT_STREQ(TalkerText(888), "P");
    EXPECT_EQ(FormatterStartChar(90), '!');
    EXPECT_EQ(FormatterStartChar(34), '$');
    EXPECT_EQ(FormatterStartChar(0), 0);
}

TEST(FillSentenceChecksum, FillsOnlyTheLowercasePlaceholder) {
    std::string out;
    EXPECT_TRUE(FillSentenceChecksum("$GPHDT,1.0,T*hh", out));
    EXPECT_EQ(out, Sentence("$GPHDT,1.0,T"));
    EXPECT_TRUE(FillSentenceChecksum("!AIVDM*hh", out));

    EXPECT_FALSE(FillSentenceChecksum("$GPHDT,1.0,T*HH", out));
    EXPECT_EQ(out, "$GPHDT,1.0,T*HH");
    EXPECT_FALSE(FillSentenceChecksum("$GPA*hh", out));  // 7 characters
    EXPECT_FALSE(FillSentenceChecksum("#GPHDT,1*hh", out));
}

}  // namespace
