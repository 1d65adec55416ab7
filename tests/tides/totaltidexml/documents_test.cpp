// The tide server's three documents: reading, printing, copying, and the
// first error of a faulty text.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tides/totaltidexml/totaltide_xml.h"
#include "xmlbind/xmlbind_test_util.h"

namespace TotalTideXML {
namespace {

struct Parsed {
    std::unique_ptr<xmlbind::xmlBBase> root;
    std::string message;  // the recorded error without its excerpt; empty on success
};

enum class Root { TideStations, Stations, Predictions, Any };

Parsed Parse(Root which, const std::string& text) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    Parsed p;
    switch (which) {
        case Root::TideStations: p.root.reset(TotalTideXMLAcceptor.AcceptTideStations(&ctx)); break;
        case Root::Stations: p.root.reset(TotalTideXMLAcceptor.AcceptStations(&ctx)); break;
        case Root::Predictions: p.root.reset(TotalTideXMLAcceptor.AcceptPredictions(&ctx)); break;
        case Root::Any: p.root.reset(TotalTideXMLAcceptor.AcceptDocument(&ctx)); break;
    }
    if (ctx.ErrorFlag()) {
        p.message = xmlbtest::messageOf(ctx, text);
        EXPECT_EQ(p.root, nullptr) << "a failed parse leaves no tree";
    }
    return p;
}

std::string Printed(const xmlbind::xmlBBase* e) {
    xmlbind::xmlBStringBuffer buffer;
    e->Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

const char* kStations =
    "<?xml version=\"1.0\"?>\n<!-- details -->\n<Stations>\n"
    "<Station>\n<StationNumber>0001</StationNumber>\n<Name>Viker &amp; Sund</Name>\n"
    "<Position>59.04,10.95</Position>\n<Type>Standard</Type>\n<Country>Norway</Country>\n"
    "<TimeZone>-1.0</TimeZone>\n<Note>see <b>chart</b> &amp; notes</Note>\n"
    "<Port>\n<HighestAstronomicalTide>0.9</HighestAstronomicalTide>\n<MeanSeaLevel>0.4</MeanSeaLevel>\n"
    "<HeightAvailable>true</HeightAvailable>\n<DaysToSpringTide>3.5</DaysToSpringTide>\n</Port>\n"
    "<MinimumDisplayScale>200000</MinimumDisplayScale>\n</Station>\n"
    "<Station><StationNumber>0002</StationNumber><Name>Sund stream</Name><Position>59,11</Position>"
    "<Type>Stream</Type><Country/><TimeZone>0</TimeZone><Stream/></Station>\n</Stations>";

TEST(TotalTideStations, DetailsReadIntoTheirFields) {
    Parsed p = Parse(Root::Stations, kStations);
    ASSERT_EQ(p.message, "");
    auto* root = dynamic_cast<TideDetailsType*>(p.root.get());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->classId, 7804);
    ASSERT_EQ(root->GetStationCount(), 2);
    const TideStationType* tide = root->GetStation(0);
    EXPECT_EQ(tide->classId, 7802);
    EXPECT_STREQ(tide->Name, "Viker & Sund");
    EXPECT_STREQ(tide->Note, "see <b>chart</b> &amp; notes");  // raw: nothing decoded
    ASSERT_NE(tide->Port, nullptr);
    EXPECT_EQ(tide->Stream, nullptr);
    EXPECT_EQ(tide->Port->parent, tide);
    EXPECT_STREQ(tide->Port->HighestAstronomicalTide, "0.9");
    EXPECT_EQ(tide->Port->LowestAstronomicalTide, nullptr);
    EXPECT_STREQ(tide->Port->HeightAvailable, "true");
    EXPECT_STREQ(tide->MinimumDisplayScale, "200000");
    const TideStationType* stream = root->GetStation(1);
    EXPECT_EQ(stream->Country, nullptr);  // self-closed
    EXPECT_EQ(stream->Note, nullptr);
    ASSERT_NE(stream->Stream, nullptr);
    EXPECT_EQ(stream->Port, nullptr);
    EXPECT_EQ(stream->Stream->DaysToSpringTide, nullptr);
}

TEST(TotalTideStations, PrintsOneElementALineAndCopiesReadBackTheSame) {
    Parsed p = Parse(Root::Stations, kStations);
    ASSERT_NE(p.root, nullptr);
    std::string text = Printed(p.root.get());
    EXPECT_EQ(text,
              "<Stations>\n<Station>\n<StationNumber>0001</StationNumber>\n<Name>Viker &amp; Sund</Name>\n"
              "<Position>59.04,10.95</Position>\n<Type>Standard</Type>\n<Country>Norway</Country>\n"
              "<TimeZone>-1.0</TimeZone>\n<Note>see <b>chart</b> &amp; notes</Note>\n"
              "<Port>\n<HighestAstronomicalTide>0.9</HighestAstronomicalTide>\n<MeanSeaLevel>0.4</MeanSeaLevel>\n"
              "<HeightAvailable>true</HeightAvailable>\n<DaysToSpringTide>3.5</DaysToSpringTide>\n</Port>\n"
              "<MinimumDisplayScale>200000</MinimumDisplayScale>\n</Station>\n"
              "<Station>\n<StationNumber>0002</StationNumber>\n<Name>Sund stream</Name>\n"
              "<Position>59,11</Position>\n<Type>Stream</Type>\n<Country></Country>\n<TimeZone>0</TimeZone>\n"
              "<Note></Note>\n<Stream>\n</Stream>\n</Station>\n</Stations>\n");
    std::unique_ptr<xmlbind::xmlBBase> copy(p.root->DeepClone(nullptr));
    p.root.reset();  // the copy owns its own tree
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Printed(copy.get()), text);
    Parsed again = Parse(Root::Stations, text);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(Printed(again.root.get()), text);
}

