#include "shell/navtex/navtex_store.h"

#include "platform/geodesy/geodesy.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace shell::navtex;

namespace {

std::vector<shell::navtexmsgtyp> EmptyRing() { return std::vector<shell::navtexmsgtyp>(shell::kNavtexRingSlots); }

void SetMessage(shell::navtexmsgtyp& m, const char* code, const std::string& text, int32_t seqId = 1) {
    std::memset(m.code, 0, sizeof m.code);
    std::memcpy(m.code, code, std::min<std::size_t>(std::strlen(code), 4));
    m.text = text;
    m.seqId = seqId;
}

// One record as the store holds it on disk.
std::string Record(const std::string& code, const std::string& text, long length = -1, int seqId = 7) {
    std::string onDisk;
    for (char c : text) {
        if (c == '\n') onDisk += '\r';
        onDisk += c;
    }
    char header[160];
    std::snprintf(header, sizeof header, "## %2d %d %4s %f %d %d %d %ld %ld %ld\r\r\n", seqId, 0, code.c_str(),
                  45356.25, 0, 1, 2, 0L, 0L, length < 0 ? long(text.size()) : length);
    return header + onDisk;
}

std::vector<std::string> LoadedTexts(const std::vector<shell::navtexmsgtyp>& ring) {
    std::vector<std::string> texts;
    for (int slot = 299; slot >= 0 && !ring[slot].text.empty(); --slot) texts.push_back(ring[slot].text);
    return texts;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(NavtexStore, RoundTripKeepsEveryField) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    shell::navtexmsgtyp& m = ring[12];
    SetMessage(m, "ZA01", "ZCZC ZA01\r\nGALE WARNING\nNNNN\r\n", -5);
    m.badChars = 3;
    m.received = 45356.123456;
    m.freqIndex = 2;
    m.kept = 1;
    m.read = 1;
    m.position[0] = 123456;
    m.position[1] = -654321;
    SetMessage(ring[11], "AB12", "OLDER MESSAGE", 4);
    int32_t newest = 12;
    const auto file = NavtexStorePath(dir.path());
    ASSERT_TRUE(WriteNavtexFile(file, ring, newest));
    EXPECT_EQ(file.filename(), "Navtex.txt");

    const std::string bytes = testsupport::TempDir::read(file);
    EXPECT_EQ(
        bytes.rfind("## -5 3 ZA01 45356.123456 1 1 2 -654321 123456 30\r\r\nZCZC ZA01\r\r\nGALE WARNING\r\nNNNN", 0),
        0u);

    auto loaded = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(file, loaded);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.damaged, 0);
    const shell::navtexmsgtyp& back = loaded[299];
    EXPECT_EQ(back.text, m.text);
    EXPECT_EQ(back.seqId, -5);
    EXPECT_EQ(back.badChars, 3);
    EXPECT_STREQ(back.code, "ZA01");
    EXPECT_NEAR(back.received, 45356.123456, 1e-9);
    EXPECT_EQ(back.freqIndex, 2);
    EXPECT_TRUE(back.kept);
    EXPECT_TRUE(back.read);
    EXPECT_EQ(back.position[0], 123456);
    EXPECT_EQ(back.position[1], -654321);
    EXPECT_EQ(loaded[298].text, "OLDER MESSAGE");
    EXPECT_FALSE(loaded[298].kept);
    EXPECT_TRUE(loaded[297].text.empty());
}

TEST(NavtexStore, WritesNewestFirstWrappingAndSkipsEmptyTexts) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    for (int slot = 0; slot < 300; ++slot) SetMessage(ring[slot], "AA00", "slot " + std::to_string(slot));
    ring[7].text.clear();
    int32_t newest = 5;
    const auto file = dir.file("Navtex.txt");
    ASSERT_TRUE(WriteNavtexFile(file, ring, newest));

    auto loaded = EmptyRing();
    EXPECT_EQ(ReadNavtexFile(file, loaded).loaded, 299);
    Texts expected;
    for (int slot = 5; slot >= 0; --slot) expected.push_back("slot " + std::to_string(slot));
    for (int slot = 299; slot >= 6; --slot)
        if (slot != 7) expected.push_back("slot " + std::to_string(slot));
    EXPECT_EQ(LoadedTexts(loaded), expected);
}

