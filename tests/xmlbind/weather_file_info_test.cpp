#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

const std::string kInfoMinimal =
    "<Weather_File_Info FileName=\"f.grb\" SendTime=\"2.5\" StartDate=\"2.0\" Description=\"D\" Name=\"N\" "
    "Period=\"72\" TimeStep=\"3\"><Coverage East=\"1.0\" North=\"2.0\" South=\"-3.0\" "
    "West=\"-4.0\"/></Weather_File_Info>";

Result parseInfo(const std::string& text) { return parseWith(&WeatherxmlAcceptor_::AcceptWeatherFileInfo, text); }

TEST(WeatherFileInfo, RealisticDocumentIsRead) {
    Result r = parseInfo(kFileInfo);
    ASSERT_EQ(r.message, "");
    auto* info = as<Weather_File_Info>(r);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId, 7808);
    EXPECT_STREQ(info->FileName, "GFS_20260112_1200.grb");
    EXPECT_NEAR(info->SendTime, 46034.5208333333, 1e-9);
    EXPECT_DOUBLE_EQ(info->StartDate, 46034.5);
    EXPECT_STREQ(info->Name, "GFS-Marine");
    EXPECT_EQ(info->Period, 72);
    EXPECT_EQ(info->TimeStep, 3);
    ASSERT_NE(info->Coverage, nullptr);
    EXPECT_EQ(info->Coverage->classId, 7809);
    EXPECT_DOUBLE_EQ(info->Coverage->West, -80.25);
    ASSERT_EQ(info->GetObjectCount(), 2);
    EXPECT_EQ(info->GetObject(0)->classId, 7802);
    EXPECT_STREQ(info->GetObject(1)->Description, "Significant wave height");
    EXPECT_STREQ(info->Prolog, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n");
}

TEST(WeatherFileInfo, RoundTripsAndClones) {
    Result r = parseInfo(kFileInfo);
    ASSERT_EQ(r.message, "");
    std::string out = printed(r.root.get());
    EXPECT_EQ(out.find("\n<Weather_File_Info xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:noNamespaceSchemaLocation=\"WeatherFileInfo.xsd\" FileName=\"GFS_20260112_1200.grb\" "),
              out.find('\n'));
    EXPECT_NE(out.find("Period=\"72\" TimeStep=\"3\"><Coverage East=\"-5.5\" North=\"65.0\" South=\"20.0\" "
                       "West=\"-80.25\"/><Object Description=\"Wind speed\""),
              std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 20), "</Weather_File_Info>");
    Result again = parseInfo(out);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(printed(again.root.get()), out);
    std::unique_ptr<xmlBBase> clone(r.root->DeepClone(nullptr));
    EXPECT_EQ(printed(clone.get()), out);
}

TEST(WeatherFileInfo, AttributesInAnyOrderPrintInSchemaOrder) {
    Result r = parseInfo(
        "<Weather_File_Info TimeStep=\"3\" Period=\"72\" Name=\"N\" Description=\"D\" StartDate=\"2\" "
        "SendTime=\"2.5\" FileName=\"f.grb\">\n  <Coverage West=\"-4\" South=\"-3\" North=\"2\" East=\"1\"/>\n"
        "</Weather_File_Info>");
    ASSERT_EQ(r.message, "");
    EXPECT_EQ(printed(r.root.get()), kInfoMinimal);
    auto* info = as<Weather_File_Info>(r);
    EXPECT_EQ(info->Prolog, nullptr);
    EXPECT_EQ(info->GetObjectCount(), 0);
    EXPECT_EQ(info->GetObject(0), nullptr);
}

