#include "weather_fixtures.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

using namespace xmlbtest;

const std::string kCfgMinimal =
    "<Saved_Configuration><field ID=\"a\" caption=\"A\"></field><group ID=\"g\" caption=\"G\" filter=\"\">"
    "<field ID=\"b\" caption=\"B\" value=\"1\"></field></group></Saved_Configuration>";

Result parseCfg(const std::string& text) { return parseWith(&WeatherxmlAcceptor_::AcceptSavedConfiguration, text); }

// Finds a field by its ID the way the weather download does: counts and getters.
Weather_Cfg_Field* findField(Weather_Cfg_Group* g, const std::string& id) {
    for (int i = 0; i < g->GetFieldCount(); ++i)
        if (id == g->GetField(i)->ID) return g->GetField(i);
    for (int i = 0; i < g->GetGroupCount(); ++i)
        if (Weather_Cfg_Field* f = findField(g->GetGroup(i), id)) return f;
    return nullptr;
}

TEST(WeatherConfiguration, RealisticDocumentIsRead) {
    Result r = parseCfg(kSavedConfiguration);
    ASSERT_EQ(r.message, "");
    auto* cfg = as<Weather_Cfg_Main>(r);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->classId, 7822);
    ASSERT_EQ(cfg->GetFieldCount(), 2);
    Weather_Cfg_Field* protocol = cfg->GetField(1);
    EXPECT_EQ(protocol->classId, 7821);
    EXPECT_STREQ(protocol->value, "FTP");
    ASSERT_EQ(protocol->GetItemCount(), 2);
    EXPECT_EQ(protocol->GetItem(1)->classId, 7820);
    EXPECT_STREQ(protocol->GetItem(1)->value, "SMTP");
    EXPECT_EQ(cfg->GetField(0)->GetItemCount(), 0);
    ASSERT_EQ(cfg->GetGroupCount(), 2);
    Weather_Cfg_Group* connection = cfg->GetGroup(0);
    EXPECT_EQ(connection->classId, 7819);
    EXPECT_STREQ(connection->filter, "");
    // Three levels deep, through the getters of each level.
    Weather_Cfg_Group* auth = connection->GetGroup(0)->GetGroup(0);
    EXPECT_STREQ(auth->ID, "ProxyAuth");
    EXPECT_STREQ(auth->GetField(0)->value, "bridge");
    EXPECT_STREQ(connection->GetGroup(0)->filter, "Protocol=FTP");
    EXPECT_STREQ(cfg->GetGroup(1)->GetField(0)->value, "C:\\Weather\\In");
    EXPECT_EQ(connection->GetField(0)->mask, nullptr);
    EXPECT_STREQ(connection->GetField(1)->mask, "99999");
}

TEST(WeatherConfiguration, ChangedSettingRoundTrips) {
    Result r = parseCfg(kSavedConfiguration);
    ASSERT_EQ(r.message, "");
    auto* cfg = as<Weather_Cfg_Main>(r);
    Weather_Cfg_Field* host = findField(cfg->GetGroup(0), "ProxyHost");
    ASSERT_NE(host, nullptr);
    host->SetValue(xmlBStrDup("proxy.ship.local:8080 \"main\""));
    cfg->SetProlog(xmlBStrDup("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"));
    std::string out = printed(cfg);
    EXPECT_NE(out.find("<field ID=\"Version\" caption=\"Version\" value=\"4\"></field>"), std::string::npos) << out;
    EXPECT_NE(out.find("<item ID=\"0\" caption=\"FTP\" value=\"FTP\"/>"), std::string::npos);
    EXPECT_NE(
        out.find(
            "<field ID=\"ProxyHost\" caption=\"Proxy host\" value=\"proxy.ship.local:8080 &quot;main&quot;\"></field>"),
        std::string::npos);
    Result again = parseCfg(out);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(printed(again.root.get()), out);
    EXPECT_STREQ(findField(as<Weather_Cfg_Main>(again)->GetGroup(0), "ProxyHost")->value,
                 "proxy.ship.local:8080 \"main\"");
    std::unique_ptr<xmlBBase> clone(cfg->DeepClone(nullptr));
    EXPECT_EQ(printed(clone.get()), out);
}