TEST(NavtexStore, NewestIsClampedWhenWriting) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[299], "AA00", "last slot");
    SetMessage(ring[0], "AA00", "first slot");
    for (int32_t bad : {400, -3}) {
        int32_t newest = bad;
        ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
        EXPECT_EQ(newest, bad > 0 ? 299 : 0);
        auto loaded = EmptyRing();
        ReadNavtexFile(dir.file("Navtex.txt"), loaded);
        EXPECT_EQ(loaded[299].text, bad > 0 ? "last slot" : "first slot");
    }
}

TEST(NavtexStore, ReadFillsAtMostThreeHundredSlots) {
    testsupport::TempDir dir;
    std::string store;
    for (int i = 0; i < 350; ++i) store += Record("BA01", "message " + std::to_string(i));
    auto ring = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(dir.write("Navtex.txt", store), ring);
    EXPECT_EQ(result.loaded, 300);
    EXPECT_EQ(ring[299].text, "message 0");
    EXPECT_EQ(ring[0].text, "message 299");
    EXPECT_TRUE(ring[300].text.empty());
}

TEST(NavtexStore, ZeroLengthHeaderUsesNoSlot) {
    testsupport::TempDir dir;
    const std::string store = Record("AA01", "one") + Record("AA02", "", 0) + Record("AA03", "three");
    auto ring = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(dir.write("Navtex.txt", store), ring);
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.damaged, 0);
    EXPECT_EQ(LoadedTexts(ring), (Texts{"one", "three"}));
    EXPECT_STREQ(ring[298].code, "AA03");
}

TEST(NavtexStore, PositionsInTextReplaceTheHeaders) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[0], "NA10", "ONE POSITION 58-32.3N 010-15.2E AREA");
    ring[0].position[0] = 999;
    ring[0].position[1] = 888;
    SetMessage(ring[1], "NA11", "A 58-32.3N 010-15.2E AND 59-00.0N 011-30.0E");
    SetMessage(ring[2], "NA12", "NO POSITION");
    ring[2].position[0] = 555;
    ring[2].position[1] = 444;
    ring[2].screenPoints.push_back({1, 1});
    int32_t newest = 2;
    ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));

    auto loaded = EmptyRing();
    loaded[299].screenPoints.push_back({3, 3});
    ReadNavtexFile(dir.file("Navtex.txt"), loaded);
    EXPECT_EQ(loaded[299].position[0], 555);  // none in text: the header's stays
    EXPECT_EQ(loaded[299].position[1], 444);
    EXPECT_TRUE(loaded[299].screenPoints.empty());

    EXPECT_NEAR(nrm2deg(loaded[298].position[1]), 58.5383, 1e-4);
    ASSERT_EQ(loaded[298].positions.size(), 2u);
    EXPECT_NEAR(nrm2deg(loaded[298].positions[1].y), 59.0, 1e-4);
    EXPECT_NEAR(nrm2deg(loaded[298].positions[1].x), 11.5, 1e-4);

    EXPECT_NEAR(nrm2deg(loaded[297].position[1]), 58.5383, 1e-4);
    EXPECT_NEAR(nrm2deg(loaded[297].position[0]), 10.2533, 1e-4);
    EXPECT_TRUE(loaded[297].positions.empty());  // one position: no list
}

