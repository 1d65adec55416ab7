#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

TEST(WeatherDispatch, RecognisesEverySixRoots) {
    struct Case {
        const char* text;
        int classId;
    };
    const Case cases[] = {
        {kSubscription, 7807},        {kFileInfo, 7808},           {kDaraRequests, 7813}, {kDataCenterRequests, 7817},
        {kSubscriptionRequest, 7818}, {kSavedConfiguration, 7822},
    };
    for (const Case& k : cases) {
        Result r = parseDocument(k.text);
        ASSERT_EQ(r.message, "") << k.text;
        ASSERT_NE(r.root, nullptr);
        EXPECT_EQ(r.root->classId, k.classId);
        // The prolog is kept by the dispatch as by the root entries.
        EXPECT_EQ(printed(r.root.get()).substr(0, 21), "<?xml version=\"1.0\" e");
    }
}

TEST(WeatherDispatch, UnknownRootsNameTheTrieStep) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Hello", "Other character expected (162)"},
        {"<Xml/>", "Other character expected (161)"},
        {"<Dummy/>", "Other character expected (160)"},
        {"<Sample/>", "String expected: ved_\n"},
        {"<Saved_Other/>", "Other character expected (155)"},
        {"<Some/>", "Other character expected (156)"},
        {"<DARA_Request/>", "String expected: RA_Requests\n"},
        {"<Weather_File/>", "String expected: eather_File_Info\n"},
        {"<?xml version=\"1.0\"?><!-- only a prolog -->", "Unexpected end of file"},
        {"", "Unexpected end of file"},
    };
    for (const Case& k : cases) {
        Result r = parseDocument(k.text);
        EXPECT_EQ(r.root, nullptr) << k.text;
        EXPECT_EQ(r.message, k.message) << k.text;
    }
}

TEST(WeatherDispatch, ErrorCarriesItsExcerpt) {
    std::string text = "<?xml version=\"1.0\"?>\n<Subscription Percentage=\"1\" Percentage=\"2\"/>";
    xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    EXPECT_EQ(WeatherxmlAcceptor.AcceptDocument(&ctx), nullptr);
    EXPECT_EQ(ctx.ErrorFlag(), 1);
    EXPECT_EQ(std::string(ctx.ErrorMessage()),
              "Duplicate attribute: Percentage<Subscription Percentage=\"1\" Percentage=^\"2\"/>");
}

}  // namespace