TEST(TotalTideStations, RequestDocumentBuiltThroughTheFactory) {
    TotalTideXMLFactory* factory = TotalTideXMLAcceptor.GetFactory();
    std::unique_ptr<TideStationsType> root(factory->NewTideStationsType(&TotalTideXMLAcceptor));
    EXPECT_EQ(Printed(root.get()), "<TideStations>\n</TideStations>\n");
    for (const char* number : {"12", "A&B"}) {
        StationNumber* n = factory->NewStationNumber(&TotalTideXMLAcceptor);
        n->SetValue(xmlbind::xmlBStrDup(number));
        root->AddStationNumber(n);
    }
    std::string text = Printed(root.get());
    EXPECT_EQ(text,
              "<TideStations>\n<StationNumber>12</StationNumber>\n<StationNumber>A&amp;B</StationNumber>\n"
              "</TideStations>\n");
    Parsed back = Parse(Root::TideStations, text);
    ASSERT_EQ(back.message, "");
    auto* list = dynamic_cast<TideStationsType*>(back.root.get());
    ASSERT_EQ(list->GetStationNumberCount(), 2);
    EXPECT_STREQ(list->GetStationNumber(1)->value, "A&B");
    EXPECT_EQ(list->GetStationNumber(0)->classId, 7818);
}

TEST(TotalTideStations, TextsEntitiesAndCdata) {
    struct Case {
        const char* number;  // between the StationNumber tags
        const char* value;   // null: no value
    } cases[] = {
        {"&lt;&amp;&apos;&quot;&gt;&nbsp;x", "<&'\"> x"},
        {" 42 ", " 42 "},
        {"a<![CDATA[<b>]]>c", "a<b>c"},
        {"   ", "   "},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string text = std::string("<TideStations><StationNumber>") + c.number + "</StationNumber></TideStations>";
        Parsed p = Parse(Root::TideStations, text);
        ASSERT_EQ(p.message, "") << c.number;
        auto* list = dynamic_cast<TideStationsType*>(p.root.get());
        ASSERT_EQ(list->GetStationNumberCount(), 1);
        if (c.value)
            EXPECT_STREQ(list->GetStationNumber(0)->value, c.value) << c.number;
        else
            EXPECT_EQ(list->GetStationNumber(0)->value, nullptr);
    }
    Parsed self = Parse(Root::TideStations, "<TideStations><StationNumber/></TideStations>");
    ASSERT_EQ(self.message, "");
    EXPECT_EQ(dynamic_cast<TideStationsType*>(self.root.get())->GetStationNumberCount(), 1);
    Parsed none = Parse(Root::Stations, "<Stations/>");
    ASSERT_EQ(none.message, "");
    auto* details = dynamic_cast<TideDetailsType*>(none.root.get());
    EXPECT_EQ(details->GetStationCount(), 0);
    EXPECT_EQ(details->GetStation(0), nullptr);
}

