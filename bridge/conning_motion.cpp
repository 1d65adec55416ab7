#include "bridge/conning_motion.h"

#include <cmath>

#include "chart/manager/ship_point_speeds.h"

namespace bridge {

double WrapDifference(double d) {
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

uint32_t ConningStatusWord(uint32_t word, double along, double bow, double stern, bool routeTurn, int source13,
                           int source14) {
    word &= ~kConningBitsMask;
    auto bits = [&](double v, uint32_t positive, uint32_t negative) {
        if (std::abs(v) >= 0.1) word |= v > 0 ? positive : negative;
    };
    bits(along, kConningAhead, kConningAstern);
    bits(bow, kConningBowStbd, kConningBowPort);
    bits(stern, kConningSternStbd, kConningSternPort);
    if (routeTurn) word |= kConningTurn;
    if (source13 == -1 && source14 >= 0) word |= kConningSecondSourceOnly;
    return word;
}

ConningMotionResult ConningMotion::Update(const ConningInputs& in, uint32_t* statusWord) {
    ConningMotionResult r;
    if (!started_) {
        // The histories start from the first heading, not from 0.
        started_ = true;
        prevHeadingSpeeds_ = prevHeadingRot_ = prevMean_ = in.heading;
        pastHeadings_.fill(in.heading);
    }

    // 1. Speed components, each computed one only while its sensor is stale.
    r.along = in.along;
    r.bow = in.bow;
    r.stern = in.stern;
    if (in.alongFresh <= 0 || in.bowFresh <= 0 || in.sternFresh <= 0) {
        double bow = 0, stern = 0, along = 0;
        chart::manager::ComputeShipPointSpeeds(in.cog, in.sog, prevHeadingSpeeds_, in.heading, in.boatLength, &bow,
                                               &stern, &along);
        if (in.alongFresh <= 0) r.along = along, r.alongComputed = true;
        if (in.bowFresh <= 0) r.bow = bow, r.bowComputed = true;
        if (in.sternFresh <= 0) r.stern = stern, r.sternComputed = true;
    }
    prevHeadingSpeeds_ = in.heading;

    // 2. Status bits.
    if (statusWord)
        *statusWord = ConningStatusWord(*statusWord, r.along, r.bow, r.stern, in.routeTurn, in.sourceEntry13,
                                        in.sourceEntry14);

    // 3. Rate of turn from the heading, while no rate-of-turn sentence is
    // fresh. The first heading after start-up (or after a fresh sensor rate)
    // only primes the history.
    if (in.rotFresh <= 0) {
        if (rotPrimed_) {
            for (int i = 0; i + 1 < kRotWindow; ++i) rotDiffs_[i] = rotDiffs_[i + 1];
            rotDiffs_[kRotWindow - 1] = WrapDifference(in.heading - prevHeadingRot_);
            if (rotCount_ < kRotWindow) ++rotCount_;
        }
        rotPrimed_ = true;
        prevHeadingRot_ = in.heading;
        if (rotCount_ == kRotWindow) {
            double sum = 0;
            for (double d : rotDiffs_) sum += d;
            r.headingRot = 6 * sum;
        }
    } else {
        rotPrimed_ = false;
        rotCount_ = 0;
    }

    // 4. Mean of the heading and the five before it.
    double sum = in.heading;
    for (double& h : pastHeadings_) {
        if (h - in.heading > 180) h -= 360;
        if (in.heading - h > 180) h += 360;
        sum += h;
    }
    const double mean = sum / 6;
    for (int i = 0; i + 1 < kMeanWindow; ++i) pastHeadings_[i] = pastHeadings_[i + 1];
    pastHeadings_[kMeanWindow - 1] = in.heading;

    // 5. Smoothed rate of turn: weighted towards the newest mean differences.
    for (int i = 0; i + 1 < kSmoothWindow; ++i) meanDiffs_[i] = meanDiffs_[i + 1];
    meanDiffs_[kSmoothWindow - 1] = WrapDifference(mean - prevMean_);
    prevMean_ = mean;
    if (smoothCount_ < kSmoothWindow) ++smoothCount_;
    double s = 0, sw = 0;
    for (int i = 0; i < kSmoothWindow; ++i) {
        s += meanDiffs_[i];
        sw += i * meanDiffs_[i];
    }
    if (smoothCount_ == kSmoothWindow && std::abs(s / kSmoothWindow) >= 0.15) {
        r.smoothedRot = sw / 210 * 60;
        if (std::abs(r.smoothedRot) <= 0.45) r.smoothedRot = 0;
    }
    return r;
}

int WindClass(double s) { return s < 5 ? 0 : s < 9.5 ? 1 : s < 14.5 ? 2 : 3; }

int Beaufort(double v) {
    static const double kLimits[] = {0.2, 1.5, 3.3, 5.4, 7.9, 10.7, 13.8, 17.1, 20.7, 24.4, 28.4, 32.6};
    int n = 0;
    for (double l : kLimits) n += v > l;
    return n;
}

double WindInUnit(double v, int unit) {
    if (unit == 1) v *= 1.943846;
    if (unit == 2) v = Beaufort(v);
    return v < 0 ? 0 : v;
}

double WindArrowAngle(bool relative, double relativeAngle, double heading, double trueDirection) {
    double a = relative ? 360 - relativeAngle : heading - trueDirection;
    if (a < 0) a += 360;
    return a;
}

}  // namespace bridge
