// Field rules of the target, radar and AIS sentences.

#include "nmea/field_rule_cases.h"

using namespace nmea;

namespace {

using nmeatest::CheckBody;
using nmeatest::RunFieldCases;

TEST(TargetRules, TrackedTargets) {
    RunFieldCases({
        {"$RATTM,11,11.4,13.6,T,7.0,20.0,T,10.1,20.2,N,NAME,T,,100021.00,A", true},
        {"$RATTM,11,11.4,,T,7.0,20.0,T,10.1,20.2,N,NAME,T,,100021.00,A", false},
        {"$RATTM,11,,,,7.0,20.0,T,10.1,20.2,N,NAME,T,,100021.00,A", true},
        {"$RATTM,1234,11.4,13.6,T,7.0,20.0,T,10.1,20.2,N,NAME,T,,100021.00,A", false},
        {"$RATTM,1,,,,,,,,,,,T,,,", true},
        {"$RATTM,,,,,,,,,,,,T,,,", false},
        {"$RATTM,1,,,,7.0,,,,,,,T,,,", false},  // speed without units
        {"$RATTM,1,,,,,,,,,,,X,,,", false},
        {"$RATTM,1,,,,,,,,,,,T,R,,M", true},
        {"$RATTM,1,,,,,,,,,,,T,Q,,", false},
        {"$RATTM,1,,,,,,,,,,,T,,,", true},
        {"$RATTM,1,,,,,,,,,,,T,,", false},  // 14 fields

        {"$RATLB,1,ONE,2,", true},
        {"$RATLB,1,ONE,2", false},
        {"$RATLB,,ONE", false},
        {"$RATLB,1,", true},
        {"$RATLB,x,ONE", false},

        {"!RATTD,01,01,,0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVW,0", true},
        {"!RATTD,1,01,,00,0", false},
        {"!RATTD,0A,01,3,00,0", true},
        {"!RATTD,0a,01,3,00,0", false},
        {"!RATTD,02,01,,00,0", false},  // message id needed in a longer message
        {"!RATTD,02,03,5,00,0", false},
        {"!RATTD,02,02,5,00,5", true},
        {"!RATTD,02,02,5,00,6", false},
        {"!RATTD,01,01,,0000000000000000000000000000000000000000000000000000000000000,0",
         false},  // 61 characters of payload
    });
}

TEST(TargetRules, RadarSystemData) {
    RunFieldCases({
        {"$RARSD,0.0,0.0,2.0,270.0,,,,,5.5,45.0,12.0,N,H", true},
        {"$RARSD,,,,,,,,,,,,,", true},
        {"$RARSD,1.0,,,,,,,,,,,N,H", false},
        {"$RARSD,,,,,,,,,5.5,,,N,H", false},
        {"$RARSD,,,2.0,,,,,,,,,,H", false},  // a range without units
        {"$RARSD,,,,,,,,,,,,,X", false},
        {"$RARSD,,,,,,,,,,,,", false},
    });
}

TEST(TargetRules, AisMessages) {
    RunFieldCases({
        {"!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", true},
        {"!AIVDM,2,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", false},
        {"!AIVDM,2,1,3,A,13aG?P0P00PD;88MD5MTDww@2<0L,0", true},
        {"!AIVDM,1,2,,A,13aG,0", false},
        {"!AIVDM,1,1,,A,13aGX,0", false},
        {"!AIVDM,1,1,,A,13aG,6", false},
        {"!AIVDM,1,1,,,13aG,0", true},
        {"!AIVDM,1,1,,C,13aG,0", false},
        {"!AIVDM,1,1,,A,,0", false},
        {"!AIVDO,1,1,,B,13aG,2", true},
        {"!AIVDO,0,1,,B,13aG,2", false},
        {"!AIVDM,1,1,,A,13aG", false},
    });
}

TEST(TargetRules, AisAcknowledgementAndMessagesToSend) {
    RunFieldCases({
        {"$AIABK,,A,8,0,3", true},   // message 8 needs no MMSI
        {"$AIABK,,A,6,0,3", false},  // message 6 does
        {"$AIABK,123456789,A,6,3,3", true},
        {"$AIABK,123456789,A,6,4,3", false},
        {"$AIABK,123456789,,6,1,3", true},
        {"$AIABK,123456789,,7,1,3", false},  // message 7 names its channel
        {"$AIABK,12345678,A,6,1,3", false},
        {"$AIABK,123456789,A,15,,3", true},
        {"$AIABK,123456789,A,15,1,3", false},
        {"$AIABK,123456789,A,1,,3", true},
        {"$AIABK,123456789,A,14,,3", false},
        {"$AIABK,123456789,A,6,1,6", false},

        {"!AIABM,1,1,0,123456789,0,6,ABCD,0", true},
        {"!AIABM,1,1,4,123456789,0,6,ABCD,0", false},
        {"!AIABM,1,1,0,123456789,0,6,ABCD", false},  // 7 fields
        {"!AIABM,1,1,0,123456789,0,6,ABCD,7", false},
        {"!AIABM,2,1,,123456789,0,6,ABCD,0", false},
        {"!AIABM,1,1,,123456789,0,6,ABCD,0", true},
        {"!AIBBM,1,1,4,0,8,ABCD,0", true},
        {"!AIBBM,1,1,0,0,8,ABCD", false},
        {"!AIMEB,1,1,3,A,B,C,D,E,F,G,H,I,0", true},
        {"!AIMEB,1,1,4,A,B,C,D,E,F,G,H,I,0", false},
        {"!AIMEB,1,1,3,A,B,C,D,E,F,G,H,0", false},  // 12 fields
    });
}

TEST(TargetRules, MultiSentenceFieldsReachTheSentenceInformation) {
    bool ok = false;
    nmea_error_counts counts;
    nmea_sentence_info info = CheckBody("!AIVDM,2,1,7,A,13aG,0", ok, counts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(info.sentence_count, 2);
    EXPECT_EQ(info.sentence_number, 1);
    EXPECT_EQ(info.message_id, 7);

    info = CheckBody("!AIVDM,1,1,,A,13aG,0", ok, counts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(info.message_id, -1);

    info = CheckBody("!RATTD,0A,02,3,00,0", ok, counts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(info.sentence_count, 10);
    EXPECT_EQ(info.sentence_number, 2);
    EXPECT_EQ(info.message_id, 3);
}

}  // namespace
