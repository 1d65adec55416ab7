// Malformed input from the wire: never a crash or a hang, always counted.

#include <gtest/gtest.h>

#include <random>

#include "sensors/targets/target_sentence_router.h"
#include "target_fixture.h"

using namespace targettest;
using namespace targets;

struct BadInput : TargetTableFixture {
    TargetSentenceRouter router{in};
    std::vector<shell::navtexmsgtyp> ring = std::vector<shell::navtexmsgtyp>(301);
    int32_t newest = 299;
    shell::NavtexMaskMap masks;
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();

    BadInput() {
        router.sources.accepted = [](int, int, int) { return true; };
        router.sources.kind = [](int f) { return f == kFunctionRadarTargets1 ? kRadarKindTtd : 0; };
        in.settings.ttdTargetMode = true;
        router.navtexRing = ring;
        router.navtexNewest = &newest;
        router.navtexMasks = &masks;
        router.route = route.get();
    }
    unsigned Vdm(const std::string& s) { return router.Handle(kCodeVDM, 2, -1, s); }
};

TEST_F(BadInput, TruncatedAisAndWrongFillBitsAreCounted) {
    const std::string good = VdmSentences(ClassAPosition(230000001, 11.6, 57.6))[0];
    const std::string payload = good.substr(14, good.find(',', 14) - 14);
    ASSERT_EQ(payload.size(), 28u);
    // Cut to 10 characters: too short for a position report.
    EXPECT_EQ(Vdm("!AIVDM,1,1,,A," + payload.substr(0, 10) + ",0"), 0u);
    EXPECT_EQ(in.counters.aisTruncated, 1u);
    // The last two bits of the timestamp missing as fill: still too short.
    EXPECT_EQ(Vdm("!AIVDM,1,1,,A," + payload.substr(0, 24) + ",5"), 0u);
    EXPECT_EQ(in.counters.aisTruncated, 2u);
    const char* framing[] = {
        "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,6",   // fill above 5
        "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,",    // no fill
        "!AIVDM,2,1,3,A,13u?etPv2;0n:dDPwUM1U1Cb069D,2",  // fill on a first part
        "!AIVDM,1,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069Dz,0",  // armour
        "!AIVDM,1,2,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0",   // number above count
        "!AIVDM,0,1,,A,13u?etPv2;0n:dDPwUM1U1Cb069D,0",   // count 0
        "!AIVDM,1,1,,C,13u?etPv2;0n:dDPwUM1U1Cb069D,0",   // channel
        "!AIVDM,1,1,,A,,0",                               // empty payload
        "!AIVDM,1,1",                                     // truncated sentence
        "!AIVDM",
    };
    for (const char* s : framing) EXPECT_EQ(Vdm(s), 0u) << s;
    EXPECT_EQ(in.counters.aisBadFraming, std::size(framing));
    EXPECT_EQ(Occupied(), 0);
}

TEST_F(BadInput, OutOfRangeFieldsAndMixedSequences) {
    // MMSI 0 and a latitude beyond 90 degrees.
    Vdm(VdmSentences(ClassAPosition(0, 11.6, 57.6))[0]);
    BitWriter w = ClassAPosition(230000001, 11.6, 57.6);
    BitWriter far;
    far.Put(1, 6).Put(0, 2).Put(230000002, 30).Put(0, 4).PutSigned(0, 8).Put(0, 10).Put(0, 1);
    far.PutSigned(Ten000Min(11.6), 28).PutSigned(Ten000Min(95.0), 27).Put(0, 12).Put(0, 9).Put(0, 6).Put(0, 25);
    Vdm(VdmSentences(far)[0]);
    EXPECT_EQ(in.counters.aisBadField, 2u);

    // Parts of three messages under the same id interleaved on one channel:
    // each new part 1 drops the unfinished one, stray parts are counted.
    BitWriter big = w;
    while (big.Size() < 700) big.Put(1, 1);
    const auto parts = VdmSentences(big, 7, 'A');
    ASSERT_EQ(parts.size(), 2u);
    Vdm(parts[0]);
    Vdm(parts[0]);
    Vdm(parts[1]);
    Vdm(parts[1]);
    EXPECT_GE(in.counters.aisPartsDropped, 2u);
    EXPECT_EQ(Occupied(), 1);

    // More than 200 characters in one message: dropped, never overrun.
    BitWriter huge = w;
    while (huge.Size() < 1300) huge.Put(0, 1);
    for (const std::string& s : VdmSentences(huge, 8, 'B')) Vdm(s);
    EXPECT_EQ(in.counters.aisOverlong, 1u);
}

TEST_F(BadInput, RandomNoiseThroughEveryHandler) {
    std::mt19937 random(7);
    const int codes[] = {kCodeTTM, kCodeTTD, kCodeTLB, kCodeTLL, kCodeOSD, kCodeVDM, kCodeVDO, kCodeALR,
                         kCodeABK, kCodeWPL, kCodeRTE, kCodeNRM, kCodeNRX, kCodeNSR, kCodeHBT, kCodeObjectTransfer};
    const std::string seeds[] = {"$RATTM,07,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,TUG,T,,,A",
                                 "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0",
                                 "$CRNRX,002,001,07,IE69,1,135600,27,06,2001,241,3,A,ZCZC_IE69",
                                 "!RATTD,01,01,,0000000000000000000,0",
                                 "$GPRTE,1,1,c,0,012,013,014,015,016,017,018,019,020,021,022,023",
                                 "$RATLL,03,5731.20,N,01133.60,E,BUOY,,T,"};
    for (int round = 0; round < 20000; ++round) {
        std::string s = seeds[random() % std::size(seeds)];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (s.size() + 1);
            switch (random() % 4) {
                case 0:
                    if (at < s.size()) s[at] = static_cast<char>(random() % 256);
                    break;
                case 1: s.insert(at, 1, ','); break;
                case 2: s.resize(at); break;
                default: s.insert(at, std::string(random() % 200, static_cast<char>('0' + random() % 40))); break;
            }
        }
        router.Handle(codes[random() % std::size(codes)], static_cast<int>(random() % 19), -1, s);
    }
    const TargetInputCounters& c = in.counters;
    EXPECT_GT(c.rejectedSentences + c.aisBadFraming + c.navtexRejected + c.routeRejected, 1000u);
    // The table still holds only well-formed targets.
    for (int i = 0; i < 2000; ++i) {
        const shell::Arpa_typ& t = table[std::size_t(i)];
        if (t.slotInUse != -1) { EXPECT_LT(std::strlen(t.name), sizeof t.name); }
    }
    // Out-of-range slots do nothing.
    EXPECT_EQ(router.Handle(kCodeTTM, 19, -1, seeds[0]), 0u);
    EXPECT_EQ(router.Handle(kCodeTTM, -1, -1, seeds[0]), 0u);
}
