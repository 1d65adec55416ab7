#include "shell/navtex/navtex_positions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shell::navtex;

namespace {

struct Expected {
    double lat, lon;
};

void ExpectPositions(const std::string& text, const std::vector<Expected>& expected) {
    std::vector<GeoPoint> found{GeoPoint{1, 2}};  // replaced, not appended to
    EXPECT_EQ(ExtractTextPositions(text, found), !expected.empty()) << text;
    ASSERT_EQ(found.size(), expected.size()) << text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(nrm2deg(found[i].lat), expected[i].lat, 1e-4) << text << " #" << i;
        EXPECT_NEAR(nrm2deg(found[i].lon), expected[i].lon, 1e-4) << text << " #" << i;
    }
}

}  // namespace

TEST(ExtractTextPositions, DegreesAndMinutesForms) {
    struct Case {
        std::string text;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"POSITION 58-32.3N 010-15.2E AREA", {{58.5383, 10.2533}}},
        {"58-32.3N 010-15.2E", {{58.5383, 10.2533}}},
        {"IN 58 32.3N 010 15.2E", {{58.5383, 10.2533}}},
        {"WRECK 58-32N 010-15E MARKED", {{58.5333, 10.25}}},
        {"BUOY 43-12.45S 070-05.25W OFF STATION", {{-43.2075, -70.0875}}},
        {"A 58-32.3N 010-15.2E AND 59-00.0N 011-30.0E", {{58.5383, 10.2533}, {59.0, 11.5}}},
        {"58 32N 010 15E", {}},  // no form of any pass
        {"NO POSITION IN THIS TEXT", {}},
        {"", {}},
    };
    for (const Case& c : cases) ExpectPositions(c.text, c.expected);
}

TEST(ExtractTextPositions, SpacedAndDecimalForms) {
    ExpectPositions("AREA 58 32N - 010 15E", {{58.5333, 10.25}});
    ExpectPositions("AREA 58 32.5N - 010 15.5W", {{58.5417, -10.2583}});
    ExpectPositions("AREA 58.54N - 010.25E", {{58.54, 10.25}});
    ExpectPositions("AREA 12.50S - 120.75W", {{-12.5, -120.75}});
    // The decimal form is read only when no other form is in the text.
    ExpectPositions("58.54N - 010.25E AND 58-32.3N 010-15.2E", {{58.5383, 10.2533}});
}

TEST(ExtractTextPositions, CommaAsDecimalMark) {
    ExpectPositions("58-32,3N 010-15,2E", {{58.5383, 10.2533}});
    ExpectPositions("58-32.3N 010-15.2E", {{58.5383, 10.2533}});
}

TEST(ExtractTextPositions, EquatorAndGreenwichArePositions) {
    ExpectPositions("POSITION 00-00.0N 010-15.2E", {{0.0, 10.2533}});
    ExpectPositions("POSITION 51-28.7N 000-00.0E", {{51.4783, 0.0}});
    ExpectPositions("POSITION 00-00.0S 000-00.0W", {{0.0, 0.0}});
    ExpectPositions("AREA 00.00N - 000.00E", {{0.0, 0.0}});
}

TEST(ExtractTextPositions, GarbageNumbersAreNoPosition) {
    ExpectPositions("58-3X.3N 010-15.2E", {});
    ExpectPositions("99-00.0N 010-15.2E", {});  // beyond the pole
    ExpectPositions("58-00.0N 190-00.0E", {});  // beyond 180 degrees
    ExpectPositions("N - ", {});
    ExpectPositions(std::string(500, '-'), {});
    // A NUL in the text is one more character, not its end.
    ExpectPositions(std::string("58-32.3N\0 010-15.2E", 19), {{58.5383, 10.2533}});
}