TEST(NavtexStore, DamagedStoreLosesNoOtherRecord) {
    struct Case {
        const char* what;
        std::string store;
        Texts expected;
        bool damaged;
    };
    const std::string a = Record("AA01", "first\nline two");
    const std::string c = Record("AA03", "third");
    const std::vector<Case> cases = {
        {"length too long", a + Record("AA02", "second", 5000) + c, {"first\nline two", "second", "third"}, true},
        {"length past the next record",
         a + Record("AA02", "second", 6 + 40) + c,
         {"first\nline two", "second", "third"},
         true},
        {"length too short",
         a + Record("AA02", "second message", 3) + c,
         {"first\nline two", "second message", "third"},
         true},
        {"huge length", a + Record("AA02", "second", 2147483647) + c, {"first\nline two", "second", "third"}, true},
        {"negative length", a + Record("AA02", "", -4) + c, {"first\nline two", "third"}, false},
        {"garbage header", a + "## 1 x AA02 y\r\r\nsecond" + c, {"first\nline two", "third"}, true},
        {"wrong marker", a + "#! 1 0 AA02 45356.0 0 0 2 0 0 6\r\r\nsecond" + c, {"first\nline two", "third"}, true},
        {"garbage before the first header", "\x1a\x00junk\r\n" + a + c, {"first\nline two", "third"}, true},
        {"text missing", a + Record("AA02", "", 10) + c, {"first\nline two", "third"}, true},
        {"truncated last record",
         a + c + Record("AA04", "fourth message").substr(0, 49),
         {"first\nline two", "third", "fourth m"},
         true},
        {"truncated header", a + c + "## 12 0 AA0", {"first\nline two", "third"}, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        testsupport::TempDir dir;
        auto ring = EmptyRing();
        const NavtexReadResult result = ReadNavtexFile(dir.write("Navtex.txt", tc.store), ring);
        EXPECT_EQ(LoadedTexts(ring), tc.expected) << tc.what;
        EXPECT_EQ(result.damaged > 0, tc.damaged) << tc.what;
    }
}

TEST(NavtexStore, LengthThatSwallowsWholeRecordsIsFound) {
    // The wrong length ends exactly at a later header: the records in
    // between are still read as records.
    const std::string a = Record("AA01", "first");
    const std::string c = Record("AA03", "third");
    const std::string d = Record("AA04", "fourth");
    const std::string store = a + Record("AA02", "second", long(6 + c.size())) + c + d;
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(dir.write("Navtex.txt", store), ring);
    EXPECT_EQ(LoadedTexts(ring), (Texts{"first", "second", "third", "fourth"}));
    EXPECT_EQ(result.damaged, 1);
}

TEST(NavtexStore, TextHoldingAHeaderLineReadsBackWhole) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[1], "ZA01", "QUOTE\n## 12 0 AB01 45356.000000 0 0 2 0 0 99\nEND\n");
    SetMessage(ring[0], "ZA02", "NEXT");
    int32_t newest = 1;
    ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
    auto loaded = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(dir.file("Navtex.txt"), loaded);
    EXPECT_EQ(result.damaged, 0);
    EXPECT_EQ(LoadedTexts(loaded), (Texts{ring[1].text, "NEXT"}));
}

TEST(NavtexStore, AnyNonZeroKeptOrReadIsWrittenAsOne) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[0], "AA01", "flags");
    ring[0].kept = 2;
    ring[0].read = 255;
    int32_t newest = 0;
    ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
    auto loaded = EmptyRing();
    ReadNavtexFile(dir.file("Navtex.txt"), loaded);
    EXPECT_EQ(loaded[299].kept, 1);
    EXPECT_EQ(loaded[299].read, 1);
}

TEST(NavtexStore, MissingStoreLeavesRingAndFailedWriteKeepsOldStore) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[299], "AA00", "kept in memory");
    const NavtexReadResult result = ReadNavtexFile(dir.file("Navtex.txt"), ring);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(ring[299].text, "kept in memory");

    int32_t newest = 299;
    EXPECT_FALSE(WriteNavtexFile(dir.path() / "missing" / "Navtex.txt", ring, newest));

    ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
    std::filesystem::create_directory(dir.file("Navtex.txt.tmp"));  // the temporary cannot be made
    SetMessage(ring[299], "AA00", "changed");
    EXPECT_FALSE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
    auto loaded = EmptyRing();
    ReadNavtexFile(dir.file("Navtex.txt"), loaded);
    EXPECT_EQ(loaded[299].text, "kept in memory");
}

