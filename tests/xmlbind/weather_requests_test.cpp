#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

// ---- DARA_Requests ----

const std::string kDaraMinimal =
    "<DARA_Requests><SentRequest SendTime=\"46000.5\" id=\"R1\"><SentProduct Period=\"72\" TimeStep=\"3\" id=\"12\">"
    "<Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/><Object id=\"1\"/></SentProduct></SentRequest>"
    "</DARA_Requests>";

Result parseDara(const std::string& text) { return parseWith(&WeatherxmlAcceptor_::AcceptDARARequests, text); }

TEST(WeatherDaraRequests, RealisticDocumentIsRead) {
    Result r = parseDara(kDaraRequests);
    ASSERT_EQ(r.message, "");
    auto* root = as<Weather_Req_Main>(r);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->classId, 7813);
    Weather_Req_SentRequest* req = root->SentRequest;
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->classId, 7812);
    EXPECT_EQ(req->Percentage_present, 1);
    EXPECT_EQ(req->Percentage, 40);
    EXPECT_EQ(req->RequestID_present, 1);
    EXPECT_EQ(req->RequestID, 5512);
    EXPECT_EQ(req->DARA_State_present, 1);
    EXPECT_EQ(req->DARA_State, 2);
    EXPECT_EQ(req->StartDate_present, 1);
    EXPECT_EQ(req->ScheduledTime_present, 0);
    EXPECT_EQ(req->Error, nullptr);
    EXPECT_STREQ(req->id, "{6B1E0F4A-3C2D-4E5F-8A9B-0C1D2E3F4A5B}");
    ASSERT_EQ(req->GetSentProductCount(), 2);
    Weather_Req_SentProduct* p = req->GetSentProduct(1);
    EXPECT_EQ(p->classId, 7811);
    EXPECT_EQ(p->Period, 48);
    EXPECT_EQ(p->Coverage->classId, 7809);
    EXPECT_DOUBLE_EQ(p->Coverage->North, 46.0);
    ASSERT_EQ(p->GetObjectCount(), 1);
    EXPECT_EQ(p->GetObject(0)->classId, 7810);
    EXPECT_EQ(p->GetObject(0)->id, 3);
}

TEST(WeatherDaraRequests, RoundTripsAndClones) {
    Result r = parseDara(kDaraRequests);
    ASSERT_EQ(r.message, "");
    std::string out = printed(r.root.get());
    EXPECT_NE(out.find("<SentRequest Percentage=\"40\" RequestID=\"5512\" DARA_State=\"2\" SendTime=\"46034.25\" "
                       "StartDate=\"46034.5\" id=\"{6B1E0F4A-3C2D-4E5F-8A9B-0C1D2E3F4A5B}\"><SentProduct"),
              std::string::npos)
        << out;
    // An explicit end tag of an empty element prints in the empty form.
    EXPECT_NE(out.find("<Coverage East=\"30.0\" North=\"46.0\" South=\"30.0\" West=\"-6.0\"/>"), std::string::npos);
    Result again = parseDara(out);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(printed(again.root.get()), out);
    std::unique_ptr<xmlBBase> clone(r.root->DeepClone(nullptr));
    EXPECT_EQ(printed(clone.get()), out);
}

TEST(WeatherDaraRequests, OptionalNumbersPrintByTheirFlags) {
    Result r = parseDara(kDaraMinimal);
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(printed(r.root.get()), kDaraMinimal);
    auto* req = as<Weather_Req_Main>(r)->SentRequest;
    req->Percentage = 50;  // a value without its flag stays unprinted
    req->ScheduledTime = 46001;
    EXPECT_EQ(printed(r.root.get()), kDaraMinimal);
    req->ScheduledTime_present = 1;
    req->SetError(xmlBStrDup("late"));
    EXPECT_NE(printed(r.root.get())
                  .find("<SentRequest Error=\"late\" SendTime=\"46000.5\" ScheduledTime=\"46001.0\" id=\"R1\">"),
              std::string::npos);
}

