#pragma once

// The conning display's once-a-second motion work, run whether the window
// is shown or not: speeds along the ship and across it at bow and stern when
// no sensor supplies them, eight bits of the own-ship status word, the rate
// of turn from the heading (`HeadingRot`) and a smoothed rate of turn.
//
// `HeadingRot` is six times the sum of the last nine one-second heading
// changes. It gives no value until nine changes have been seen, so the jump
// from "no heading" to the first heading never reaches the own ship or the
// conning sentence as a turn; the mean-heading and smoothed-rate histories
// likewise start from the first heading and give 0 until they are full.

#include <array>
#include <cstdint>
#include <optional>

namespace bridge {

// Status-word bits written here.
enum ConningStatusBits : uint32_t {
    kConningAhead = 0x4,
    kConningAstern = 0x8,
    kConningBowStbd = 0x10,
    kConningBowPort = 0x20,
    kConningSternStbd = 0x40,
    kConningSternPort = 0x80,
    kConningTurn = 0x100,
    kConningSecondSourceOnly = 0x200,
    kConningBitsMask = 0x3FC,
};

struct ConningInputs {
    double heading = 0;  // heading in use, degrees
    double cog = 0, sog = 0;
    int boatLength = 100;  // metres
    // Freshness counters: above 0 while the sentence is within its time-out.
    int rotFresh = 0, alongFresh = 0, bowFresh = 0, sternFresh = 0;
    // The sensor values of the three speeds (used while fresh).
    double along = 0, bow = 0, stern = 0;
    bool routeTurn = false;
    int sourceEntry13 = -1, sourceEntry14 = -1;  // sensor source table
};

struct ConningMotionResult {
    double along = 0, bow = 0, stern = 0;  // as in use after the update
    bool alongComputed = false, bowComputed = false, sternComputed = false;
    std::optional<double> headingRot;  // degrees per minute; none until the window is full
    double smoothedRot = 0;
};

// The status bits of three speeds and the two flags, merged into word.
uint32_t ConningStatusWord(uint32_t word, double along, double bow, double stern, bool routeTurn, int source13,
                           int source14);

// A heading change brought into -180 .. +180.
double WrapDifference(double d);

class ConningMotion {
public:
    ConningMotionResult Update(const ConningInputs& in, uint32_t* statusWord);

    static constexpr int kRotWindow = 9;
    static constexpr int kMeanWindow = 5;
    static constexpr int kSmoothWindow = 21;

private:
    bool started_ = false;
    double prevHeadingSpeeds_ = 0;
    double prevHeadingRot_ = 0;
    std::array<double, kRotWindow> rotDiffs_{};
    int rotCount_ = 0;
    bool rotPrimed_ = false;
    std::array<double, kMeanWindow> pastHeadings_{};
    double prevMean_ = 0;
    std::array<double, kSmoothWindow> meanDiffs_{};
    int smoothCount_ = 0;
};

// Wind: the arrow picture's class from the true wind speed (m/s), the
// Beaufort number of a speed, the value shown in a unit (0 m/s, 1 kn, 2 B).
int WindClass(double trueSpeedMs);
int Beaufort(double speedMs);
double WindInUnit(double speedMs, int unit);
// The arrow's angle: 360 - relative angle, or heading - true direction; in 0 .. 360.
double WindArrowAngle(bool relative, double relativeAngle, double heading, double trueDirection);

}  // namespace bridge
