#pragma once

// Builds IEC 61162-450 test lines and datagrams with real checksums.

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace net450test {

inline uint8_t Xor(const std::string& s) {
    uint8_t x = 0;
    for (char c : s) x ^= static_cast<uint8_t>(c);
    return x;
}

inline std::string Hex2(uint8_t v) {
    char t[3];
    std::snprintf(t, sizeof t, "%02X", v);
    return t;
}

// "$GPGGA,..." without checksum -> with "*hh".
inline std::string Sentence(const std::string& body) { return body + "*" + Hex2(Xor(body.substr(1))); }

// One TAG block from its parameters ("s:GP0001,n:1").
inline std::string Tag(const std::string& params) { return "\\" + params + "*" + Hex2(Xor(params)) + "\\"; }

// A line: TAG block and sentence (body without checksum).
inline std::string Line(const std::string& tagParams, const std::string& sentenceBody) {
    return Tag(tagParams) + Sentence(sentenceBody);
}

// The datagram bytes: "UdPbC", a zero byte, then the lines each ended by CR LF.
inline std::vector<uint8_t> Datagram(std::initializer_list<std::string> lines) {
    std::vector<uint8_t> d = {'U', 'd', 'P', 'b', 'C', 0};
    for (const std::string& l : lines) {
        d.insert(d.end(), l.begin(), l.end());
        d.push_back('\r');
        d.push_back('\n');
    }
    return d;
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