TEST(WeatherDaraRequests, ErrorsNameTheFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"SendTime=\"46000.5\" ", "", "Mandatory attribute missing: SendTime in SentRequest"},
        {" id=\"R1\"", "", "Mandatory attribute missing: id in SentRequest"},
        {"Period=\"72\" ", "", "Mandatory attribute missing: Period in SentProduct"},
        {"TimeStep=\"3\" ", "", "Mandatory attribute missing: TimeStep in SentProduct"},
        {" id=\"12\"", "", "Mandatory attribute missing: id in SentProduct"},
        {"East=\"1.0\" ", "", "Mandatory attribute missing: East in Req_Coverage"},
        {"North=\"2.0\" ", "", "Mandatory attribute missing: North in Req_Coverage"},
        {"South=\"3.0\" ", "", "Mandatory attribute missing: South in Req_Coverage"},
        {" West=\"4.0\"", "", "Mandatory attribute missing: West in Req_Coverage"},
        {"<Object id=\"1\"/>", "<Object/>", "Mandatory attribute missing: id in Req_Object"},
        {"<Object id=\"1\"/>", "", "At least one element expected in repetition"},
        {"<SentProduct Period", "<NoProduct Period", "At least one element expected in repetition"},
        {"<Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/><Object id=\"1\"/>",
         "<Object id=\"1\"/><Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/>",
         "String expected: <Coverage\n"},
        {"</SentRequest>", "</SentRequest><SentRequest SendTime=\"1\" id=\"2\"></SentRequest>",
         "String expected: </DARA_Requests>\n"},
        {"id=\"R1\">", "id=\"R1\"/>", "Char expected: >\n"},
        {"id=\"12\">", "id=\"12\"/>", "Char expected: >\n"},
        {"<Object id=\"1\"/>", "<Object id=\"1\">x</Object>", "String expected: </Object>\n"},
        {"West=\"4.0\"/>", "West=\"4.0\"><x/></Coverage>", "String expected: </Coverage>\n"},
        {"<SentRequest ", "<SentRequestX ", "White space expected after TAG"},
        {"<SentRequest SendTime=\"46000.5\" id=\"R1\">", "", "String expected: <SentRequest\n"},
        {"SendTime=\"46000.5\"", "Percentage=\"1\" Percentage=\"2\" SendTime=\"46000.5\"",
         "Duplicate attribute: Percentage"},
        {"SendTime=\"46000.5\"", "RequestID=\"1\" RequestID=\"2\" SendTime=\"46000.5\"",
         "Duplicate attribute: RequestID"},
        {"SendTime=\"46000.5\"", "Error='a' Error='b' SendTime=\"46000.5\"", "Duplicate attribute: Error"},
        {"SendTime=\"46000.5\"", "DARA_State=\"1\" DARA_State=\"2\" SendTime=\"46000.5\"",
         "Duplicate attribute: DARA_State"},
        {"SendTime=\"46000.5\"", "SendTime=\"46000.5\" SendTime=\"1\"", "Duplicate attribute: SendTime"},
        {"SendTime=\"46000.5\"", "StartDate=\"1\" StartDate=\"2\" SendTime=\"46000.5\"",
         "Duplicate attribute: StartDate"},
        {"SendTime=\"46000.5\"", "ScheduledTime=\"1\" ScheduledTime=\"2\" SendTime=\"46000.5\"",
         "Duplicate attribute: ScheduledTime"},
        {"<Object id=\"1\"/>", "<Object id=\"1\" id=\"2\"/>", "Duplicate attribute: id"},
        {"<DARA_Requests>", "<DARA_Requests xmlns:xsi=\"a\" xmlns:xsi=\"a\">", "Duplicate attribute: xmlns:xsi"},
    };
    for (const Case& k : cases) {
        std::string text = replaced(kDaraMinimal, k.from, k.to);
        ASSERT_NE(text, kDaraMinimal) << k.from;
        Result r = parseDara(text);
        EXPECT_EQ(r.root, nullptr) << text;
        EXPECT_EQ(r.message, k.message) << text;
    }
}

