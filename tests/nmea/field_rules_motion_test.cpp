// Field rules of the heading, motion, depth, environment and propulsion
// sentences.

#include "nmea/field_rule_cases.h"

using namespace nmea;

namespace {

using nmeatest::RunFieldCases;

TEST(MotionRules, HeadingAndRateOfTurn) {
    RunFieldCases({
        {"$HEHDT,359.9,T", true},
        {"$HEHDT,360.0,T", false},
        {"$HEHDT,,", true},
        {"$HEHDT,12.5,", false},
        {"$HEHDT,12.5,M", false},
        {"$HEHDT,-1,T", false},
        {"$HEHDT,12.5", false},

        {"$HETHS,,V", true},
        {"$HETHS,,A", false},
        {"$HETHS,12.5,A", true},
        {"$HETHS,12.5,", false},
        {"$HETHS,12.5,X", false},

        {"$HEROT,,A", false},
        {"$HEROT,,V", true},
        {"$HEROT,-3.5,A", true},
        {"$HEROT,-3.5,", false},
    });
}

TEST(MotionRules, SpeedThroughWaterAndOverGround) {
    RunFieldCases({
        {"$VWVHW,45.0,T,43.0,M,-1.5,N,-2.8,K", true},
        {"$VWVHW,,,,,,,,", true},
        {"$VWVHW,45.0,,43.0,M,1.5,N,2.8,K", false},
        {"$VWVHW,45.0,T,43.0,M,1.5,N,2.8,", false},

        {"$VWVBW,1.0,0.1,A,1.1,-0.2,A,0.3,V,,V", true},
        {"$VWVBW,1.0,0.1,,1.1,-0.2,A,0.3,V,,V", false},
        {"$VWVBW,1.0,0.1,A,1.1,-0.2,A,0.3,V,", false},

        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", true},
        {"$GPVTG,054.7,T,034.4,M,-5.5,N,010.2,K,A", false},  // VTG speeds are unsigned
        {"$GPVTG,,,,,,,,,N", true},
        {"$GPVTG,,,,,,,,,", false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,X", false},
        {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", false},

        {"$INOSD,120.0,A,121.0,B,10.5,W,5.0,0.5,N", true},
        {"$INOSD,,,,,,,,,", true},
        {"$INOSD,,,,,10.5,W,,,", false},
        {"$INOSD,,,,,,,,0.5,", false},
        {"$INOSD,120.0,,,,,,,,", false},

        {"$INVDR,10.0,T,12.0,M,0.5,N", true},
        {"$INVDR,10.0,T,12.0,M,0.5,", false},
    });
}

TEST(MotionRules, DepthTemperatureWind) {
    RunFieldCases({
        {"$SDDBT,36.1,f,11.0,M,6.0,F", true},
        {"$SDDBT,36.1,F,11.0,M,6.0,F", false},
        {"$SDDBT,,,,,,", true},
        {"$SDDBT,,,11.0,,,", false},

        {"$SDDPT,11.0,0.5,100", true},
        {"$SDDPT,-11.0,,", true},
        {"$SDDPT,11.0,0.5", false},  // two fields only in the gateway
        {"$SDDPT,1x,0.5,100", false},

        {"$YXMTW,17.5,C", true},
        {"$YXMTW,17.5,F", false},
        {"$YXMTW,,", true},

        {"$WIMWV,214.8,R,0.1,K,A", true},
        {"$WIMWV,,,,,V", true},
        {"$WIMWV,360,R,0.1,K,A", false},
        {"$WIMWV,214.8,X,0.1,K,A", false},
        {"$WIMWV,214.8,R,0.1,,A", false},
        {"$WIMWV,214.8,R,0.1,K,", false},
    });
}

TEST(MotionRules, RudderAndThrusters) {
    RunFieldCases({
        {"$AGRSA,10.5,A,-3.0,A", true},
        {"$AGRSA,,A,,V", false},
        {"$AGRSA,10.5,A,,V", true},
        {"$AGRSA,10.5,A,,A", false},

        {"$RCTRC,1,50.0,P,10.0,P,180.0,B,R", true},
        {"$RCTRC,10,50.0,P,10.0,P,180.0,B,R", false},
        {"$RCTRC,1,100.5,P,10.0,P,180.0,B,R", false},
        {"$RCTRC,1,100,P,10.0,P,180.0,B,R", true},
        {"$RCTRC,1,1500,R,10.0,P,180.0,B,R", true},
        {"$RCTRC,1,50,P,-360,D,180.0,B,R", false},
        {"$RCTRC,1,50,P,-359.9,D,180.0,B,R", true},
        {"$RCTRC,1,50,P,-101,P,180.0,B,R", false},
        {"$RCTRC,1,50,P,10,X,180.0,B,R", false},
        {"$RCTRC,1,50,P,10,P,360,B,R", false},
        {"$RCTRC,1,50,P,10,P,180.0,X,R", false},
        {"$RCTRC,1,50,P,10,P,180.0,B,", false},
        {"$RCTRC,1,50.0,P,10.0,P,180.0", false},  // TRC needs 8 fields
        {"$RCTRD,1,50.0,P,10.0,P,180.0", true},
        {"$RCTRD,1,50.0,P,10.0,P,180.0,junk,junk", true},
        {"$RCTRD,1,50.0,,10.0,P,180.0", false},
    });
}

TEST(MotionRules, TransducerQuadruples) {
    RunFieldCases({
        {"$IIXDR,C,-3.5,C,AIRTEMP", true},
        {"$IIXDR,C,-3.5,F,AIRTEMP", false},
        {"$IIXDR,C,-3.5,C,AIRTEMP,", false},  // 5 fields
        {"$IIXDR,S,1,,SWITCH", true},
        {"$IIXDR,S,2,,SWITCH", false},
        {"$IIXDR,S,1, ,SWITCH", true},
        {"$IIXDR,S,1,X,SWITCH", false},
        {"$IIXDR,G,17,,GEN", true},
        {"$IIXDR,R,5.5,l,RAIN,P,1.01,P,BARO", true},
        {"$IIXDR,R,5.5,L,RAIN", false},
        {"$IIXDR,,5.5,l,X", true},
        {"$IIXDR,,5.5,Q,X", false},
        {"$IIXDR,X,5.5,,X", false},
        {"$IIXDR,C,5.5,CC,X", false},
        {"$IIXDR,C,abc,C,X", false},
        {"$IIXDR,A,1,D,P,H,2,P,Q", true},
        {"$IIXDR,A,1,D,P,H,2,X,Q", false},
    });
}

}  // namespace