TEST(WeatherConfiguration, FieldValueIsPrintedAfterMask) {
    Result r = parseCfg(
        "<Saved_Configuration><field caption=\"A\" ID=\"a\" mask=\"m\" type=\"t\"/>"
        "<group ID=\"g\" caption=\"G\" filter=\"f\"><field ID=\"b\" caption=\"B\"/></group></Saved_Configuration>");
    ASSERT_EQ(r.message, "");
    auto* cfg = as<Weather_Cfg_Main>(r);
    cfg->GetField(0)->SetValue(xmlBStrDup("v"));
    EXPECT_EQ(printed(cfg),
              "<Saved_Configuration><field ID=\"a\" caption=\"A\" type=\"t\" mask=\"m\" value=\"v\"></field>"
              "<group ID=\"g\" caption=\"G\" filter=\"f\"><field ID=\"b\" caption=\"B\"></field></group>"
              "</Saved_Configuration>");
}

TEST(WeatherConfiguration, ErrorsNameTheFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"<group ID=\"g\" caption=\"G\" filter=\"\"><field ID=\"b\" caption=\"B\" value=\"1\"></field></group>", "",
         "At least one element expected in repetition"},
        {"<field ID=\"a\" caption=\"A\"></field>", "", "At least one element expected in repetition"},
        {"<field ID=\"b\" caption=\"B\" value=\"1\"></field>",
         "<group ID=\"h\" caption=\"H\" filter=\"\"><field ID=\"c\" caption=\"C\"/></group>",
         "At least one element expected in repetition"},
        {"</group></Saved_Configuration>", "</group><field ID=\"z\" caption=\"Z\"/></Saved_Configuration>",
         "String expected: </Saved_Configuration>\n"},
        {"value=\"1\"></field>", "value=\"1\"><group/></field>", "String expected: </field>\n"},
        {"value=\"1\"></field>", "value=\"1\"><item ID=\"i\" caption=\"c\" value=\"v\">x</item></field>",
         "String expected: </item>\n"},
        {"</field></group>", "</field><x/></group>", "String expected: </group>\n"},
        {"filter=\"\">", "filter=\"\"/>", "Char expected: >\n"},
        {"<group ID=\"g\" ", "<group ", "Mandatory attribute missing: ID in group"},
        {"caption=\"G\" ", "", "Mandatory attribute missing: caption in group"},
        {" filter=\"\"", "", "Mandatory attribute missing: filter in group"},
        {"<field ID=\"a\" ", "<field ", "Mandatory attribute missing: ID in field"},
        {" caption=\"A\"", "", "Mandatory attribute missing: caption in field"},
        {"value=\"1\"></field>", "value=\"1\"><item caption=\"c\" value=\"v\"/></field>",
         "Mandatory attribute missing: ID in item"},
        {"value=\"1\"></field>", "value=\"1\"><item ID=\"i\" value=\"v\"/></field>",
         "Mandatory attribute missing: caption in item"},
        {"value=\"1\"></field>", "value=\"1\"><item ID=\"i\" caption=\"c\"/></field>",
         "Mandatory attribute missing: value in item"},
        {"filter=\"\"", "filter=\"\" filter=\"x\"", "Duplicate attribute: filter"},
        {"value=\"1\"", "value=\"1\" type=\"a\" type=\"b\"", "Duplicate attribute: type"},
        {"value=\"1\"", "value=\"1\" mask=\"a\" mask=\"b\"", "Duplicate attribute: mask"},
        {"value=\"1\"", "value=\"1\" value=\"2\"", "Duplicate attribute: value"},
        {"caption=\"A\"", "caption=\"A\" ID=\"b\"", "Duplicate attribute: ID"},
        {"caption=\"A\"", "caption=\"A\" caption=\"b\"", "Duplicate attribute: caption"},
        {"<Saved_Configuration>", "<Saved_Configuration xmlns:xsi='a' xmlns:xsi='b'>",
         "Duplicate attribute: xmlns:xsi"},
    };
    for (const Case& k : cases) {
        std::string text = replaced(kCfgMinimal, k.from, k.to);
        ASSERT_NE(text, kCfgMinimal) << k.from;
        Result r = parseCfg(text);
        EXPECT_EQ(r.root, nullptr) << text;
        EXPECT_EQ(r.message, k.message) << text;
    }
}

}  // namespace
