#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

const std::string kSubMinimal =
    "<Saved_Weather_Download_Subscription><Weather_Subscription>"
    "<Product Description=\"D\" Name=\"N\" Scheduled=\"1\" Valid=\"1.5\" id=\"4\">"
    "<Coverage Area=\"1.0\" Name=\"C\"/>"
    "<Object Description=\"OD\" HeaderWeight=\"1.0\" Name=\"ON\" Weight=\"2.0\" id=\"5\"/>"
    "<TimeStep Value=\"3\"/><Period Value=\"24\"/>"
    "</Product></Weather_Subscription></Saved_Weather_Download_Subscription>";

Result parseSub(const std::string& text) {
    return parseWith(&WeatherxmlAcceptor_::AcceptSavedWeatherDownloadSubscription, text);
}

TEST(WeatherSubscription, RealisticDocumentIsRead) {
    Result r = parseSub(kSubscription);
    ASSERT_EQ(r.message, "");
    auto* root = as<Weather_Sub_Main>(r);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->classId, 7807);
    EXPECT_STREQ(root->xsi_noNamespaceSchemaLocation, "Subscription.xsd");
    Weather_Sub* sub = root->Weather_Subscription;
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->classId, 7806);
    ASSERT_EQ(sub->GetProductCount(), 2);

    Weather_Sub_Product* p = sub->GetProduct(0);
    EXPECT_EQ(p->classId, 7805);
    EXPECT_STREQ(p->Name, "GFS-Marine");
    EXPECT_STREQ(p->Description, "Global wind and waves");
    EXPECT_DOUBLE_EQ(p->Valid, 46023.5);
    EXPECT_EQ(p->id, 12);
    EXPECT_EQ(p->history_days, 3);
    ASSERT_NE(p->Coverage, nullptr);
    EXPECT_EQ(p->Coverage->classId, 7801);
    EXPECT_STREQ(p->Coverage->Name, "North Atlantic");
    EXPECT_STREQ(p->Coverage->GUID, "{0F3C9A2E-7B41-4C55-9E2B-1A2B3C4D5E6F}");
    EXPECT_DOUBLE_EQ(p->Coverage->Area, 1.0);
    EXPECT_DOUBLE_EQ(p->Coverage->East, -5.5);
    EXPECT_DOUBLE_EQ(p->Coverage->West, -80.25);
    EXPECT_DOUBLE_EQ(p->Coverage->width, 74.75);
    EXPECT_DOUBLE_EQ(p->Coverage->height, 45.0);
    ASSERT_EQ(p->GetObjectCount(), 2);
    EXPECT_EQ(p->GetObject(1)->classId, 7802);
    EXPECT_STREQ(p->GetObject(1)->Name, "HS");
    EXPECT_DOUBLE_EQ(p->GetObject(0)->HeaderWeight, 1.5);
    EXPECT_DOUBLE_EQ(p->GetObject(0)->Weight, 2.25);
    ASSERT_EQ(p->GetTimeStepCount(), 2);
    EXPECT_EQ(p->GetTimeStep(1)->classId, 7804);
    EXPECT_EQ(p->GetTimeStep(1)->Value, 6);
    ASSERT_EQ(p->GetPeriodCount(), 2);
    EXPECT_EQ(p->GetPeriod(0)->classId, 7803);
    EXPECT_EQ(p->GetPeriod(1)->Value, 120);

    Weather_Sub_Product* q = sub->GetProduct(1);
    EXPECT_STREQ(q->Description, "Pressure & fronts");
    EXPECT_EQ(q->history_days, 0);
    EXPECT_EQ(q->Coverage->GUID, nullptr);
    EXPECT_EQ(q->Coverage->North, 0.0);
    // Past the count there is nothing, rather than a stray read.
    EXPECT_EQ(sub->GetProduct(2), nullptr);
}