std::string Station(const std::string& afterTimeZone) {
    return "<Stations><Station><StationNumber>1</StationNumber><Name>n</Name><Position>1,2</Position>"
           "<Type>Standard</Type><Country>c</Country><TimeZone>0</TimeZone>" +
           afterTimeZone + "</Station></Stations>";
}

std::string Prediction(const std::string& afterNumber) {
    return "<Predictions><Station><StationNumber>1</StationNumber>" + afterNumber + "</Station></Predictions>";
}

TEST(TotalTideDocuments, FirstErrorOfAFaultyText) {
    struct Case {
        Root root;
        std::string text;
        const char* message;
    } cases[] = {
        {Root::TideStations, "", "Unexpected end of file"},
        {Root::Stations, "  \n ", "Unexpected end of file"},
        {Root::Predictions, "   ", "Unexpected end of file"},
        {Root::TideStations, "<TideStationsX/>", "White space expected after TAG"},
        {Root::TideStations, "<Stations/>", "String expected: <TideStations\n"},
        {Root::Stations, "<Stations><Station/></Stations>", "Char expected: >\n"},
        {Root::Stations, "<Stations a=1/>", "Quote expected"},
        {Root::TideStations, "<TideStations><StationNumber>&#65;</StationNumber></TideStations>",
         "Other character expected (148)"},
        {Root::TideStations, "<TideStations><StationNumber>&ax;</StationNumber></TideStations>",
         "Other character expected (147)"},
        {Root::TideStations, "<TideStations><StationNumber>&am;</StationNumber></TideStations>",
         "String expected: p;\n"},
        {Root::TideStations, "<TideStations><StationNumber>&apo;</StationNumber></TideStations>",
         "String expected: os;\n"},
        {Root::TideStations, "<TideStations><StationNumber>&nbs;</StationNumber></TideStations>",
         "String expected: bsp;\n"},
        {Root::Stations, Station("<Port/>").replace(Station("").find("<Name>"), 11, ""), "String expected: <Name\n"},
        {Root::Stations, Station("<Port/>").replace(Station("").find("<Name>"), 5, "<Names>"),
         "White space expected after TAG"},
        {Root::Stations, Station(""), "Other character expected (181)"},
        {Root::Stations, Station("text"), "Other character expected (182)"},
        {Root::Stations, Station("<Pool/>"), "String expected: ort\n"},
        {Root::Stations, Station("<Strom/>"), "String expected: tream\n"},
        {Root::Stations, Station("<PortX/>"), "White space expected after TAG"},
        {Root::Stations, Station("<MinimumDisplayScale>1</MinimumDisplayScale><Port/>"),
         "Other character expected (181)"},
        {Root::Stations, Station("<Port/><Stream/>"), "String expected: </Station>\n"},
        {Root::Stations, Station("<Notes>x</Notes><Port/>"), "Other character expected (181)"},
        {Root::Stations, Station("<Note>never closed"), "Unexpected end of file"},
        {Root::Stations,
         Station("<Port><DaysToSpringTide>1</DaysToSpringTide><HighestAstronomicalTide>2</HighestAstronomicalTide>"
                 "</Port>"),
         "String expected: </Port>\n"},
        {Root::Stations, "<Stations><Stations/></Stations>", "String expected: </Stations>\n"},
        {Root::Predictions, "<Predictions><Station></Station></Predictions>", "String expected: <StationNumber\n"},
        {Root::Predictions, "<Predictions><Station/></Predictions>", "Char expected: >\n"},
        {Root::Predictions, Prediction("<Events/><Heights/>"), "String expected: </Station>\n"},
        {Root::Predictions, Prediction("<MaxEbbFloods/><Rates/>"), "String expected: </Station>\n"},
        {Root::Predictions, Prediction("<Heights/><Rates/>"), "String expected: </Station>\n"},
        {Root::Predictions, Prediction("<HeightsX/>"), "String expected: </Station>\n"},
        {Root::Predictions, Prediction("<Heights><TideHeight><Time>t</Time></TideHeight></Heights>"),
         "String expected: <Height\n"},
        {Root::Predictions, Prediction("<Heights><TideHeight><Height>1</Height><Time>t</Time></TideHeight></Heights>"),
         "String expected: <Time\n"},
        {Root::Predictions,
         Prediction("<Events><Event><Type>Spring</Type><Time/><Height/><HeightValidity/><TimeValidity/></Event>"
                    "</Events>"),
         "String expected: </Type>\n"},
        {Root::Predictions,
         Prediction("<Events><Event><Type>High Waters</Type><Time/><Height/><HeightValidity/><TimeValidity/>"
                    "</Event></Events>"),
         "String expected: </Type>\n"},
        {Root::Predictions,
         Prediction("<Events><Event><Type/><Time/><HeightValidity/><TimeValidity/></Event></Events>"),
         "White space expected after TAG"},
        {Root::Any, "x", "Other character expected (155)"},
        {Root::Any, "<Route/>", "Other character expected (154)"},
        {Root::Any, "<Stuff/>", "String expected: tations\n"},
        // Only the first of several errors is kept.
        {Root::Stations, Station("<Pool/>") + "<Stations a=1", "String expected: ort\n"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.root, c.text);
        EXPECT_EQ(p.message, c.message) << c.text;
        EXPECT_EQ(p.root, nullptr) << c.text;
    }
}

