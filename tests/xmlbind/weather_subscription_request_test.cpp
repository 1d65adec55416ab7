#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

Result parseSubReq(const std::string& text) { return parseWith(&WeatherxmlAcceptor_::AcceptSubscription, text); }

TEST(WeatherSubscriptionRequest, RealisticDocumentRoundTrips) {
    Result r = parseSubReq(kSubscriptionRequest);
    ASSERT_EQ(r.message, "");
    auto* s = as<Weather_Sub_Req_Main>(r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->classId, 7818);
    EXPECT_EQ(s->DARA_State_present, 1);
    EXPECT_EQ(s->DARA_State, 3);
    EXPECT_EQ(s->Percentage_present, 1);
    EXPECT_EQ(s->Percentage, 55);
    EXPECT_STREQ(s->Error, "Server busy");
    EXPECT_STREQ(s->Prolog, "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n");
    EXPECT_EQ(printed(s), kSubscriptionRequest);
    std::unique_ptr<xmlBBase> clone(s->DeepClone(nullptr));
    EXPECT_EQ(printed(clone.get()), kSubscriptionRequest);
}

TEST(WeatherSubscriptionRequest, ReadsBothFormsAndPrintsTheEmptyOne) {
    struct Case {
        const char* text;
        const char* print;
    };
    const Case cases[] = {
        {"<Subscription/>", "<Subscription/>"},
        {"<Subscription></Subscription>", "<Subscription/>"},
        {"<Subscription Error='e' DARA_State='1'> <!-- x --> </Subscription>",
         "<Subscription DARA_State=\"1\" Error=\"e\"/>"},
        {"<Subscription DARA_State=\"-2\" Other=\"x\"/>", "<Subscription DARA_State=\"-2\"/>"},
        {"<Subscription Error=\"a &amp; b &lt; c\"/>", "<Subscription Error=\"a &amp; b &lt; c\"/>"},
    };
    for (const Case& k : cases) {
        Result r = parseSubReq(k.text);
        ASSERT_EQ(r.message, "") << k.text;
        EXPECT_EQ(printed(r.root.get()), k.print) << k.text;
    }
}

TEST(WeatherSubscriptionRequest, BuiltByTheWeatherDownload) {
    std::unique_ptr<Weather_Sub_Req_Main> s(WeatherxmlAcceptor.GetFactory()->CreateWeather_Sub_Req_Main(nullptr));
    s->SetProlog(xmlBStrDup("<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"));
    s->SetXmlnsXsi(xmlBStrDup("http://www.w3.org/2001/XMLSchema-instance"));
    s->SetNoNamespaceSchemaLocation(xmlBStrDup("SubscriptionRequest.xsd"));
    s->Percentage = 20;  // without its flag: not printed
    s->DARA_State = 0;
    s->DARA_State_present = 1;
    s->SetError(xmlBStrDup("quote \" inside"));
    std::string out = printed(s.get());
    EXPECT_EQ(out,
              "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n<Subscription DARA_State=\"0\" "
              "Error=\"quote &quot; inside\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"/>");
    Result r = parseSubReq(out);
    ASSERT_EQ(r.message, "");
    EXPECT_STREQ(as<Weather_Sub_Req_Main>(r)->Error, "quote \" inside");
    EXPECT_EQ(as<Weather_Sub_Req_Main>(r)->Percentage_present, 0);
}

TEST(WeatherSubscriptionRequest, ErrorsNameTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"<Subscription DARA_State=\"1\" DARA_State=\"2\"/>", "Duplicate attribute: DARA_State"},
        {"<Subscription Percentage=\"1\" Percentage=\"2\"/>", "Duplicate attribute: Percentage"},
        {"<Subscription Error=\"1\" Error=\"2\"/>", "Duplicate attribute: Error"},
        {"<Subscription xmlns:xsi=\"1\" xmlns:xsi=\"2\"/>", "Duplicate attribute: xmlns:xsi"},
        {"<Subscription xsi:noNamespaceSchemaLocation=\"1\" xsi:noNamespaceSchemaLocation=\"2\"/>",
         "Duplicate attribute: xsi:noNamespaceSchemaLocation"},
        {"<Subscription/ >", "Char expected: >\n"},
        {"<Subscription", "Unexpected end of file"},
        {"<Subscription><Child/></Subscription>", "String expected: </Subscription>\n"},
        {"<Subscription>", "Unexpected end of file"},
        {"<SubscriptionX/>", "White space expected after TAG"},
        {"<Subscription Percentage=\"1x\"/>", "Char expected: \"\n"},
        {"<Subscription Error=\"open/>", "Unexpected end of file"},
    };
    for (const Case& k : cases) {
        Result r = parseSubReq(k.text);
        EXPECT_EQ(r.root, nullptr) << k.text;
        EXPECT_EQ(r.message, k.message) << k.text;
    }
}

}  // namespace
