// Field rules of GGA, GLL, GNS, RMC, ZDA, DTM, WPL and RTE.

#include "nmea/field_rule_cases.h"

using namespace nmea;

namespace {

using nmeatest::RunFieldCases;

TEST(PositionRules, Gga) {
    RunFieldCases({
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true},
        {"$GPGGA,123519,,,,,0,,,,,,,,", true},
        {"$GPGGA,123519,,,,,1,,,,,,,,", false},                                    // a fix needs a position
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,", false},  // 13 fields
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,,junk", true},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,3.5,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,3.5,0012", true},
        {"$GPGGA,123519,9000.000,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,8959.999,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true},
        {"$GPGGA,123519,4860.0,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,", true},
        {"$GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-5.4,M,-46.9,M,,", true},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,13,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,008,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,1,1023", true},
        {"$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,1,1024", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,9,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,246000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},
    });
}

TEST(PositionRules, Gll) {
    RunFieldCases({
        {"$GPGLL,4916.45,N,12311.12,W,225444,A,A", true},
        {"$GPGLL,,,,,225444,V,A", false},
        {"$GPGLL,,,,,225444,V,N", true},
        {"$GPGLL,4916.45,N,12311.12,W,225444,,A", false},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A", false},
        {"$GPGLL,4916.45,N,12311.12,W,225444,A,X", false},
    });
}

TEST(PositionRules, Gns) {
    RunFieldCases({
        {"$GNGNS,122310.2,3722.425671,N,12258.856215,W,AA,14,0.9,1005.543,6.5,,,V", true},
        {"$GNGNS,,,,,,,,,,,,,V", false},  // GN without a mode indicator
        {"$GPGNS,122310,,,,,,08,,,,,,", true},
        {"$GPGNS,122310,,,,,,,,,,,,", false},
        {"$GPGNS,,,,,,,08,,,,,,", false},
        {"$GPGNS,122310,3722.42,N,12258.85,W,DD,14,0.9,10,6.5,,0012,V", false},
        {"$GPGNS,122310,3722.42,N,12258.85,W,DA,14,0.9,10,6.5,2.0,0012,V", true},
        {"$GPGNS,122310,3722.42,N,12258.85,W,AA,14,0.9,10,6.5,2.0,,V", false},
        {"$GPGNS,122310,3722.42,N,12258.85,W,AX,14,0.9,10,6.5,,,V", false},
        {"$GPGNS,122310,3722.42,N,12258.85,W,AA,14,0.9,10,6.5,,,", false},
        {"$GNGNS,122310,,,,,NN,,,,,,,V", true},
        {"$GNGNS,122310,,,,,AN,,,,,,,V", false},
        {"$GPGNS,122310,3722.42,N,12258.85,W,AA,14,0.9,10,6.5,,", false},  // 12 fields
    });
}

TEST(PositionRules, Rmc) {
    RunFieldCases({
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S", true},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,320394,003.1,W,A,S", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231394,003.1,W,A,S", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,2303-4,003.1,W,A,S", true},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,23039,003.1,W,A,S", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,360.0,230394,003.1,W,A,S", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,,A,S", false},
        {"$GPRMC,123519,V,,,,,,,230394,,,N,V", true},
        {"$GPRMC,123519,V,,,,,,,230394,,,A,V", false},
        {"$GPRMC,123519,,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,S", false},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,X", false},
    });
}

TEST(PositionRules, Zda) {
    RunFieldCases({
        {"$GPZDA,201530.00,04,07,2002,00,00", true},
        {"$GPZDA,201530.00,,,,,", true},
        {"$GPZDA,201530.00,04,07,,00,00", false},
        {"$GPZDA,201530.00,04,,2002,00,00", false},
        {"$GPZDA,201530.00,04,07,2002,-13,00", true},
        {"$GPZDA,201530.00,04,07,2002,14,00", false},
        {"$GPZDA,201530.00,04,07,2002,-14,00", false},
        {"$GPZDA,201530.00,04,07,2002,-5,00", false},
        {"$GPZDA,201530.00,04,07,2002,13,60", false},
        {"$GPZDA,,04,07,2002,00,00", false},
        {"$GPZDA,201530.00,4,07,2002,00,00", false},
        {"$GPZDA,201530.00,04,07,02,00,00", false},
        {"$GPZDA,201530.00,04,07,2002,00", false},
    });
}

TEST(PositionRules, Dtm) {
    RunFieldCases({
        {"$GPDTM,W84,,0.0,N,0.0,E,0.0,W84", true},
        {"$GPDTM,W84,,,,,,,W84", true},
        {"$GPDTM,999,,,N,0.0,E,0.0,W84", false},
        {"$GPDTM,999,A,0.5,N,0.2,E,-1.5,W84", true},
        {"$GPDTM,999,A,0.5,N,0.2,,-1.5,W84", false},
        {"$GPDTM,W84,,0.5,,0.2,E,0,W84", false},
        {"$GPDTM,W8,,,,,,,W84", false},
        {"$GPDTM,w84,,,,,,,W84", false},
        {"$GPDTM,W84,,,,,,,W8", false},
        {"$GPDTM,W84,AB,,,,,,W84", false},
        {"$GPDTM,W84,,,,,,", false},
    });
}

TEST(PositionRules, WplAndRte) {
    RunFieldCases({
        {"$GPWPL,4917.16,N,12310.64,W,003", true},
        {"$GPWPL,4917.16,N,12310.64,W,", false},
        {"$GPWPL,,N,12310.64,W,003", false},

        {"$GPRTE,2,1,c,0,PBRCPK,PBRTO", true},
        {"$GPRTE,2,3,c,0,W1", false},
        {"$GPRTE,2,1,,0,W1", false},
        {"$GPRTE,2,2,,0,W1", true},
        {"$GPRTE,1,1,c,0,W1,,W3", false},
        {"$GPRTE,1,1,c,0", false},
        {"$GPRTE,0,1,c,0,W1", false},
        {"$GPRTE,1,1,C,0,W1", false},
        {"$GPRTE,1,1,w,,W1,W2,W3", true},
    });
}

TEST(PositionRules, RteStoresItsPlaceInTheRoute) {
    bool ok = false;
    nmea_error_counts counts;
    const nmea_sentence_info info = nmeatest::CheckBody("$GPRTE,3,2,,R1,W1", ok, counts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(info.sentence_count, 3);
    EXPECT_EQ(info.sentence_number, 2);
    EXPECT_EQ(info.message_id, -1);
}

}  // namespace