// Found by fuzzing: a stored time of 4.5e254 days read back, was written
// with 255 digits and the next start refused the header, losing the message.
TEST(NavtexStore, TimeThatIsNoDateDoesNotLoseTheMessage) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[299], "NA01", "STILL HERE");
    ring[299].received = 4.5e254;
    int32_t newest = 299;
    ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
    auto loaded = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(dir.file("Navtex.txt"), loaded);
    EXPECT_EQ(result.damaged, 0);
    EXPECT_EQ(LoadedTexts(loaded), Texts{"STILL HERE"});
    EXPECT_EQ(loaded[299].received, 0.0);
}

TEST(NavtexStore, BlankCodeDoesNotBreakTheHeader) {
    testsupport::TempDir dir;
    auto ring = EmptyRing();
    SetMessage(ring[1], "", "no code");
    SetMessage(ring[0], "A 1", "code with a blank");
    int32_t newest = 1;
    ASSERT_TRUE(WriteNavtexFile(dir.file("Navtex.txt"), ring, newest));
    auto loaded = EmptyRing();
    const NavtexReadResult result = ReadNavtexFile(dir.file("Navtex.txt"), loaded);
    EXPECT_EQ(result.loaded, 2);
    EXPECT_EQ(result.damaged, 0);
    EXPECT_STREQ(loaded[299].code, "????");
    EXPECT_STREQ(loaded[298].code, "A?1");
    EXPECT_EQ(loaded[298].text, "code with a blank");
}

TEST(StoreNavtexMessage, AdvancesPastKeptSlotsAndWraps) {
    auto ring = EmptyRing();
    ring[0].kept = 1;
    ring[0].text = "kept";
    SetMessage(ring[300], "EA01", "new one");
    ring[300].received = 100.0;
    ring[300].freqIndex = 2;
    int32_t newest = 299;
    EXPECT_EQ(StoreNavtexMessage(ring, newest), 1);
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(ring[1].text, "new one");
    EXPECT_EQ(ring[0].text, "kept");

    // A repeat of the same message within 2.75 days updates it in place.
    ring[300].text = "new one, repeated";
    ring[300].received = 102.0;
    EXPECT_EQ(StoreNavtexMessage(ring, newest), 1);
    EXPECT_EQ(newest, 1);
    EXPECT_EQ(ring[1].text, "new one, repeated");

    // Later than that it is a new message; another frequency as well.
    ring[300].received = 105.0;
    EXPECT_EQ(StoreNavtexMessage(ring, newest), 2);
    ring[300].freqIndex = 1;
    ring[300].received = 105.1;
    EXPECT_EQ(StoreNavtexMessage(ring, newest), 3);

    for (auto& m : ring) m.kept = 1;
    EXPECT_EQ(StoreNavtexMessage(ring, newest), -1);
    EXPECT_EQ(newest, 3);
}

// Texts longer than the reader's blocks, with line breaks (two bytes on
// disk) falling on every offset, read back exactly, with or without a
// damaged neighbour.
TEST(NavtexStore, LongTextsWithLineBreaksReadBackExactly) {
    Texts texts;
    for (int n = 0; n < 40; ++n) {
        std::string text;
        for (int i = 0; i < 700 + 37 * n; ++i) text += (i % (n + 2) == 0) ? '\n' : char('A' + (i + n) % 26);
        texts.push_back(text);
    }
    testsupport::TempDir dir;
    std::string store;
    for (const std::string& t : texts) store += Record("LA01", t);
    auto ring = EmptyRing();
    NavtexReadResult result = ReadNavtexFile(dir.write("Navtex.txt", store), ring);
    EXPECT_EQ(result.damaged, 0);
    EXPECT_EQ(LoadedTexts(ring), texts);

    // A length one short or long is found, and every other record survives.
    store = Record("LA01", texts[0]) + Record("LA02", texts[1], long(texts[1].size()) + 1) + Record("LA03", texts[2]) +
            Record("LA04", texts[3], long(texts[3].size()) - 1) + Record("LA05", texts[4]);
    ring = EmptyRing();
    result = ReadNavtexFile(dir.write("Navtex.txt", store), ring);
    EXPECT_EQ(result.damaged, 2);
    EXPECT_EQ(LoadedTexts(ring), Texts(texts.begin(), texts.begin() + 5));
}