TEST(WeatherSubscription, PrintParseAndCloneRoundTrip) {
    Result r = parseSub(kSubscription);
    ASSERT_EQ(r.message, "");
    std::string first = printed(r.root.get());
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!-- weather subscription -->\n"
                          "<Saved_Weather_Download_Subscription xmlns:xsi=",
                          0),
              0u);
    EXPECT_EQ(first.find('\n', 80), std::string::npos) << "one line after the prolog";
    EXPECT_NE(first.find("<Product Description=\"Pressure &amp; fronts\" Name=\"MSLP\" Scheduled=\"1\" "
                         "Valid=\"46024.0\" id=\"7\"><Coverage Area=\"2.0\" Name=\"World\"/>"),
              std::string::npos);

    Result again = parseSub(first);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(printed(again.root.get()), first);

    std::unique_ptr<xmlBBase> clone(r.root->DeepClone(nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->classId, 7807);
    EXPECT_EQ(printed(clone.get()), first);
    r.root.reset();  // the copy owns everything it holds
    EXPECT_EQ(printed(clone.get()), first);
}

TEST(WeatherSubscription, MinimalDocumentPrintsAsRead) {
    Result r = parseSub(kSubMinimal);
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(printed(r.root.get()), kSubMinimal);
}

TEST(WeatherSubscription, OptionalValuesPrintOnlyWhenSet) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;  // in the print
        const char* absent;    // not in the print
    };
    const Case cases[] = {
        {"Name=\"C\"/>", "Name=\"C\" North=\"0\" East=\"-12.5\"/>", " East=\"-12.5\"", "North="},
        {"id=\"4\">", "id=\"4\" history_days=\"0\">", "id=\"4\">", "history_days"},
        {"id=\"4\">", "id=\"4\" history_days=\"7\">", " history_days=\"7\">", "history_days=\"0"},
        {"Name=\"C\"/>", "Name=\"C\" GUID=\"\"/>", " Name=\"C\" GUID=\"\"/>", "GUID=\"x"},
        {"Name=\"C\"/>", "Name=\"C\"/>", "Name=\"C\"/>", "GUID"},
    };
    for (const Case& k : cases) {
        Result r = parseSub(replaced(kSubMinimal, k.from, k.to));
        ASSERT_EQ(r.message, "") << k.to;
        std::string out = printed(r.root.get());
        EXPECT_NE(out.find(k.expected), std::string::npos) << out;
        EXPECT_EQ(out.find(k.absent), std::string::npos) << out;
    }
}

