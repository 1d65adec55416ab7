// Inputs that stress the bounds of the parsers (and any the fuzzer finds):
// each must be refused or accepted cleanly, with exactly one fault counted
// on refusal and the buffers left within their size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"

using namespace nmea;

namespace {

struct Line {
    const char* name;
    std::string text;
};

int LineFaults(const nmea_error_counts& c) {
    int n = 0;
    for (int i = 3; i <= 10; ++i) n += c[i];
    return n;
}

// Runs the receiver's path over a line: split, then validate what is left.
void RunLine(const std::string& text, const char* name) {
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back(0);
    tag_data tag;
    nmea_error_counts counts;
    const bool split = SplitTagLine(buf.data(), buf.data(), tag, counts, "EI0001", false);
    if (!split) {
        EXPECT_EQ(LineFaults(counts), 1) << name;
        return;
    }
    nmea_sentence_info info;
    const bool valid = ValidateNmeaSentence(buf.data(), buf.data(), info, counts);
    EXPECT_EQ(LineFaults(counts), valid ? 0 : 1) << name;
}

TEST(FuzzRegression, HostileLinesAreCountedNotFatal) {
    const std::vector<Line> lines = {
        {"only backslashes", std::string(500, '\\')},
        {"long TAG block", "\\" + std::string(2000, 'a') + "\\$GPHDT,1,T*00"},
        {"many TAG blocks",
         [] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += "\\n:1*1F\\";
             return s + "$GPHDT,1,T*00";
         }()},
        {"long sentence", "\\n:1*1F\\$" + std::string(3000, ',')},
        {"all commas", "\\n:1*1F\\$GPGGA" + std::string(74, ',') + "*00"},
        {"lone star", "\\*\\$"},
        {"star as checksum", "\\n:1***\\$GPHDT,1,T*00"},
        {"caret at end", "\\n:1^*00\\$GPHDT,1,T*00"},
        {"high bytes", std::string("\\n:1*1F\\$GP\xff\xfe*00")},
        {"embedded CR", "\\n:1*1F\\$GPHDT,1\r,T*00"},
        {"sentence of only start", "\\n:1*1F\\$"},
        {"bang of five", "\\n:1*1F\\!ABCD"},
        // Found by the TAG-line fuzzer: control characters and a '$' inside
        // a block, a second block holding a sentence without its start.
        {"fuzz: dollar inside a block",
         "\\d:EI0001,s:GP0001,n:3,t:hello^2C world*\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
         "\x14\x14\x16\x14\x14\x14\x14\x14\x14\x14\x14\x14"
         "6\x14"
         "C$0\x14\\RNRX,002,002,00,"
         ",,,,,,,,,MORE*6C"},
    };
    for (const Line& l : lines) RunLine(l.text, l.name);
}

TEST(FuzzRegression, FillTagBlockChecksumsClosesATrailingPiece) {
    // A line whose last piece is not a sentence: the piece comes back
    // between two backslashes, one more than the line held.
    std::string out;
    EXPECT_TRUE(FillTagBlockChecksums("\\a*hh\\RNRX,1*6C", out));
    EXPECT_EQ(out, "\\a*hh\\\\RNRX,1*6C\\");
}

}  // namespace