// A store full of '#' made start-up wait for minutes: every "##" searched
// the rest of the store for its line end. Whatever a store holds, reading
// looks at each byte a bounded number of times.
TEST(NavtexStore, ReadingStaysLinearWhateverTheStoreHolds) {
    const std::size_t size = 512 * 1024;
    const auto repeat = [size](const std::string& piece) {
        std::string s;
        while (s.size() < size) s += piece;
        return s;
    };
    std::string sound;
    for (int i = 0; i < 300; ++i)
        sound += Record("NA01", "NAVAREA I " + std::to_string(i) + "\nWRECK 58-32.3N 010-15.2E");
    const struct {
        const char* what;
        std::string store;
    } cases[] = {
        {"hashes", std::string(size, '#')},
        {"hash lines", repeat(std::string(150, '#') + "\r\n")},
        {"headers cut short", repeat("##1##1##1 0 AB01 1 0 0 1 0 0 ##\n")},
        {"headers without text claiming a megabyte", repeat(Record("AA01", "", 1000000))},
        {"headers claiming the whole store", repeat(Record("AA01", "x", long(size)))},
        {"line breaks only", repeat("\r\n")},
        {"sound store", sound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        auto ring = EmptyRing();
        const NavtexReadResult result = ReadNavtexFile(dir.write("Navtex.txt", c.store), ring);
        EXPECT_TRUE(result.opened);
        EXPECT_LE(result.examined, 16 * c.store.size()) << c.what;
    }
}

// A store that cannot be read whole is moved aside, never rewritten: what
// could be read stays in the ring, the bytes stay on disk.
TEST(NavtexStore, StoreNotReadWholeIsSetAside) {
    testsupport::TempDir dir;
    const auto file = dir.file("Navtex.txt");

    const std::string damaged = Record("AA01", "first") + "#### garbage ####\r\n" + Record("AA02", "second");
    dir.write("Navtex.txt", damaged);
    auto ring = EmptyRing();
    NavtexLoadReport report = LoadNavtexStore(file, ring);
    EXPECT_EQ(report.keptAs, dir.file("Navtex.txt.damaged"));
    EXPECT_FALSE(report.writeHeld);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(testsupport::TempDir::read(report.keptAs), damaged);
    EXPECT_EQ(LoadedTexts(ring), (Texts{"first", "second"}));

    // Unreadable (here a folder): the ring stays empty, a second one does
    // not replace the first one set aside.
    std::filesystem::create_directory(file);
    ring = EmptyRing();
    report = LoadNavtexStore(file, ring);
    EXPECT_TRUE(report.read.unreadable);
    EXPECT_EQ(report.keptAs, dir.file("Navtex.txt.damaged-2"));
    EXPECT_TRUE(std::filesystem::is_directory(report.keptAs));
    EXPECT_TRUE(LoadedTexts(ring).empty());

    // A sound store and a missing one stay where they are.
    int32_t newest = 299;
    ring = EmptyRing();
    SetMessage(ring[299], "AA03", "third");
    ASSERT_TRUE(WriteNavtexFile(file, ring, newest));
    for (int pass = 0; pass < 2; ++pass) {
        auto loaded = EmptyRing();
        report = LoadNavtexStore(file, loaded);
        EXPECT_TRUE(report.keptAs.empty());
        EXPECT_FALSE(report.writeHeld);
        std::filesystem::remove(file);
    }
}
