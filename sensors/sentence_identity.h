#pragma once

// Which sentence a line is: the talkers the input knows and the codes of
// the sentences the input dispatcher hands to its handlers. The standard
// sentences are numbered in the order of the input's formatter table and
// take their start character from the validator's formatter table.

#include <cstdint>
#include <string_view>

namespace sensors {

// Sentence codes (formatter table order; 84..99 proprietary).
enum SentenceCode : int {
    kGGA = 1,
    kGLL,
    kVTG,
    kRMC,
    kTTM,
    kHDT,
    kGNS,
    kDPT,
    kDBT,
    kMTW,
    kRSD,
    kOSD,
    kVHW,
    kZDA,
    kMWV,
    kROT,
    kWPL,
    kRTE,
    kVBW,
    kALR,
    kABK,
    kVDM,
    kVDO,
    kDTM,
    kRSA,
    kBRG,
    kTHS,
    kNRX,
    kACK,
    kVDR,
    kALF,
    kACN,
    kHBT,
    kALC,
    kARC,
    kTTD,
    kTLB,
    kNSR,
    kNRM,
    kPGIST = 84,
    kPESSA = 86,
    kPRHO = 87,
    kPESSD = 88,
    kPRTNT = 89,
    kPODNP = 90,
    kPODNC = 91,
    kPOLOP = 92,
    kPOBLN = 93,
    kPRTNS = 94,
    kDNxx = 95,
    kPANZR = 96,
    kIICTS = 97,
    kPADRT = 98,
    kPANZS = 99,
};
constexpr int kMaxSentenceCode = 99;

// Talker index of a three-character start ("$GP"), 99 when unknown.
int TalkerIndex(const char* start3);
// Code of a six-character standard sentence start ("$GPGGA"), 0 when none;
// the talker letters are not looked at.
int FormatterCode(const char* start6);

// The start of an address ("$PRHO", "$PANZS", at most eight characters) as
// one number, to tell proprietary sentences apart without comparing texts.
constexpr uint64_t AddressKey(std::string_view start) {
    uint64_t key = 0;
    for (std::size_t i = 0; i < start.size() && i < 8; ++i) key = key << 8 | static_cast<uint8_t>(start[i]);
    return key;
}

}  // namespace sensors
