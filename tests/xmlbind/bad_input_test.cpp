// Truncated, deeply nested, oversized and random input: always an error or a
// sound tree, never a crash or a hang.

#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

const char* const kAll[] = {kSubscription,        kFileInfo,          kDaraRequests, kDataCenterRequests,
                            kSubscriptionRequest, kSavedConfiguration};

// A tree that was accepted prints to a text that reads back to the same tree.
void expectStableRoundTrip(const Result& r, const std::string& input) {
    ASSERT_NE(r.root, nullptr);
    std::string out = printed(r.root.get());
    Result again = parseDocument(out);
    ASSERT_EQ(again.message, "") << "input: " << input << "\nprinted: " << out;
    EXPECT_EQ(printed(again.root.get()), out);
}

TEST(XmlbBadInput, EveryTruncationIsAnError) {
    for (const char* doc : kAll) {
        std::string text = doc;
        size_t rootEnd = text.rfind('>') + 1;
        for (size_t n = 0; n < text.size(); ++n) {
            Result r = parseDocument(text.substr(0, n));
            if (n < rootEnd) {
                EXPECT_EQ(r.root, nullptr) << n << ": " << text.substr(0, n);
                EXPECT_NE(r.message, "") << n;
            } else {
                EXPECT_NE(r.root, nullptr) << n;
            }
        }
    }
}

std::string nestedGroups(int depth, bool closed) {
    std::string text = "<Saved_Configuration><field ID=\"a\" caption=\"b\"/>";
    for (int i = 0; i < depth; ++i) text += "<group ID=\"g\" caption=\"c\" filter=\"\"><field ID=\"f\" caption=\"x\"/>";
    if (closed) {
        for (int i = 0; i < depth; ++i) text += "</group>";
        text += "</Saved_Configuration>";
    }
    return text;
}

TEST(XmlbBadInput, NestingDepthIsBounded) {
    // Well within the limit: read, printed, copied and freed.
    Result ok = parseDocument(nestedGroups(200, true));
    ASSERT_EQ(ok.message, "");
    expectStableRoundTrip(ok, "200 groups");

    // A hostile depth stops at the limit instead of exhausting the stack.
    for (bool closed : {false, true}) {
        Result deep = parseDocument(nestedGroups(100000, closed));
        EXPECT_EQ(deep.root, nullptr);
        EXPECT_EQ(deep.message, "Maximum nesting depth exceeded");
    }
    // The limit itself: the root and 254 groups put the innermost field at
    // the deepest level accepted.
    EXPECT_EQ(parseDocument(nestedGroups(xmlBContext::MaxDepth - 2, true)).message, "");
    EXPECT_EQ(parseDocument(nestedGroups(xmlBContext::MaxDepth - 1, true)).message, "Maximum nesting depth exceeded");
}

TEST(XmlbBadInput, HugeValuesAreReadOrRejected) {
    std::string big(8 * 1024 * 1024, 'v');
    Result r = parseDocument("<Subscription Error=\"" + big + "\"/>");
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(std::string(as<Weather_Sub_Req_Main>(r)->Error).size(), big.size());
    expectStableRoundTrip(r, "8 MB value");

    Result open = parseDocument("<Subscription Error=\"" + big);
    EXPECT_EQ(open.message, "Unexpected end of file");

    Result digits = parseDocument("<Subscription DARA_State=\"" + std::string(1000000, '9') + "\"/>");
    EXPECT_EQ(digits.message, "");

    Result manyObjects = parseDocument(replaced(kFileInfo, "</Weather_File_Info>", [] {
        std::string s;
        for (int i = 0; i < 20000; ++i)
            s += "<Object Description=\"d\" HeaderWeight=\"1\" Name=\"n\" Weight=\"1\" id=\"1\"/>";
        return s + "</Weather_File_Info>";
    }()));
    ASSERT_EQ(manyObjects.message, "");
    EXPECT_EQ(as<Weather_File_Info>(manyObjects)->GetObjectCount(), 20002);
}

TEST(XmlbBadInput, RandomBytesGiveErrors) {
    std::mt19937 rng(20260112);
    for (int i = 0; i < 2000; ++i) {
        std::string text(rng() % 300, '\0');
        for (char& c : text) c = static_cast<char>(1 + rng() % 255);
        if (i % 2) text = "<" + text;
        Result r = parseDocument(text);
        EXPECT_EQ(r.root, nullptr);
        EXPECT_NE(r.message, "");
    }
}

TEST(XmlbBadInput, MutatedDocumentsNeverBreakTheRoundTrip) {
    std::mt19937 rng(4711);
    const char alphabet[] = "<>/=\"' &;!-?[]CDATAabcxyz019.\n\t\x80\xff";
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = kAll[rng() % 6];
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
                case 1: text.erase(at, 1 + rng() % 8); break;
                default: text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            }
            if (text.empty()) text = "<";
        }
        Result r = parseDocument(text);
        EXPECT_EQ(r.root == nullptr, !r.message.empty());
        if (r.root) {
            ++accepted;
            expectStableRoundTrip(r, text);
        }
    }
    EXPECT_GT(accepted, 0);
}

}  // namespace
