#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "platform/win/text_files.h"
#include "weather/download/weather_requests.h"
#include "weather_test_support.h"

using weatherdl::WeatherRequest;
using weatherdl::WeatherRequestProduct;
using weatherdl::WeatherSubRequest;
using weathertest::KernelVersion;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>";
const std::string kId = "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}";
constexpr double kJan31Noon = 39478.5;  // 31 January 2008, 12:00:00

WeatherRequest SampleRequest() {
    WeatherRequest r;
    r.id = kId;
    r.sendTime = kJan31Noon;
    WeatherRequestProduct p;
    p.period = 2;
    p.timeStep = 6;
    p.productId = 9;
    p.north = 60.0;
    p.south = 56.0;
    p.west = 5.0;
    p.east = 12.5;
    p.objects = {1, 2};
    r.products.push_back(p);
    return r;
}

}  // namespace

TEST(RequestDocuments, SubscriptionRequestTextsOfBothDialects) {
    {
        KernelVersion v(404);
        WeatherSubRequest blank;
        std::string text;
        ASSERT_TRUE(blank.GenerateXml(&text));
        EXPECT_EQ(text, kDecl +
                            "\n<Subscription xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"/>");
        EXPECT_TRUE(blank.id.empty());  // the first dialect names no id

        WeatherSubRequest status;
        status.state = 0;
        status.percentage = 40;
        status.error = "a \"b\" & c";
        ASSERT_TRUE(status.GenerateXml(&text));
        EXPECT_EQ(text, kDecl +
                            "\n<Subscription DARA_State=\"0\" Percentage=\"40\" Error=\"a &quot;b&quot; &amp; c\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xsi:noNamespaceSchemaLocation=\"SubscriptionRequest.xsd\"/>");
    }
    for (int32_t version : {405, 500}) {
        KernelVersion v(version);
        WeatherSubRequest r;
        r.id = kId;
        r.sendTime = kJan31Noon;
        r.startDate = -0.5;  // above -1.0: written
        std::string text;
        ASSERT_TRUE(r.GenerateXml(&text));
        const std::string format = version >= 500 ? " Format=\"cm93v3\"" : "";
        EXPECT_EQ(
            text,
            kDecl + "\r\n<DARA_Requests>\r\n<SentRequest Type=\"Weather\" SendTime=\"2008-01-31T12:00:00Z\" id=\"" +
                kId + "\" StartDate=\"1899-12-30T12:00:00Z\"" + format + ">\r\n</SentRequest>\r\n</DARA_Requests>\r\n")
            << version;
    }
}

TEST(RequestDocuments, DataRequestTextsOfBothDialects) {
    {
        KernelVersion v(404);
        WeatherRequest r = SampleRequest();
        r.percentage = 0;
        r.requestId = -1;
        std::string text;
        ASSERT_TRUE(r.GenerateXml(&text));
        EXPECT_EQ(text, kDecl +
                            "\r\n<DARA_Requests xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xsi:noNamespaceSchemaLocation=\"Request.xsd\">\r\n"
                            "<SentRequest Percentage=\"0\" SendTime=\"39478.5\" id=\"" +
                            kId +
                            "\">\r\n"
                            "<SentProduct Period=\"2\" TimeStep=\"6\" id=\"9\">\r\n"
                            "<Coverage East=\"12.5\" North=\"60.0\" South=\"56.0\" West=\"5.0\"/>\r\n"
                            "<Object id=\"1\"/>\r\n<Object id=\"2\"/>\r\n"
                            "</SentProduct>\r\n</SentRequest>\r\n</DARA_Requests>\r\n");
    }
    {
        KernelVersion v(405);
        WeatherRequest r = SampleRequest();
        r.requestId = 77;
        r.historicalDate = kJan31Noon;
        r.products[0].objects.clear();
        std::string text;
        ASSERT_TRUE(r.GenerateXml(&text));
        EXPECT_EQ(text, kDecl +
                            "\r\n<DARA_Requests>\r\n"
                            "<SentRequest Type=\"Weather\" SendTime=\"2008-01-31T12:00:00Z\" id=\"" +
                            kId +
                            "\" RequestID=\"77\" HistoricalDate=\"2008-01-31T12:00:00Z\" Format=\"grib\">\r\n"
                            "<Product Period=\"2\" TimeStep=\"6\" id=\"9\">\r\n"
                            "<Coverage East=\"12.5\" North=\"60.0\" South=\"56.0\" West=\"5.0\"/>\r\n"
                            "</Product>\r\n</SentRequest>\r\n</DARA_Requests>\r\n");
    }
}

TEST(RequestDocuments, AFreshRequestGetsItsIdAndSendTimeOnceAndKeepsThem) {
    for (int32_t version : weathertest::kVersions) {
        KernelVersion v(version);
        WeatherRequest r;
        EXPECT_EQ(r.format, version >= 500 ? "cm93v3" : "grib");
        std::string first, second;
        ASSERT_TRUE(r.GenerateXml(&first));
        EXPECT_EQ(r.id.size(), 38u);
        EXPECT_NE(r.sendTime, weatherdl::kNoTime);
        ASSERT_TRUE(r.GenerateXml(&second));
        EXPECT_EQ(first, second) << version;
        if (version >= 405) {
            EXPECT_EQ(first.find("<Product"), std::string::npos);
            EXPECT_NE(first.find(" Format=\"" + r.format + "\""), std::string::npos);
        }
    }
}

TEST(RequestDocuments, SecondDialectSendTimeIsUtc) {
    // A zone with summer time in force half the year: the send time is UTC
    // all the year round.
    KernelVersion v(405);
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    WeatherRequest r;
    std::string text;
    ASSERT_TRUE(r.GenerateXml(&text));
    const double utcNow = std::time(nullptr) / 86400.0 + 25569.0;
    EXPECT_NEAR(r.sendTime, utcNow, 5.0 / 86400.0);
    setenv("TZ", "UTC", 1);
    tzset();
}

TEST(RequestStatus, FirstDialectKeepsWhatAStatusDoesNotMentionAndAddsProducts) {
    KernelVersion v(404);
    WeatherRequest sent = SampleRequest();
    std::string text;
    ASSERT_TRUE(sent.GenerateXml(&text));

    WeatherRequest reported;
    reported.percentage = 30;
    reported.error = "earlier";
    std::string copy = text;
    ASSERT_TRUE(reported.ParseXml(&copy));
    EXPECT_TRUE(reported.parsed);
    EXPECT_EQ(reported.id, kId);
    EXPECT_DOUBLE_EQ(reported.sendTime, kJan31Noon);
    EXPECT_EQ(reported.percentage, 30);  // no Percentage in the document
    EXPECT_EQ(reported.error, "earlier");
    ASSERT_EQ(reported.products.size(), 1u);
    EXPECT_EQ(reported.products[0], sent.products[0]);
    copy = text;
    ASSERT_TRUE(reported.ParseXml(&copy));
    EXPECT_EQ(reported.products.size(), 2u);  // read twice: doubled

    WeatherSubRequest sub;
    sub.error = "kept";
    std::string status = kDecl + "\n<Subscription Percentage=\"100\"/>";
    ASSERT_TRUE(sub.ParseXml(&status));
    EXPECT_EQ(sub.percentage, 100);
    EXPECT_EQ(sub.state, -1);
    EXPECT_EQ(sub.error, "kept");
}

TEST(RequestStatus, SecondDialectResetsAndReplaces) {
    for (int32_t version : {405, 500}) {
        KernelVersion v(version);
        WeatherRequest sent = SampleRequest();
        sent.percentage = 60;
        sent.state = 2;
        sent.error = "slow <line>";
        std::string text;
        ASSERT_TRUE(sent.GenerateXml(&text));
        const size_t format = text.find(" Format=\"");
        text.erase(format, text.find('"', format + 9) + 1 - format);

        WeatherRequest reported;
        reported.percentage = 10;
        std::string copy = text;
        ASSERT_TRUE(reported.ParseXml(&copy));
        copy = text;
        ASSERT_TRUE(reported.ParseXml(&copy));
        EXPECT_EQ(copy.find("DARA_Requests"), std::string::npos);  // the root is read under its other name
        EXPECT_NE(copy.find("DataCenter_Requests"), std::string::npos);
        EXPECT_EQ(reported.products.size(), 1u);  // replaced, not doubled
        EXPECT_EQ(reported.percentage, 60);
        EXPECT_EQ(reported.state, 2);
        EXPECT_EQ(reported.error, "slow <line>");
        EXPECT_EQ(reported.format, version >= 500 ? "cm93v3" : "grib");  // no Format: the reset value
        EXPECT_DOUBLE_EQ(reported.sendTime, kJan31Noon);

        WeatherSubRequest sub;
        sub.error = "gone";
        std::string subStatus =
            "<DataCenter_Requests><SentRequest Type=\"Weather\" SendTime=\"2008-01-31T12:00:00Z\" "
            "id=\"x\" State=\"1\"/></DataCenter_Requests>";
        ASSERT_TRUE(sub.ParseXml(&subStatus));
        EXPECT_EQ(sub.error, "");
        EXPECT_EQ(sub.percentage, -1);
        EXPECT_EQ(sub.state, 1);
        EXPECT_EQ(sub.id, "x");
    }
}

TEST(RequestStatus, UnreadableStatusesAreRefused) {
    struct Case {
        int32_t version;
        std::string text;
    };
    const Case cases[] = {
        {404, ""},
        {404, "<Subscriptionx/>"},
        {404, "<DARA_Requests><SentRequest id=\"a\"/></DARA_Requests>"},  // no SendTime
        {405, ""},
        {405, "<DataCenter_Requests></DataCenter_Requests>"},
        {405, "<Saved_Configuration/>"},
        {405,
         "<DARA_Requests><SentRequest Type=\"Weather\" SendTime=\"x\" id=\"a\" Percentage=\"5x\"/></DARA_Requests>"},
        {405, std::string("\xFF\xFE<\0D\0", 6)},
    };
    for (const Case& c : cases) {
        KernelVersion v(c.version);
        WeatherRequest r;
        r.percentage = 50;
        std::string text = c.text;
        EXPECT_FALSE(r.ParseXml(&text)) << c.text;
        EXPECT_FALSE(r.parsed);
        EXPECT_EQ(r.percentage, c.version >= 405 ? -1 : 50) << c.text;
        WeatherSubRequest s;
        s.percentage = 50;
        text = c.text;
        EXPECT_FALSE(s.ParseXml(&text)) << c.text;
        EXPECT_EQ(s.percentage, 50);
    }
}

TEST(RequestTimes, TimeTextsReadAsTheyAreWritten) {
    EXPECT_DOUBLE_EQ(weatherdl::ParseRequestTime("2008-01-31T12:00:00Z"), kJan31Noon);
    EXPECT_DOUBLE_EQ(weatherdl::ParseRequestTime("2008-01-31T12:00:00"), kJan31Noon);
    EXPECT_DOUBLE_EQ(weatherdl::ParseRequestTime("2008-01-31T12:00"), -1.0);
    EXPECT_DOUBLE_EQ(weatherdl::ParseRequestTime("2008-02-30T00:00:00Z"), -1.0);
    EXPECT_DOUBLE_EQ(weatherdl::ParseRequestTime("2008-01-31T24:00:00Z"), -1.0);
    EXPECT_NEAR(weatherdl::ParseRequestTime("abcdefghijklmnopqrs"), 1.99997685, 1e-8);
    EXPECT_EQ(weatherdl::RequestTimeText(kJan31Noon + 0.4 / 86400.0), "2008-01-31T12:00:00Z");
}

TEST(StoredRequests, PendingRequestsSurviveAFileRoundTrip) {
    testsupport::TempDir dir;
    for (int32_t version : weathertest::kVersions) {
        KernelVersion v(version);
        WeatherRequest sent = SampleRequest();
        sent.sendTime = weatherdl::kNoTime;
        const std::string path = dir.file("Stored_Req.xml").string();
        ASSERT_TRUE(sent.SaveToFile(path));
        EXPECT_EQ(testsupport::TempDir::read(path).substr(0, 2), "\xFF\xFE");
        WeatherRequest loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path));
        EXPECT_EQ(loaded.id, sent.id);
        EXPECT_NEAR(loaded.sendTime, sent.sendTime, 1.0 / 86400.0);
        EXPECT_EQ(loaded.products, sent.products);

        WeatherSubRequest sub;
        ASSERT_TRUE(sub.SaveToFile(dir.file("Stored_SubReq.xml").string()));
        WeatherSubRequest subLoaded;
        ASSERT_TRUE(subLoaded.LoadFromFile(dir.file("Stored_SubReq.xml").string()));
        EXPECT_EQ(subLoaded.id, sub.id);
    }
    WeatherRequest untouched;
    untouched.percentage = 7;
    untouched.parsed = true;
    EXPECT_FALSE(untouched.LoadFromFile(dir.file("missing.xml").string()));
    EXPECT_EQ(untouched.percentage, 7);
    EXPECT_TRUE(untouched.parsed);
}
