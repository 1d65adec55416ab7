#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "weather/navtex_list.h"

using weather::NavtexFilters;
using weather::NavtexList;

namespace {

constexpr double kNow = 45000.5;  // the ship's and the computer's present time

struct Ring {
    std::vector<shell::navtexmsgtyp> slots = std::vector<shell::navtexmsgtyp>(301);
    int32_t newest = -1;
    NavtexFilters filters;
    Ring() {
        filters.area.fill(1);
        filters.type.fill(1);
    }
    // Stores a message as the newest; returns its slot.
    int32_t Add(const char* code, double ageDays, std::string text = "TEXT", bool read = false, bool kept = false) {
        newest = (newest + 1) % 300;
        shell::navtexmsgtyp& m = slots[static_cast<size_t>(newest)];
        std::snprintf(m.code, sizeof m.code, "%.4s", code);
        m.received = ageDays < 0 ? 0 : kNow - ageDays;
        m.freqIndex = 2;
        m.read = read;
        m.kept = kept;
        m.text = std::move(text);
        return newest;
    }
    std::vector<std::string> Codes(NavtexList& list) {
        list.Refresh(kNow, kNow, 0);
        std::vector<std::string> codes;
        for (const auto& r : list.rows()) codes.push_back(r.code);
        return codes;
    }
};

using Codes = std::vector<std::string>;

}  // namespace

TEST(NavtexList, ModesFiltersAndCaption) {
    Ring ring;
    ring.Add("NA01", 0.1, "ONE", true);   // read
    ring.Add("NB02", 0.2);                // new
    ring.Add("ZZ00", 0.2);                // serial 00: every filter passes it
    ring.Add("NE03", 2.9, "OLD", true, true);  // kept, 70 hours old
    ring.Add("NI04", 2.9, "I", true);     // type I: filtered by its stored flag
    ring.Add("NA05", -1, "NO TIME", true);
    NavtexList list(ring.slots, ring.newest, ring.filters);
    EXPECT_EQ(ring.Codes(list), (Codes{"NE03", "ZZ00", "NB02"}));  // new and kept, newest first
    EXPECT_EQ(list.Caption(), "Navtex (2 new messages)");
    ring.filters.showAll = true;
    EXPECT_EQ(ring.Codes(list), (Codes{"NA05", "NI04", "NE03", "ZZ00", "NB02", "NA01"}));
    ring.filters.area.fill(0);
    ring.filters.area['N' - 'A'] = 1;
    ring.filters.type['I' - 'A'] = 0;
    ring.filters.type['B' - 'A'] = 0;
    EXPECT_EQ(ring.Codes(list), (Codes{"NA05", "NE03", "ZZ00", "NA01"}));
    ring.filters.showAll = false;
    ring.filters.show66h = true;
    ring.filters.type.fill(1);
    // Older than 66 hours only when kept; no reception time: listed.
    EXPECT_EQ(ring.Codes(list), (Codes{"NA05", "NE03", "ZZ00", "NB02", "NA01"}));
    EXPECT_EQ(list.rows()[2].type, "Z no msg");
    EXPECT_EQ(list.rows()[2].frequency, "518");
    EXPECT_EQ(weather::NavtexTypeName('M'), "M");
}

TEST(NavtexList, NewMessagesAgeAndOpening) {
    Ring ring;
    const int32_t old = ring.Add("NA01", 1.5);
    ring.Add("NA02", 0.1);
    ring.Add("NA03", 0.1);
    ring.Add("NA04", 0.1);
    NavtexList list(ring.slots, ring.newest, ring.filters);
    EXPECT_EQ(ring.Codes(list), (Codes{"NA04", "NA03", "NA02", "NA01"}));
    EXPECT_TRUE(ring.slots[static_cast<size_t>(old)].read);  // more than a day old: read now
    EXPECT_EQ(list.Caption(), "Navtex (3 new messages)");
    EXPECT_EQ(ring.Codes(list), (Codes{"NA04", "NA03", "NA02"}));
    bool opened = false;
    ASSERT_TRUE(list.Select(0, false, &opened));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(list.messagesChanged);
    // The opened message stays listed while selected.
    EXPECT_EQ(ring.Codes(list), (Codes{"NA04", "NA03", "NA02"}));
    EXPECT_EQ(list.Caption(), "Navtex (2 new messages)");
    // Moving down from it selects the message that was below it, as the
    // list shifts up when the read one leaves.
    ASSERT_TRUE(list.Select(1, false, &opened));
    EXPECT_EQ(std::string(ring.slots[static_cast<size_t>(list.selectedMessage())].code), "NA02");
    EXPECT_EQ(list.Caption(), "Navtex (2 new messages)");
    EXPECT_EQ(ring.Codes(list), (Codes{"NA03", "NA02"}));
    EXPECT_EQ(list.Caption(), "Navtex (1 new message)");
}

TEST(NavtexList, KeepLimitAndNotes) {
    Ring ring;
    for (int i = 0; i < 281; ++i) ring.Add("NA10", 0.1, "KEPT", true, i < 280);
    NavtexList list(ring.slots, ring.newest, ring.filters);
    ring.filters.showAll = true;
    ring.Codes(list);
    EXPECT_EQ(list.keptCount(), 280);
    EXPECT_FALSE(list.KeepEnabled(list.rows()[0].slot));  // the unkept one
    EXPECT_TRUE(list.KeepEnabled(list.rows()[1].slot));   // "Hide" serves
    EXPECT_FALSE(list.ToggleKeep(0));
    EXPECT_TRUE(list.ToggleKeep(1));
    EXPECT_EQ(list.keptCount(), 279);
    EXPECT_TRUE(list.ToggleKeep(0));

    bool opened = false;
    EXPECT_FALSE(list.AddNote("no selection", "13/12/2026 10:00"));
    list.Select(2, false, &opened);
    ASSERT_TRUE(list.AddNote("Called VTS", "13/12/2026 10:00"));
    ASSERT_TRUE(list.AddNote("Passed", "13/12/2026 11:00"));
    EXPECT_EQ(list.Message(list.selectedMessage())->text,
              "KEPT\n------------------------------\nOperator Notes:\nCalled VTS (13/12/2026 10:00)\n"
              "Passed (13/12/2026 11:00)\n");
    EXPECT_FALSE(list.AddNote("", "x"));
}

TEST(NavtexList, PrintPagesAndMasks) {
    std::string seventy;
    for (int i = 1; i <= 70; ++i) seventy += "LINE " + std::to_string(i) + "\n";
    const auto pages = weather::NavtexPrintPages(seventy);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 67u);
    EXPECT_EQ(pages[1].front(), "LINE 68");
    EXPECT_TRUE(weather::NavtexPrintPages(" \n \n").empty());
    shell::NavtexMaskMap masks;
    masks["12"] = {0x7u, 0x5u};
    masks["02"] = {1, 1};  // function 0: left out
    masks["30"] = {1, 1};  // frequency 0: left out
    EXPECT_EQ(weather::NavtexMaskReport(masks),
              "Navtex receiver masks\n\nStorage mask for 518 kHz:\nTransmitter coverage area mask: A-C   "
              "Message type mask: A, C\n");
    EXPECT_EQ(weather::NavtexMaskReport({}), "");
}
