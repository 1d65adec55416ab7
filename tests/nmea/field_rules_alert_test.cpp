// Field rules of the alert, status, text and equipment sentences.

#include "nmea/field_rule_cases.h"

using namespace nmea;

namespace {

using nmeatest::CheckBody;
using nmeatest::RunFieldCases;

TEST(AlertRules, LegacyAlarms) {
    RunFieldCases({
        {"$IIALR,123000,012,A,V,ENGINE", true},
        {"$IIALR,123000,12,A,V,ENGINE", false},
        {"$IIALR,123000,-12,A,V,ENGINE", true},
        {"$IIALR,,,A,A,", true},
        {"$IIALR,123000,012,X,V,ENGINE", false},
        {"$IIALR,123000,012,A,V", false},
        {"$IIACK,012", true},
        {"$IIACK,", true},
        {"$IIACK,12", false},
    });
}

TEST(AlertRules, AlertListAndAlertIdentification) {
    RunFieldCases({
        {"$IIALC,01,01,00,1,,3015,1,1", true},
        {"$IIALC,01,01,00,2,,3015,1,1", false},
        {"$IIALC,01,01,00,0", true},
        {"$IIALC,01,01,00,1", false},
        {"$IIALC,01,01,00,1,ABC,3015,1,1", false},  // standard alert with a mnemonic
        {"$IIALC,01,01,00,1,,10001,1,1", false},    // proprietary alert without one
        {"$IIALC,01,01,00,1,ABC,10001,1,1", true},
        {"$IIALC,01,01,00,1,AB,10001,1,1", false},
        {"$IIALC,01,01,00,1,,3015,1,", false},
        {"$IIALC,01,01,00,1,,3015,1,100", false},
        {"$IIALC,01,01,00,1,,3015,1000000,1", false},
        {"$IIALC,01,01,00,1,,3015,1", false},
        {"$IIALC,1,01,00,0", false},
        {"$IIALC,02,03,00,0", false},
        {"$IIALC,01,01,0,0", false},
        {"$IIALC,01,01,00,2,,3015,1,1,,3016,,2", true},
    });
}

TEST(AlertRules, AlertsAndCommands) {
    RunFieldCases({
        {"$IIALF,1,1,0,124304.50,A,W,A,,192,1,1,0,LOST TARGET", true},
        {"$IIALF,2,2,0,,,,,,192,1,1,0,LOST TARGET AND MORE TEXT", true},
        {"$IIALF,2,2,0,,A,,,,192,1,1,0,X", false},
        {"$IIALF,2,2,0,124304.50,,,,,192,1,1,0,X", false},
        {"$IIALF,1,1,0,124304.50,A,W,A,,192,1,1,0,LOST TARGET ABCDE", false},  // 17
        {"$IIALF,1,1,0,124304.50,A,W,A,,192,1,1,0,LOST TARGET ABCD", true},    // 16
        {"$IIALF,3,1,0,124304.50,A,W,A,,192,1,1,0,X", false},
        {"$IIALF,1,2,0,124304.50,A,W,A,,192,1,1,0,X", false},
        {"$IIALF,1,1,0,124304.50,,W,A,,192,1,1,0,X", false},
        {"$IIALF,1,1,0,124304.50,A,W,A,ABC,192,1,1,0,X", false},
        {"$IIALF,1,1,0,124304.50,A,W,A,,192,1,1,10,X", false},
        {"$IIALF,1,1,0,124304.50,A,W,A,,192,1,1,0,", false},
        {"$IIALF,1,1,0,124304.50,A,W,X,,192,1,1,0,X", false},

        {"$IIACN,123000,,3015,1,A,C", true},
        {"$IIACN,123000,,3015,1,A", false},
        {"$IIARC,123000,,3015,1,A", true},
        {"$IIACN,123000,,3015,1,A,X", false},
        {"$IIACN,123000,,3015,1,X,C", false},
        {"$IIACN,123000,,,1,A,C", false},
        {"$IIACN,123000,XYZ,10001,,S,C", true},
    });
}

TEST(AlertRules, HeartbeatAndTexts) {
    RunFieldCases({
        {"$IIHBT,10.0,A,1", true},
        {"$IIHBT,,,", true},
        {"$IIHBT,10,X,1", false},
        {"$IIHBT,10,A,10", false},
        {"$IIHBT,10,A", false},

        {"$IITXT,01,01,,HELLO", true},
        {"$IITXT,02,01,,HELLO", false},
        {"$IITXT,02,01,00,HELLO", false},
        {"$IITXT,02,01,05,HELLO", true},
        {"$IITXT,01,02,01,X", false},
        {"$IITXT,1,01,01,X", false},

        {"$IITUT,AI,01,01,,U,48656C6C6F", true},
        {"$IITUT,AI,02,01,3,,4865", false},
        {"$IITUT,AI,02,02,3,,4865", true},
        {"$IITUT,AI,01,01,,P1A2,4865", true},
        {"$IITUT,AI,01,01,,17,4865", false},
        {"$IITUT,AI,01,01,,16,4865", true},
        {"$IITUT,AI,01,01,,UA,4865", false},
        {"$IITUT,AI,01,01,,U,48656c", false},
        {"$IITUT,ai,01,01,,U,4865", false},
        {"$IITUT,AI,02,01,,U,4865", false},
    });
}

TEST(AlertRules, EquipmentNavtexStatusRoutesAndDataWords) {
    RunFieldCases({
        {"$IIVER,1,3,GP,ACME,ID1,SN,MODEL,1.0,2.0,", true},  // number not compared
        {"$IIVER,1,1,GP,ACMEXY,ID1,SN,MODEL,1.0,2.0,", false},
        {"$IIVER,2,1,GP,ACME,ID1,SN,MODEL,1.0,2.0,", false},
        {"$IIVER,2,1,GP,ACME,ID1,SN,MODEL,1.0,2.0,4", true},
        {"$IIVER,1,1,gp,ACME,ID1,SN,MODEL,1.0,2.0,", false},
        {"$IIVER,1,1,GP,ACME,0123456789ABCDEF,SN,MODEL,1.0,2.0,", false},

        {"$CRNRM,2,1,00000001,0000FFFF,C", true},
        {"$CRNRM,2,1,00000001,0000ffff,C", false},
        {"$CRNRM,2,1,0000001,0000FFFF,C", false},
        {"$CRNRM,2,0,00000001,0000FFFF,C", false},

        {"$CRNRX,001,001,00,IE69,1,135600,27,06,2001,241,3,A,TEXT", true},
        {"$CRNRX,002,002,00,,,,,,,,,,MORE", true},
        {"$CRNRX,002,001,00,,1,135600,27,06,2001,241,3,A,TEXT", false},
        {"$CRNRX,002,002,00,,,,27,,,,,,X", false},
        {"$CRNRX,001,001,00,I169,1,135600,27,06,2001,241,3,A,TEXT", false},
        {"$CRNRX,001,002,00,,,,,,,,,,X", false},
        {"$CRNRX,01,001,00,IE69,1,135600,27,06,2001,241,3,A,TEXT", false},

        {"$INNSR,P,A,F,V,D,N,N,A,P,V,W,P,A", true},
        {"$INNSR,P,A,F,V,D,N,N,A,P,V,W,P,", false},
        {"$INNSR,P,A,F,V,D,N,N,A,P,V,X,P,A", false},
        {"$INNSR,A,A,F,V,D,N,N,A,P,V,W,P,A", false},

        {"$INRRT,M,ROUTE,NAME,ABC,A,V", true},
        {"$INRRT,A,ROUTE,NAME,ABC,A,V", false},
        {"$INRRT,A,ROUTE,NAME,,A,V", true},
        {"$INRRT,M,0123456789012345678901234567890,,,A,V", false},
        {"$INRRT,X,,,,,", false},
        {"$INRRT,Q,,,,,", true},

        {"$IIGEN,0001,123000,ABCD,1234", true},
        {"$IIGEN,0001,123000,ABC,1234", false},
        {"$IIGEN,0001,123000,,1234", true},
        {"$IIGEN,,123000,ABCD", false},
        {"$IIGEN,0001,,", true},
        {"$IIGEN,0001,", false},
    });
}

TEST(AlertRules, MultiSentenceFieldsReachTheSentenceInformation) {
    bool ok = false;
    nmea_error_counts counts;
    nmea_sentence_info info = CheckBody("$IIALF,2,1,7,124304.50,A,W,A,,192,1,1,0,LOST TARGET", ok, counts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(info.sentence_count, 2);
    EXPECT_EQ(info.sentence_number, 1);
    EXPECT_EQ(info.message_id, 7);

    info = CheckBody("$IITUT,AI,0F,02,3,,4865", ok, counts);
    EXPECT_TRUE(ok);
    EXPECT_EQ(info.sentence_count, 15);
    EXPECT_EQ(info.sentence_number, 2);
    EXPECT_EQ(info.message_id, 3);
}

}  // namespace