TEST(WeatherFileInfo, ErrorsNameTheFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const char* coverage = "<Coverage East=\"1.0\" North=\"2.0\" South=\"-3.0\" West=\"-4.0\"/>";
    const Case cases[] = {
        {coverage, "", "String expected: <Coverage\n"},
        {coverage,
         "<Object Description=\"a\" HeaderWeight=\"1\" Name=\"b\" Weight=\"1\" id=\"1\"/><Coverage East=\"1\" "
         "North=\"2\" South=\"3\" West=\"4\"/>",
         "String expected: <Coverage\n"},
        {"<Coverage East", "<Coverage2 East", "White space expected after TAG"},
        {"/></Weather_File_Info>", "/><Coverage East=\"1\" North=\"2\" South=\"3\" West=\"4\"/></Weather_File_Info>",
         "String expected: </Weather_File_Info>\n"},
        {"TimeStep=\"3\">", "TimeStep=\"3\"/>", "Char expected: >\n"},
        {"FileName=\"f.grb\" ", "", "Mandatory attribute missing: FileName in Weather_File_Info"},
        {"SendTime=\"2.5\" ", "", "Mandatory attribute missing: SendTime in Weather_File_Info"},
        {"StartDate=\"2.0\" ", "", "Mandatory attribute missing: StartDate in Weather_File_Info"},
        {"Description=\"D\" ", "", "Mandatory attribute missing: Description in Weather_File_Info"},
        {"Name=\"N\" ", "", "Mandatory attribute missing: Name in Weather_File_Info"},
        {"Period=\"72\" ", "", "Mandatory attribute missing: Period in Weather_File_Info"},
        {" TimeStep=\"3\"", "", "Mandatory attribute missing: TimeStep in Weather_File_Info"},
        {"FileName=\"f.grb\" SendTime=\"2.5\" StartDate=\"2.0\" Description=\"D\" Name=\"N\" Period=\"72\"",
         "SendTime=\"2.5\" StartDate=\"2.0\" Description=\"D\" Name=\"N\"",
         "Mandatory attribute missing: FileName in Weather_File_Info"},
        {"Period=\"72\"", "Period=\"72\" Period=\"1\"", "Duplicate attribute: Period"},
        {"FileName=\"f.grb\"", "FileName=\"f.grb\" FileName=\"g\"", "Duplicate attribute: FileName"},
        {"East=\"1.0\"", "East=\"1.0\" East=\"2\"", "Duplicate attribute: East"},
        {" West=\"-4.0\"", "", "Mandatory attribute missing: West in Req_Coverage"},
    };
    for (const Case& k : cases) {
        std::string text = replaced(kInfoMinimal, k.from, k.to);
        ASSERT_NE(text, kInfoMinimal) << k.from;
        Result r = parseInfo(text);
        EXPECT_EQ(r.root, nullptr) << text;
        EXPECT_EQ(r.message, k.message) << text;
    }
}

TEST(WeatherFileInfo, BuiltByTheWeatherDownload) {
    WeatherxmlFactory* f = WeatherxmlAcceptor.GetFactory();
    std::unique_ptr<Weather_File_Info> info(f->CreateWeather_File_Info(nullptr));
    info->SetProlog(xmlBStrDup("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    info->SetFileName(xmlBStrDup("a.grb"));
    info->SetDescription(xmlBStrDup("d"));
    info->SetName(xmlBStrDup("n"));
    info->SendTime = 46000.25;
    info->StartDate = 46000;
    info->Period = 24;
    info->TimeStep = 6;
    Weather_Req_Coverage* c = f->CreateWeather_Req_Coverage(nullptr);
    c->East = 1;
    info->SetCoverage(c);
    Weather_Sub_Object* o = f->CreateWeather_Sub_Object(nullptr);
    o->SetName(xmlBStrDup("WIND"));
    info->AddObject(o);
    EXPECT_EQ(printed(info.get()),
              "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Weather_File_Info FileName=\"a.grb\" SendTime=\"46000.25\" "
              "StartDate=\"46000.0\" Description=\"d\" Name=\"n\" Period=\"24\" TimeStep=\"6\"><Coverage East=\"1.0\" "
              "North=\"0.0\" South=\"0.0\" West=\"0.0\"/><Object Description=\"\" HeaderWeight=\"0.0\" Name=\"WIND\" "
              "Weight=\"0.0\" id=\"0\"/></Weather_File_Info>");
}

}  // namespace
