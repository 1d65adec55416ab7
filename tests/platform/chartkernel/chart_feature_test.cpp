#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {
namespace {

// A feature's acronym reads as the text it was given, wherever it was
// given it: the same text on any thread is the one copy (what the form's
// thousands of features share), another text another copy, and an empty
// one reads empty.
TEST(ObjectAcronym, ReadsAsItsTextAndEachTextIsOneCopyOnEveryThread) {
    const ObjectAcronym buoy = "BOYLAT";
    const std::string text = "BOYLAT";
    EXPECT_EQ(buoy, "BOYLAT");
    EXPECT_EQ(buoy, text);
    EXPECT_EQ(text, buoy);
    EXPECT_EQ(buoy, std::string_view("BOYLAT"));
    EXPECT_FALSE(buoy == "BOYCAR");
    EXPECT_NE(ObjectAcronym("BOYCAR"), buoy);
    EXPECT_EQ(buoy.size(), 6u);
    EXPECT_EQ(buoy[3], 'L');
    EXPECT_STREQ(buoy.c_str(), "BOYLAT");
    EXPECT_TRUE(buoy.starts_with("BOY"));
    EXPECT_EQ(buoy.substr(3), "LAT");
    EXPECT_EQ(std::string(buoy.begin(), buoy.end()), text);
    const std::string& read = buoy;
    EXPECT_EQ(read, text);
    EXPECT_EQ(buoy + "/" + ObjectAcronym(std::string("LIGHTS")), "BOYLAT/LIGHTS");
    std::ostringstream shown;
    shown << buoy;
    EXPECT_EQ(shown.str(), "BOYLAT");
    std::map<std::string, int> byName;
    ++byName[buoy];
    EXPECT_EQ(byName.count("BOYLAT"), 1u);

    const ObjectAcronym none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, "");
    EXPECT_EQ(ObjectAcronym(""), none);

    // Made on other threads, each with its own memory of those it met.
    std::vector<const std::string*> copies(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < copies.size(); ++t)
        threads.emplace_back([&copies, t] {
            for (int round = 0; round < 100; ++round) {
                const ObjectAcronym made(std::string(round % 2 ? "BOYLAT" : "DEPARE"));
                if (round % 2) copies[t] = &made.str();
            }
        });
    for (std::thread& t : threads) t.join();
    for (const std::string* copy : copies) EXPECT_EQ(copy, &buoy.str());
}

// A copied feature (a form made from a cell) refers to the same text.
TEST(ObjectAcronym, ACopiedFeatureSharesItsAcronym) {
    Feature f;
    f.acronym = std::string("SLCONS");
    const Feature copy = f;
    EXPECT_EQ(&copy.acronym.str(), &f.acronym.str());
    EXPECT_EQ(copy.acronym, "SLCONS");
}

}  // namespace
}  // namespace chartkernel
