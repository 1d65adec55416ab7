#pragma once

// The curved EBL panel as plain steps: the mode cycle (off, autopilot,
// manual), the up-downs' limits and values, the typed entries and texts.

#include <optional>
#include <string>

namespace mainwindow::curvedebl {

enum Mode { kOff = 0, kAutopilot = 1, kManual = 2 };

// The next mode; the autopilot mode is skipped when its sensor source is not usable.
int NextMode(int mode, bool autopilotSourceUsable);
std::string Title(int mode);
// In autopilot mode course and turn come from the autopilot: their entries are read-only.
bool CourseAndTurnEditable(int mode);

// Up-down positions: course in tenths of a degree (wrapping), turn radius in
// hundredths and distance in tenths of a NM (limited).
int CoursePosition(int p);
int TurnPosition(int p);
int DistancePosition(int p);

std::string CourseText(int position);    // "%03.1f" and the degree sign (8-bit)
std::string TurnText(int position);      // "%01.2f NM"
std::string DistanceText(int position);  // "%2.1f NM"

// Typed entries: the unit goes, either separator is the decimal point; the
// up-down's position (floor of scale times the value), nothing while incomplete.
std::optional<int> ParseCourse(const std::string& text);
std::optional<int> ParseTurn(const std::string& text);
std::optional<int> ParseDistance(const std::string& text);

}  // namespace mainwindow::curvedebl