TEST(WeatherSubscription, ErrorsNameTheFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"Scheduled=\"1\"", "Scheduled=\"0\"", "Char expected: 1\n"},
        {"<Period Value=\"24\"/>", "", "At least one element expected in repetition"},
        {"<TimeStep Value=\"3\"/><Period Value=\"24\"/>", "<Period Value=\"24\"/><TimeStep Value=\"3\"/>",
         "At least one element expected in repetition"},
        {"<Period Value=\"24\"/>", "<Period Value=\"24\"/><TimeStep Value=\"6\"/>", "String expected: </Product>\n"},
        {"<Coverage Area=\"1.0\" Name=\"C\"/><Object", "<Object", "String expected: <Coverage\n"},
        {"<Coverage Area", "<CoverageX Area", "White space expected after TAG"},
        {"<Weather_Subscription>", "<Weather_SubscriptionList>", "White space expected after TAG"},
        {"id=\"4\">", "id=\"4\"/>", "Char expected: >\n"},
        {"<Period Value=\"24\"/>", "<Period Value=\"24\"/><Unknown/>", "String expected: </Product>\n"},
        {"Description=\"D\" ", "", "Mandatory attribute missing: Description in Product"},
        {"Name=\"N\" ", "", "Mandatory attribute missing: Name in Product"},
        {"Scheduled=\"1\" ", "", "Mandatory attribute missing: Scheduled in Product"},
        {"Valid=\"1.5\" ", "", "Mandatory attribute missing: Valid in Product"},
        {" id=\"4\"", "", "Mandatory attribute missing: id in Product"},
        {"Area=\"1.0\" ", "", "Mandatory attribute missing: Area in Sub_Coverage"},
        {" Name=\"C\"", "", "Mandatory attribute missing: Name in Sub_Coverage"},
        {"Description=\"OD\" ", "", "Mandatory attribute missing: Description in Sub_Object"},
        {"HeaderWeight=\"1.0\" ", "", "Mandatory attribute missing: HeaderWeight in Sub_Object"},
        {"Name=\"ON\" ", "", "Mandatory attribute missing: Name in Sub_Object"},
        {"Weight=\"2.0\" ", "", "Mandatory attribute missing: Weight in Sub_Object"},
        {" id=\"5\"", "", "Mandatory attribute missing: id in Sub_Object"},
        {"TimeStep Value=\"3\"", "TimeStep", "Mandatory attribute missing: Value in TimeStep"},
        {"Period Value=\"24\"", "Period", "Mandatory attribute missing: Value in Period"},
        {"Name=\"N\"", "Name=\"N\" Name=\"M\"", "Duplicate attribute: Name"},
        {"Area=\"1.0\"", "Area=\"1.0\" Area=\"2\"", "Duplicate attribute: Area"},
        {"Weight=\"2.0\"", "Weight=\"2.0\" HeaderWeight=\"1\"", "Duplicate attribute: HeaderWeight"},
        {"id=\"4\">", "id=\"4\" history_days=\"1\" history_days=\"2\">", "Duplicate attribute: history_days"},
        {"<Saved_Weather_Download_Subscription>",
         "<Saved_Weather_Download_Subscription xmlns:xsi=\"a\" xmlns:xsi=\"b\">", "Duplicate attribute: xmlns:xsi"},
        {"<Saved_Weather_Download_Subscription>",
         "<Saved_Weather_Download_Subscription xsi:noNamespaceSchemaLocation='a' xsi:noNamespaceSchemaLocation='b'>",
         "Duplicate attribute: xsi:noNamespaceSchemaLocation"},
        {"<Weather_Subscription>", "", "String expected: <Weather_Subscription\n"},
        {"<Saved_Weather_Download_Subscription>", "<Weather_File_Info>",
         "String expected: <Saved_Weather_Download_Subscription\n"},
        {"</Weather_Subscription>", "</Weather_Subscription >", "String expected: </Weather_Subscription>\n"},
    };
    for (const Case& k : cases) {
        std::string text = replaced(kSubMinimal, k.from, k.to);
        ASSERT_NE(text, kSubMinimal) << k.from;
        Result r = parseSub(text);
        EXPECT_EQ(r.root, nullptr) << text;
        EXPECT_EQ(r.message, k.message) << text;
    }
}

// The attribute loop every element class shares.
TEST(WeatherSubscription, AttributeLoopEdgeCases) {
    struct Case {
        const char* coverage;
        const char* message;  // "" when it parses
    };
    const Case cases[] = {
        {"<Coverage Name='C'Area='1'/>", ""},                               // no blank after a quote
        {"<Coverage\n\tName=\"C\"\r\n Area=\"1\"  />", ""},                 // any white space
        {"<Coverage Name=\"C\" Area=\"1\" Extra = 'x' Other=\"y\"/>", ""},  // unknown ones skipped
        {"<Coverage Name=\"C\" Area =\"1\"/>", "Mandatory attribute missing: Area in Sub_Coverage"},
        {"<Coverage Name=\"C\" Area= \"1\"/>", "Quote expected"},
        {"<Coverage Name=\"C\" Area=\"1\" Na=\"x\"/>", "Char expected: >\n"},
        {"<Coverage Name=\"C\" Area=\"1\" Nx=\"x\"/>", ""},
        {"<Coverage Name=\"C\" Area=\"1x\"/>", "Char expected: \"\n"},
        {"<Coverage Name=\"C\" Area=\"1\"></Coverage>", ""},
        {"<Coverage Name=\"C\" Area=\"1\"> <!-- c --> </Coverage>", ""},
        {"<Coverage Name=\"C\" Area=\"1\">x</Coverage>", "String expected: </Coverage>\n"},
    };
    for (const Case& k : cases) {
        std::string text = replaced(kSubMinimal, "<Coverage Area=\"1.0\" Name=\"C\"/>", k.coverage);
        Result r = parseSub(text);
        EXPECT_EQ(r.message, k.message) << k.coverage;
        if (!*k.message) {
            ASSERT_NE(r.root, nullptr);
            auto* c = as<Weather_Sub_Main>(r)->Weather_Subscription->GetProduct(0)->Coverage;
            EXPECT_STREQ(c->Name, "C");
            EXPECT_DOUBLE_EQ(c->Area, 1.0);
        }
    }
}

