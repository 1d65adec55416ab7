#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <cmath>
#include <cstdlib>

#include "bridge/datum_table.h"
#include "bridge/nav_calculator.h"
#include "lop_fixture.h"

namespace bridge {
namespace {

using bridgetest::Deg;

NavCalculator Between(double lat1, double lon1, double lat2, double lon2) {
    NavCalculator c;
    c.fields.fromLat = MaskedLatitude(Deg(lat1, lon1).lat);
    c.fields.fromLon = MaskedLongitude(Deg(lat1, lon1).lon);
    c.fields.toLat = MaskedLatitude(Deg(lat2, lon2).lat);
    c.fields.toLon = MaskedLongitude(Deg(lat2, lon2).lon);
    return c;
}

TEST(NavCalculator, MaskedFieldsReadBackWithHemispheres) {
    EXPECT_EQ(MaskedLatitude(Deg(59.5, 0).lat), " 59\xB0"
                                                "30.000' N");
    EXPECT_EQ(MaskedLongitude(Deg(0, -10.25).lon), "010\xB0"
                                                   "15.000' W");
    EXPECT_NEAR(nrm2deg(ReadMaskedLatitude(" 33\xB0"
                                           "15.500' S")),
                -(33 + 15.5 / 60), 1e-7);
    // Any letter other than S or W counts north or east; unreadable parts count 0.
    EXPECT_GT(ReadMaskedLatitude(" 33\xB0"
                                 "15.500' X"),
              0);
    EXPECT_NEAR(nrm2deg(ReadMaskedLongitude("1__\xB0"
                                            "30.000' E")),
                1.5, 1e-7);
    EXPECT_EQ(ReadMaskedLatitude(""), 0);
}

// Distances and courses against GeographicLib's WGS-84 geodesic and rhumb line.
TEST(NavCalculator, DistanceAndCoursesMatchGeographicLib) {
    const double cases[][4] = {
        {54.5, 10.25, 55.75, 12.5}, {-33.9, 18.4, -34.2, 151.2}, {10, -60, 40, -10}, {1, 179.5, -1, -179.5}};
    for (const auto& k : cases) {
        NavCalculator c = Between(k[0], k[1], k[2], k[3]);
        c.CalcDistance();
        // The fields hold what the masks can show (thousandths of a minute).
        const double lat1 = nrm2deg(c.fromWgs84.lat), lon1 = nrm2deg(c.fromWgs84.lon);
        const double lat2 = nrm2deg(c.toWgs84.lat), lon2 = nrm2deg(c.toWgs84.lon);
        double s12, azi1, azi2, rs12, razi;
        GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, s12, azi1, azi2);
        GeographicLib::Rhumb::WGS84().Inverse(lat1, lon1, lat2, lon2, rs12, razi);
        const double tol = std::abs(rs12 / 1852) > 1000 ? 0.1 : 0.01;
        EXPECT_NEAR(std::atof(c.fields.gcDst.c_str()), s12 / 1852, tol) << c.fields.gcDst;
        EXPECT_NEAR(std::atof(c.fields.loxDst.c_str()), rs12 / 1852, tol) << c.fields.loxDst;
        EXPECT_NEAR(std::atof(c.fields.gcBrg.c_str()), std::fmod(azi1 + 360, 360), 0.051);
        EXPECT_NEAR(std::atof(c.fields.loxBrg.c_str()), std::fmod(razi + 360, 360), 0.051);
        EXPECT_NEAR(std::atof(c.fields.retBrg.c_str()), std::fmod(razi + 540, 360), 0.051);
    }
}

TEST(NavCalculator, DistanceTextPrecisionAndMetres) {
    // The number of decimals follows the rhumb-line distance; metres above
    // 100 km turn into kilometres with a point behind the number.
    struct Case {
        double nm;
        bool metres;
        double shown;      // the value the text shows
        const char* tail;  // the text after the number's integer part
    } cases[] = {
        {50, false, 50, ".ddd"},   {150, false, 150, ".dd"},      {1500, false, 1500, ".d"},
        {150000 / 1852.0, true, 150, "."}, {20, true, 37040, ""},
    };
    for (const Case& k : cases) {
        NavCalculator c = Between(10, 20, 10, 20);
        char d[32];
        std::snprintf(d, sizeof d, "%.4f", k.nm);
        c.fields.loxDst = d;
        c.fields.loxBrg = "090.0";
        c.CalcDestination();
        c.fields.metres = k.metres;
        c.CalcDistance();
        const std::string& t = c.fields.loxDst;
        const std::size_t dot = t.find('.');
        std::string tail = dot == std::string::npos ? std::string() : t.substr(dot);
        for (std::size_t i = 1; i < tail.size(); ++i)
            if (tail[i] >= '0' && tail[i] <= '9') tail[i] = 'd';
        EXPECT_EQ(tail, k.tail) << t;
        EXPECT_NEAR(std::atof(t.c_str()), k.shown, k.shown * 1e-4 + 0.002) << t;
        // The working distance is read back in nautical miles.
        EXPECT_NEAR(c.workingDistance, k.nm, k.nm * 1e-3) << t;
    }
}

TEST(NavCalculator, ReturnCourseIsTheReciprocal) {
    NavCalculator c = Between(0, 10, 0, 9);
    c.CalcDistance();
    EXPECT_EQ(c.fields.loxBrg, "270.0");
    EXPECT_EQ(c.fields.retBrg, "090.0");
}

TEST(NavCalculator, DestinationUsesTheCheckedMethodOnly) {
    NavCalculator c = Between(50, -30, 0, 0);
    c.fields.loxDst = "1000";
    c.fields.loxBrg = "060.0";
    c.fields.gcDst = "untouched";
    c.fields.rhumbLine = true;
    c.CalcDestination();
    double lat2, lon2;
    GeographicLib::Rhumb::WGS84().Direct(nrm2deg(c.fromWgs84.lat), nrm2deg(c.fromWgs84.lon), 60, 1000 * 1852.0, lat2,
                                         lon2);
    EXPECT_NEAR(nrm2deg(c.toWgs84.lat), lat2, 1e-6);
    EXPECT_NEAR(nrm2deg(c.toWgs84.lon), lon2, 1e-6);
    EXPECT_EQ(c.fields.gcDst, "untouched");
    EXPECT_EQ(c.fields.toLat, MaskedLatitude(c.toWgs84.lat));

    c.fields.rhumbLine = false;
    c.fields.gcDst = "1000";
    c.fields.gcBrg = "060.0";
    c.CalcDestination();
    double glat, glon, azi2;
    GeographicLib::Geodesic::WGS84().Direct(nrm2deg(c.fromWgs84.lat), nrm2deg(c.fromWgs84.lon), 60, 1000 * 1852.0,
                                            glat, glon, azi2);
    EXPECT_NEAR(nrm2deg(c.toWgs84.lat), glat, 1e-6);
    EXPECT_NEAR(nrm2deg(c.toWgs84.lon), glon, 1e-6);
}

TEST(NavCalculator, ToDatumChangeMovesToByTheCorrectionOnly) {
    NavCalculator c = Between(52, 4, 0, 0);
    c.fields.loxDst = "25";
    c.fields.loxBrg = "045.0";
    c.CalcDestination();
    const GeoPoint wgs = c.toWgs84;
    c.fields.toDatumRow = 42;  // datum 43
    c.CalcDestination();
    EXPECT_EQ(c.toWgs84, wgs);
    double dLat, dLon;
    CalcCorrections(43, deg2rad(nrm2deg(c.toLocal.lat)), deg2rad(nrm2deg(c.toLocal.lon)), &dLat, &dLon);
    EXPECT_NEAR((nrm2deg(wgs.lat) - nrm2deg(c.toLocal.lat)) * 3600, dLat, 0.01);
    EXPECT_NEAR((nrm2deg(wgs.lon) - nrm2deg(c.toLocal.lon)) * 3600, dLon, 0.01);
    // And a From position typed in that datum is shifted to WGS 84 before use.
    c.fields.fromDatumRow = 42;
    c.ReadPositions();
    EXPECT_NE(c.fromWgs84, c.fromLocal);
}

TEST(NavCalculator, PassageTimeAndArrival) {
    NavCalculator c = Between(0, 0, 0, 0);
    c.fields.loxDst = "25";
    c.fields.loxBrg = "000.0";
    c.fields.speed = "10";
    c.fields.departure = 45000.25;
    c.CalcDestination();
    EXPECT_EQ(c.fields.distTime, "2 hr 30 min");
    EXPECT_NEAR(c.fields.arrival, 45000.25 + 2.5 / 24, 1e-6);

    // A picker changed by the program (sender given, not focused) leaves the other pair.
    c.fields.departure = 45001.0;
    c.ArrivalFromDeparture(true, false);
    EXPECT_NEAR(c.fields.arrival, 45000.25 + 2.5 / 24, 1e-6);
    c.ArrivalFromDeparture(true, true);
    EXPECT_NEAR(c.fields.arrival, 45001.0 + 2.5 / 24, 1e-6);
    c.fields.arrival = 45002.0;
    c.DepartureFromArrival();
    EXPECT_NEAR(c.fields.departure, 45002.0 - 2.5 / 24, 1e-6);

    // No speed: dots, and the arrival lies far ahead instead of failing.
    c.fields.speed = "0";
    c.SpeedChanged();
    EXPECT_EQ(c.fields.distTime, ".............. ");
    EXPECT_GT(c.fields.arrival, c.fields.departure + 1000);
}

TEST(NavCalculator, ResetStartsAtTheOwnShip) {
    NavCalculator c;
    c.fields.loxDst = "5";
    c.Reset(Deg(57.5, 11.75), 12.34f, 45000.5);
    EXPECT_EQ(c.fields.speed, "12.3");
    EXPECT_EQ(c.fields.toLat, c.fields.fromLat);  // empty distance: To on From
    EXPECT_EQ(c.fields.toLon, c.fields.fromLon);
    EXPECT_TRUE(c.fields.rhumbLine);
    EXPECT_EQ(c.fields.toDatumRow, 1);
}

}  // namespace
}  // namespace bridge
