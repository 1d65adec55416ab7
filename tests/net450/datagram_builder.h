#pragma once

// Builds IEC 61162-450 test lines and datagrams with real checksums.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/sentence_builders.h"

namespace net450test {

using sentencetest::Hex2;
using sentencetest::Sentence;
using sentencetest::Tag;
using sentencetest::Xor;

// A line: TAG block and sentence (body without checksum).
inline std::string Line(const std::string& tagParams, const std::string& sentenceBody) {
    return Tag(tagParams) + Sentence(sentenceBody);
}

// The datagram bytes: "UdPbC", a zero byte, then the lines each ended by CR LF.
inline std::vector<uint8_t> Datagram(std::initializer_list<std::string> lines) {
    std::string d("UdPbC", 6);
    for (const std::string& l : lines) d += l + "\r\n";
    return std::vector<uint8_t>(d.begin(), d.end());
}

inline std::vector<uint8_t> Raw(const std::string& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kGga2 = "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
const std::string kHdt = "$HEHDT,274.07,T";
const std::string kVtg = "$IIVTG,054.7,T,034.4,M,005.5,N,010.2,K,A";
const std::string kTxt = "$GPTXT,01,01,02,ANTENNA OK";
const std::string kTtm1 = "$RATTM,01,1.5,45.0,T,10.0,90.0,T,0.5,10,N,TGT01,T,,123519,A";
const std::string kTtm1b = "$RATTM,01,1.6,45.0,T,10.0,90.0,T,0.5,10,N,TGT01,T,,123520,A";
const std::string kTtm2 = "$RATTM,02,1.5,45.0,T,10.0,90.0,T,0.5,10,N,TGT02,T,,123519,A";

}  // namespace net450test