TEST(TotalTideDocuments, AttributesAndLeadingDeclarationsAreReadOver) {
    Parsed plain = Parse(Root::Stations, Station("<Port/>"));
    std::string decorated =
        "<?xml version='1.0'?><!DOCTYPE Stations [<!ELEMENT x y>]><!-- c -->" + Station("<Port kind=\"x\"/>");
    decorated.replace(decorated.find("<Station>"), 9, "<Station id='7' b = \"q\">");
    Parsed p = Parse(Root::Stations, decorated);
    ASSERT_EQ(p.message, "");
    EXPECT_EQ(Printed(p.root.get()), Printed(plain.root.get()));
}

TEST(TotalTideDocuments, DocumentDispatchByRootName) {
    struct Case {
        const char* text;
        int classId;
    } cases[] = {{"<Predictions/>", 7803}, {"<Stations></Stations>", 7804}, {" <TideStations/>", 7801}};
    for (const Case& c : cases) {
        Parsed p = Parse(Root::Any, c.text);
        ASSERT_EQ(p.message, "") << c.text;
        EXPECT_EQ(p.root->classId, c.classId);
    }
}

const char* kPredictions =
    "<Predictions>\n<Station>\n<StationNumber>7</StationNumber>\n"
    "<Heights>\n<TideHeight>\n<Time>2026-12-13T01:00:00</Time>\n<Height>1.25</Height>\n</TideHeight>\n</Heights>\n"
    "<Heights/>\n"
    "<Events>\n<Event>\n<Type> High Water </Type>\n<Time>t1</Time>\n<Height>1.9</Height>\n"
    "<HeightValidity>2</HeightValidity>\n<TimeValidity>1</TimeValidity>\n</Event>\n"
    "<Event>\n<Type>Low Water</Type>\n<Time>t2</Time>\n<Height>0.1</Height>\n<HeightValidity>1</HeightValidity>\n"
    "<TimeValidity>1</TimeValidity>\n</Event>\n<Event>\n<Type/>\n<Time/>\n<Height/>\n<HeightValidity/>\n"
    "<TimeValidity/>\n</Event>\n</Events>\n</Station>\n"
    "<Station>\n<StationNumber>8</StationNumber>\n<SlackWaterTimes>\n<Event>\n<Time>s</Time>\n</Event>\n"
    "</SlackWaterTimes>\n</Station>\n"
    "<Station>\n<StationNumber>9</StationNumber>\n</Station>\n</Predictions>\n";

