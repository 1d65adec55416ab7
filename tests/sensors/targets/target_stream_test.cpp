// Real target sentence streams through a pseudo-terminal serial port and a
// TCP input on 127.0.0.1, through the whole input step, into the target
// table, the primary route and the NAVTEX ring.

#include "platform/geodesy/geodesy.h"
#include "program_targets.h"
#include "sensors/stream_fixture.h"
#include "shell/navtex/navtex_store.h"
#include "target_fixture.h"

namespace targetstream {

using namespace sensors;
using sensortest::Transport;

using targettest::ProgramSlotOf;

// Target sentences on a serial or TCP input into the program's table.
class TargetStream : public sensortest::StreamTest {
protected:
    void SetUp() override {
        StreamTest::SetUp();
        targettest::PrepareProgramTargets();
    }
    void TearDown() override {
        ResetSentenceHandlers();
        shell::ClearTargetTable();
        StreamTest::TearDown();
    }
};

TEST_P(TargetStream, AisRadarRouteAndNavtexStreams) {
    using targettest::BitWriter;
    using targettest::Ten000Min;
    using targettest::VdmSentences;
    using targettest::WithChecksum;
    Source(kFnAis, slot, 0);
    Source(kFnRadarTargets1, slot, 9);
    Source(kFnRouteInput, slot, 0);
    Source(kFnNavtex, slot, 0);

    std::vector<std::string> sentences;
    auto add = [&](const std::vector<std::string>& s) { sentences.insert(sentences.end(), s.begin(), s.end()); };
    add(VdmSentences(targettest::ClassAPosition(351759000, 11.55, 57.52)));
    add({"!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C",
         "!AIVDM,2,2,1,A,88888888880,2*25"});
    BitWriter b18;
    b18.Put(18, 6).Put(0, 2).Put(211000018, 30).Put(0, 8).Put(55, 10).Put(1, 1).PutSigned(Ten000Min(11.45), 28);
    b18.PutSigned(Ten000Min(57.45), 27).Put(2700, 12).Put(511, 9).Put(20, 6).Put(0, 2).Put(0, 8).Put(0, 20);
    add(VdmSentences(b18, 0, 'B'));
    BitWriter b24;
    b24.Put(24, 6).Put(0, 2).Put(211000018, 30).Put(0, 2).PutText("LITTLE WING", 20);
    add(VdmSentences(b24, 0, 'B'));
    add({WithChecksum("$RATTM,07,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,TUG ONE,T,,123519.00,A"),
         WithChecksum("$GPWPL,5730.000,N,01130.000,E,21"), WithChecksum("$GPWPL,5735.000,N,01130.000,E,22"),
         WithChecksum("$GPRTE,1,1,c,0,21,22"), WithChecksum("$CRNRM,1,1,FFFFFFFF,FFFFFFFF,R"),
         WithChecksum("$CRNRX,001,001,04,GA42,1,120000,12,12,2026,20,0,A,ZCZC_GA42_GALE_WARNING_NNNN")});
    std::string bytes = "\x01\x02 line noise \xff";
    for (const std::string& s : sentences) bytes += s + "\r\n";
    bytes += "!AIVDM,1,1,,A,177KQJ5000G?tO`K>RA1wUbN0TKH,0*00\r\n";  // wrong checksum
    for (auto& m : shell::navtexRing) m = shell::navtexmsgtyp{};
    SendAndPump(bytes, static_cast<uint32_t>(sentences.size()));

    const int ship = ProgramSlotOf(351759000);
    ASSERT_GE(ship, 0);
    EXPECT_STREQ(shell::targetTable[ship].name, "EVER DIADEM");
    const int classB = ProgramSlotOf(211000018);
    ASSERT_GE(classB, 0);
    EXPECT_STREQ(shell::targetTable[classB].name, "LITTLE WING");
    const int radar = ProgramSlotOf(1007);
    ASSERT_GE(radar, 0);
    EXPECT_STREQ(shell::targetTable[radar].name, "TUG ONE");
    EXPECT_NEAR(shell::targetTable[radar].range, 2.5f, 0.02f);
    EXPECT_TRUE(inputFlags.targetsChanged);
    EXPECT_EQ(SlotCounters(slot).checksumErrors, 1u);
    EXPECT_EQ(shell::sensorTimeouts[11], 180);
    EXPECT_EQ(shell::sensorTimeouts[7], 10);
    EXPECT_NEAR(nrm2deg(shell::primaryRoute.wp[22].lat), 57.0 + 35.0 / 60.0, 1e-6);
    EXPECT_EQ(targets::ProgramTargetRouter().receivedRoute.list[1], 22);
    EXPECT_EQ(shell::navtexRing[shell::navtex::navtexNewest].text, "ZCZC GA42 GALE WARNING NNNN");
    targets::ProgramTargetRouter().receivedRoute = targets::ReceivedRouteState{};
}

INSTANTIATE_TEST_SUITE_P(Transports, TargetStream, ::testing::Values(Transport::Serial, Transport::Tcp),
                         sensortest::TransportName);

}  // namespace targetstream
