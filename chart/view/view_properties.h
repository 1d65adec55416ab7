#pragma once

// Kernel property ids the chart view itself writes or reads, by what the
// view puts there. The kernel decides what most of them do; the view only
// hands the values over at fixed times. Ids that the display-parameter block
// carries slot by slot are in map_view_display.cpp's slot table.

#include <cstdint>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chart::view {

namespace viewprop {

// ---- set by every drawing pass on top of the view table ----------------------
constexpr int32_t kPassClearedA = 27;      // always 0 for a pass
constexpr int32_t kPassClearedB = 12;      // always 0 for a pass
constexpr int32_t kSceneLastColumn = 90;   // back scene width - 1
constexpr int32_t kSceneLastRow = 91;      // back scene height - 1
constexpr int32_t kKeptDisplayFlag = 71;   // the view's flag from display block slot 16
constexpr int32_t kPassClearedFloat = 31;  // always 0.0 (float) for a pass
constexpr int32_t kRadarOverlay = 118;     // 1 while the radar overlay shows
constexpr int32_t kTextFlags = chartkernel::dispprop::kTextFlags;

// ---- view table: view state ---------------------------------------------------
constexpr int32_t kDisplayTimeFirst = 13;  // date
constexpr int32_t kDisplayTimeSecond = 63;
constexpr int32_t kDisplayFlagThree = 69;  // display flag byte 3
constexpr int32_t kPalette = chartkernel::dispprop::kPalette;
constexpr int32_t kS52Presentation = 123;  // 1 when the view's presentation is S-52 (or unnamed)
constexpr int32_t kReviewOn = 127;
constexpr int32_t kReviewStart = 128;  // date
constexpr int32_t kReviewEnd = 129;    // date

// ---- view table: kernels above 5.0 only ---------------------------------------
constexpr int32_t kNewerKernel = 101;  // 1
constexpr int32_t kOtherTexts = 102;   // display block slot 11, other text shown

// ---- view table: read back ----------------------------------------------------
constexpr int32_t kSafetyContour = chartkernel::dispprop::kSafetyContour;
constexpr int32_t kSafetyDepth = chartkernel::dispprop::kSafetyDepth;
// Display block slot 32: a selection redraws even when the chart stays put.
constexpr int32_t kSelectionRedraws = 49;

}  // namespace viewprop

}  // namespace chart::view