// ---- DataCenter_Requests ----

const std::string kNewMinimal =
    "<DataCenter_Requests><SentRequest Type=\"Weather\" SendTime=\"2026-01-12T12:30:00Z\" id=\"R2\"><Product "
    "Period=\"72\" "
    "TimeStep=\"3\" id=\"12\"><Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/><Object "
    "id=\"1\"/></Product>"
    "</SentRequest></DataCenter_Requests>";

Result parseNew(const std::string& text) { return parseWith(&WeatherxmlAcceptor_::AcceptDataCenterRequests, text); }

TEST(WeatherDataCenterRequests, RealisticDocumentIsRead) {
    Result r = parseNew(kDataCenterRequests);
    ASSERT_EQ(r.message, "");
    auto* root = as<Weather_Req_Main_New>(r);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->classId, 7817);
    EXPECT_EQ(root->Admin_present, 1);
    Weather_Req_Admin* admin = root->Admin;
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(admin->classId, 7816);
    EXPECT_STREQ(admin->SystemId, "PELVO-0042");
    EXPECT_STREQ(admin->OSName, "Debian GNU/Linux");
    EXPECT_STREQ(admin->SWVersion, "3.1 & later");
    EXPECT_STREQ(admin->Protocol, "DARA");
    EXPECT_EQ(admin->AttachmentMaxSize, 2048);
    EXPECT_STREQ(admin->CreatedDate, "2026-01-12T12:00:00Z");
    ASSERT_EQ(root->GetSentRequestCount(), 2);
    Weather_Req_SentRequest_New* req = root->GetSentRequest(0);
    EXPECT_EQ(req->classId, 7815);
    EXPECT_STREQ(req->Type, "Weather");
    EXPECT_STREQ(req->SendTime, "2026-01-12T12:30:00Z");
    EXPECT_EQ(req->Percentage_present, 1);
    EXPECT_EQ(req->Percentage, 100);
    EXPECT_EQ(req->State, 4);
    EXPECT_EQ(req->StartDate_present, 1);
    EXPECT_EQ(req->ScheduledTime_present, 0);
    EXPECT_EQ(req->HistoricalDate_present, 0);
    EXPECT_STREQ(req->Format, "GRIB2");
    ASSERT_EQ(req->GetProductCount(), 1);
    EXPECT_EQ(req->GetProduct(0)->classId, 7814);
    EXPECT_EQ(req->GetProduct(0)->GetObjectCount(), 2);
    Weather_Req_SentRequest_New* empty = root->GetSentRequest(1);
    EXPECT_EQ(empty->GetProductCount(), 0);
    EXPECT_EQ(empty->GetProduct(0), nullptr);
    EXPECT_STREQ(empty->Error, "No data for area");
}

TEST(WeatherDataCenterRequests, RoundTripsAndClones) {
    Result r = parseNew(kDataCenterRequests);
    ASSERT_EQ(r.message, "");
    std::string out = printed(r.root.get());
    EXPECT_NE(
        out.find("<Admin><SystemId>PELVO-0042</SystemId><OSName>Debian GNU/Linux</OSName><OSVersion>12</OSVersion>"
                 "<SWName>pelvo3</SWName><SWVersion>3.1 &amp; later</SWVersion><Protocol>DARA</Protocol>"
                 "<AttachmentMaxSize>2048</AttachmentMaxSize><CreatedDate>2026-01-12T12:00:00Z</CreatedDate></Admin>"),
        std::string::npos)
        << out;
    // An empty request is printed with a start and an end tag.
    EXPECT_NE(out.find("Error=\"No data for area\"></SentRequest></DataCenter_Requests>"), std::string::npos) << out;
    EXPECT_NE(
        out.find(
            "<SentRequest Type=\"Weather\" SendTime=\"2026-01-12T12:30:00Z\" "
            "id=\"{A1B2C3D4-E5F6-4789-ABCD-EF0123456789}\" "
            "Percentage=\"100\" State=\"4\" StartDate=\"2026-01-12T12:00:00Z\" RequestID=\"77\" Format=\"GRIB2\">"),
        std::string::npos)
        << out;
    Result again = parseNew(out);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(printed(again.root.get()), out);
    std::unique_ptr<xmlBBase> clone(r.root->DeepClone(nullptr));
    EXPECT_EQ(printed(clone.get()), out);
}

