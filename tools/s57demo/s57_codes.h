#pragma once

// S-57 object class and attribute codes used by the demo cells (IHO S-57
// Appendix A object catalogue).

#include <cstdint>

namespace s57demo {

namespace objl {
constexpr uint16_t BOYLAT = 17;
constexpr uint16_t BOYSPP = 19;
constexpr uint16_t COALNE = 30;
constexpr uint16_t DEPARE = 42;
constexpr uint16_t DEPCNT = 43;
constexpr uint16_t FAIRWY = 51;
constexpr uint16_t LNDARE = 71;
constexpr uint16_t LNDMRK = 74;
constexpr uint16_t LIGHTS = 75;
constexpr uint16_t OBSTRN = 86;
constexpr uint16_t SOUNDG = 129;
constexpr uint16_t T_HMON = 140;
constexpr uint16_t WRECKS = 159;
constexpr uint16_t M_COVR = 302;
}  // namespace objl

namespace attl {
constexpr uint16_t BOYSHP = 4;
constexpr uint16_t CATCOA = 15;
constexpr uint16_t CATCOV = 18;
constexpr uint16_t CATLMK = 35;
constexpr uint16_t CATLAM = 36;
constexpr uint16_t CATOBS = 42;
constexpr uint16_t CATSPM = 66;
constexpr uint16_t CATWRK = 71;
constexpr uint16_t COLOUR = 75;
constexpr uint16_t CONVIS = 83;
constexpr uint16_t DRVAL1 = 87;
constexpr uint16_t DRVAL2 = 88;
constexpr uint16_t HEIGHT = 95;
constexpr uint16_t LITCHR = 107;
constexpr uint16_t MARSYS = 109;
constexpr uint16_t OBJNAM = 116;
constexpr uint16_t SECTR1 = 136;
constexpr uint16_t SECTR2 = 137;
constexpr uint16_t SIGGRP = 141;
constexpr uint16_t SIGPER = 142;
constexpr uint16_t VALDCO = 174;
constexpr uint16_t VALNMR = 178;
constexpr uint16_t VALSOU = 179;
constexpr uint16_t WATLEV = 187;
}  // namespace attl

// Record names (RCNM).
namespace rcnm {
constexpr uint8_t DS = 10;
constexpr uint8_t DP = 20;
constexpr uint8_t FE = 100;
constexpr uint8_t VI = 110;
constexpr uint8_t VC = 120;
constexpr uint8_t VE = 130;
}  // namespace rcnm

}  // namespace s57demo