TEST(WeatherSubscription, ValuesWithQuotesAndMarkupSurviveARoundTrip) {
    // Read between apostrophes, a value may hold a double quote; printing
    // must neither end the attribute early nor let the value add markup.
    std::string text = replaced(kSubMinimal, "Name=\"N\"", "Name='say \"hi\" <b> & a&lt;b'");
    Result r = parseSub(text);
    ASSERT_EQ(r.message, "");
    auto* p = as<Weather_Sub_Main>(r)->Weather_Subscription->GetProduct(0);
    EXPECT_STREQ(p->Name, "say \"hi\" <b> & a<b");
    std::string out = printed(r.root.get());
    EXPECT_NE(out.find("Name=\"say &quot;hi&quot; &lt;b&gt; &amp; a&lt;b\""), std::string::npos) << out;
    Result again = parseSub(out);
    ASSERT_EQ(again.message, "");
    EXPECT_STREQ(as<Weather_Sub_Main>(again)->Weather_Subscription->GetProduct(0)->Name, p->Name);

    // A value set by the program cannot inject an attribute or an element.
    p->SetName(xmlBStrDup("x\" Scheduled=\"0\"><Evil/>"));
    Result injected = parseSub(printed(r.root.get()));
    ASSERT_EQ(injected.message, "");
    EXPECT_STREQ(as<Weather_Sub_Main>(injected)->Weather_Subscription->GetProduct(0)->Name,
                 "x\" Scheduled=\"0\"><Evil/>");
}

TEST(WeatherSubscription, BuiltByProgramAndFactory) {
    WeatherxmlFactory* f = WeatherxmlAcceptor.GetFactory();
    std::unique_ptr<Weather_Sub_Main> root(f->CreateWeather_Sub_Main(&WeatherxmlAcceptor));
    Weather_Sub* sub = f->CreateWeather_Sub(nullptr);
    root->SetWeatherSubscription(sub);
    Weather_Sub_Product* p = f->CreateWeather_Sub_Product(nullptr);
    sub->AddProduct(p);
    sub->AddProduct(nullptr);
    EXPECT_EQ(sub->GetProductCount(), 1);
    EXPECT_EQ(p->parent, sub);
    p->SetName(xmlBStrDup("N"));
    p->SetName(xmlBStrDup("N2"));  // replaces and frees the first
    p->SetDescription(xmlBStrDup("D"));
    p->Valid = 2.0;
    p->id = 9;
    Weather_Sub_Coverage* c = f->CreateWeather_Sub_Coverage(nullptr);
    c->SetName(xmlBStrDup("A"));
    c->Area = 3;
    p->SetCoverage(c);
    p->SetCoverage(f->CreateWeather_Sub_Coverage(nullptr));  // replaced: the first is deleted
    p->Coverage->SetName(xmlBStrDup("B"));
    p->AddObject(f->CreateWeather_Sub_Object(nullptr));
    p->AddTimeStep(f->CreateWeather_Sub_TimeStep(nullptr));
    p->AddPeriod(f->CreateWeather_Sub_Period(nullptr));
    root->SetProlog(xmlBStrDup("<?xml version=\"1.0\"?>\n"));
    std::string out = printed(root.get());
    EXPECT_EQ(out.substr(0, 22), "<?xml version=\"1.0\"?>\n");
    // Missing mandatory texts print as empty values, never as a crash.
    EXPECT_NE(out.find("<Object Description=\"\" HeaderWeight=\"0.0\" Name=\"\" Weight=\"0.0\" id=\"0\"/>"),
              std::string::npos);
    Result r = parseSub(out);
    EXPECT_EQ(r.message, "");
}

}  // namespace