TEST(WeatherDataCenterRequests, AdminTextIsEscapedAndOptionalPartsStayOut) {
    std::string text =
        replaced(kNewMinimal, "<DataCenter_Requests>",
                 "<DataCenter_Requests><Admin><SystemId>a&lt;b &amp; c</SystemId><OSName/>"
                 "<OSVersion></OSVersion><SWName><![CDATA[x<y>]]></SWName><SWVersion lang=\"en\">1</SWVersion>"
                 "<Protocol>p</Protocol><AttachmentMaxSize> 0 </AttachmentMaxSize></Admin>");
    Result r = parseNew(text);
    ASSERT_EQ(r.message, "");
    auto* admin = as<Weather_Req_Main_New>(r)->Admin;
    EXPECT_STREQ(admin->SystemId, "a<b & c");
    EXPECT_EQ(admin->OSName, nullptr);
    EXPECT_EQ(admin->OSVersion, nullptr);
    EXPECT_STREQ(admin->SWName, "x<y>");
    std::string out = printed(r.root.get());
    EXPECT_NE(out.find("<Admin><SystemId>a&lt;b &amp; c</SystemId><OSName></OSName><OSVersion></OSVersion>"
                       "<SWName>x&lt;y&gt;</SWName><SWVersion>1</SWVersion><Protocol>p</Protocol></Admin>"),
              std::string::npos)
        << out;
    Result again = parseNew(out);
    ASSERT_EQ(again.message, "");
    EXPECT_STREQ(as<Weather_Req_Main_New>(again)->Admin->SWName, "x<y>");

    // Without its flag the Admin block is not printed.
    as<Weather_Req_Main_New>(r)->Admin_present = 0;
    EXPECT_EQ(printed(r.root.get()).find("<Admin>"), std::string::npos);
}

TEST(WeatherDataCenterRequests, FlaggedTextsPrintOnlyWithTheirFlags) {
    Result r = parseNew(kNewMinimal);
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(as<Weather_Req_Main_New>(r)->Admin_present, 0);
    EXPECT_EQ(printed(r.root.get()), kNewMinimal);
    auto* req = as<Weather_Req_Main_New>(r)->GetSentRequest(0);
    req->Percentage = 5;
    req->State = 1;
    req->RequestID = 9;
    req->SetScheduledTime(xmlBStrDup("s"));
    req->SetStartDate(xmlBStrDup("t"));
    req->SetHistoricalDate(xmlBStrDup("h"));
    req->SetFormat(xmlBStrDup("f"));
    EXPECT_EQ(printed(r.root.get()), kNewMinimal);
    req->Format_present = 1;
    req->SetError(xmlBStrDup("e"));
    EXPECT_NE(printed(r.root.get()).find("id=\"R2\" Error=\"e\" Format=\"f\">"), std::string::npos);
}

