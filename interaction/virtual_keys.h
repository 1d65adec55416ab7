#pragma once

// Virtual-key codes: the codes the keyboard handling, the function keyboard
// and the keypads exchange (the panels' libraries deliver them as they are).

namespace interaction::vk {

constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18, kCapital = 20;
constexpr int kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34, kEnd = 35, kHome = 36;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;
constexpr int kNumpad0 = 96, kMultiply = 106, kAdd = 107, kSubtract = 109, kDecimal = 110, kDivide = 111;
constexpr int kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120,
              kF10 = 121, kF11 = 122, kF12 = 123;
constexpr int kOemPeriod = 190;

struct Shift {
    bool shift = false, ctrl = false, alt = false;
    bool All() const { return shift && ctrl && alt; }
};

}  // namespace interaction::vk