TEST(TotalTidePredictions, TideAndStreamContent) {
    Parsed p = Parse(Root::Predictions, kPredictions);
    ASSERT_EQ(p.message, "");
    auto* root = dynamic_cast<TidePredictionsType*>(p.root.get());
    ASSERT_EQ(root->GetStationCount(), 3);
    const TidePredictionType* tide = root->GetStation(0);
    ASSERT_EQ(tide->GetHeightsCount(), 2);
    EXPECT_EQ(tide->GetHeights(1)->GetTideHeightCount(), 0);
    EXPECT_STREQ(tide->GetHeights(0)->GetTideHeight(0)->Height, "1.25");
    ASSERT_EQ(tide->GetEventsCount(), 1);
    const TideHeightEventsType* events = tide->GetEvents(0);
    ASSERT_EQ(events->GetEventCount(), 3);
    EXPECT_EQ(events->GetEvent(0)->Type, 1);
    EXPECT_EQ(events->GetEvent(1)->Type, 2);
    EXPECT_EQ(events->GetEvent(2)->Type, 0);
    EXPECT_EQ(events->GetEvent(2)->Time, nullptr);
    EXPECT_EQ(tide->GetRatesCount(), 0);
    const TidePredictionType* slack = root->GetStation(1);
    EXPECT_EQ(
        slack->GetHeightsCount() + slack->GetEventsCount() + slack->GetRatesCount() + slack->GetMaxEbbFloodsCount(), 0);
    ASSERT_EQ(slack->GetSlackWaterTimesCount(), 1);
    EXPECT_STREQ(slack->GetSlackWaterTimes(0)->GetEvent(0)->Time, "s");
    EXPECT_EQ(slack->GetSlackWaterTimes(0)->GetEvent(0)->classId, 7817);

    std::string text = Printed(root);
    // The blanks around the type are not kept; everything else prints as read.
    std::string expected = kPredictions;
    expected.replace(expected.find("<Heights/>"), 10, "<Heights>\n</Heights>");
    expected.replace(expected.find(" High Water "), 12, "High Water");
    expected.replace(expected.find("<Type/>"), 7, "<Type></Type>");
    for (const char* t : {"Time", "Height", "HeightValidity", "TimeValidity"}) {
        std::string self = std::string("<") + t + "/>";
        expected.replace(expected.find(self), self.size(), std::string("<") + t + "></" + t + ">");
    }
    EXPECT_EQ(text, expected);
    std::unique_ptr<xmlbind::xmlBBase> copy(root->DeepClone(nullptr));
    EXPECT_EQ(Printed(copy.get()), text);
}

TEST(TotalTidePredictions, StreamListsInOrderAndCodeBuiltStationPrintsTideListsOnly) {
    for (const char* content : {"<Rates/><Rates/><MaxEbbFloods/><SlackWaterTimes/>", "<MaxEbbFloods/>",
                                "<Rates/><SlackWaterTimes/>", "<Events/>", "<Heights/><Events/>"}) {
        Parsed p = Parse(Root::Predictions, Prediction(content));
        EXPECT_EQ(p.message, "") << content;
    }
    TotalTideXMLFactory* factory = TotalTideXMLAcceptor.GetFactory();
    std::unique_ptr<TidePredictionType> station(factory->NewTidePredictionType(&TotalTideXMLAcceptor));
    station->AddRates(factory->NewTideStreamRatesType(&TotalTideXMLAcceptor));
    station->AddHeights(factory->NewTideHeightsType(&TotalTideXMLAcceptor));
    EXPECT_EQ(Printed(station.get()),
              "<Station>\n<StationNumber></StationNumber>\n<Heights>\n</Heights>\n</Station>\n");
}

}  // namespace
}  // namespace TotalTideXML