TEST(WeatherDataCenterRequests, ErrorsNameTheFault) {
    struct Case {
        std::string from;
        std::string to;
        const char* message;
    };
    const std::string request = "<SentRequest Type=\"Weather\" SendTime=\"2026-01-12T12:30:00Z\" id=\"R2\">";
    const Case cases[] = {
        {"Type=\"Weather\" ", "", "Mandatory attribute missing: Type in SentRequest_New"},
        {"Type=\"Weather\" SendTime=\"2026-01-12T12:30:00Z\" id=\"R2\"", "SendTime=\"x\"",
         "Mandatory attribute missing: Type in SentRequest_New"},
        {"SendTime=\"2026-01-12T12:30:00Z\" ", "", "Mandatory attribute missing: SendTime in SentRequest_New"},
        {" id=\"R2\"", "", "Mandatory attribute missing: id in SentRequest_New"},
        {"Period=\"72\" ", "", "Mandatory attribute missing: Period in Weather_Req_Product"},
        {"TimeStep=\"3\" ", "", "Mandatory attribute missing: TimeStep in Weather_Req_Product"},
        {" id=\"12\"", "", "Mandatory attribute missing: id in Weather_Req_Product"},
        {"<Object id=\"1\"/>", "", "At least one element expected in repetition"},
        {"id=\"12\">", "id=\"12\"/>", "Char expected: >\n"},
        {"<Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/><Object id=\"1\"/>",
         "<Object id=\"1\"/><Coverage East=\"1.0\" North=\"2.0\" South=\"3.0\" West=\"4.0\"/>",
         "String expected: <Coverage\n"},
        {"</Product>", "</Product><Unexpected/>", "String expected: </SentRequest>\n"},
        {"<Object id=\"1\"/></Product>", "<Object id=\"1\"/><Unexpected/></Product>", "String expected: </Product>\n"},
        {request, "<Admin><SystemId>s</SystemId></Admin>" + request, "String expected: <OSName\n"},
        {request, "<Admin><SystemIdX>s</SystemIdX></Admin>" + request, "White space expected after TAG"},
        {request, "<Admin><SystemId>s</System></Admin>" + request, "String expected: </SystemId>\n"},
        {request, "<Admin><SystemId/x></Admin>" + request, "Char expected: >\n"},
        {request.c_str(),
         "<Admin><SystemId/><OSName/><OSVersion/><SWName/><SWVersion/><Protocol/><Extra/></Admin>" + request,
         "String expected: </Admin>\n"},
        {request, "<Admin/>" + request, "Char expected: >\n"},
        {request, "<Admin><SystemId>a&#38;b</SystemId></Admin>" + request, "Other character expected (146)"},
        {request, "", "At least one element expected in repetition"},
        {"</SentRequest>", "</SentRequest><Admin/>", "String expected: </DataCenter_Requests>\n"},
        {"id=\"R2\"", "id=\"R2\" State=\"1\" State=\"1\"", "Duplicate attribute: State"},
        {"id=\"R2\"", "id=\"R2\" Format=\"1\" Format=\"1\"", "Duplicate attribute: Format"},
        {"id=\"R2\"", "id=\"R2\" HistoricalDate=\"1\" HistoricalDate=\"1\"", "Duplicate attribute: HistoricalDate"},
        {"id=\"R2\"", "id=\"R2\" StartDate=\"1\" StartDate=\"1\"", "Duplicate attribute: StartDate"},
        {"id=\"R2\"", "id=\"R2\" Type=\"1\"", "Duplicate attribute: Type"},
        {"<DataCenter_Requests>", "<DataCenter_Requests/>", "Char expected: >\n"},
    };
    for (const Case& k : cases) {
        std::string text = replaced(kNewMinimal, k.from, k.to);
        ASSERT_NE(text, kNewMinimal) << k.from;
        Result r = parseNew(text);
        EXPECT_EQ(r.root, nullptr) << text;
        EXPECT_EQ(r.message, k.message) << text;
    }
}

TEST(WeatherDataCenterRequests, EmptySentRequestAndStateFlagsInAnyOrder) {
    Result r = parseNew(
        "<DataCenter_Requests>\n <SentRequest id=\"x\" State=\"-3\" SendTime=\"t\" Type=\"Weather\" "
        "ScheduledTime=\"s\" Unknown=\"u\"/>\n</DataCenter_Requests>");
    ASSERT_EQ(r.message, "");
    auto* req = as<Weather_Req_Main_New>(r)->GetSentRequest(0);
    EXPECT_EQ(req->State_present, 1);
    EXPECT_EQ(req->ScheduledTime_present, 1);
    EXPECT_EQ(printed(r.root.get()),
              "<DataCenter_Requests><SentRequest Type=\"Weather\" SendTime=\"t\" id=\"x\" "
              "State=\"-3\" ScheduledTime=\"s\"></SentRequest></DataCenter_Requests>");
}

}  // namespace
