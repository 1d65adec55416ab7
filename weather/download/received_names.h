#pragma once

// How received data files are named: a forecast's file name contains
// ".prognosis.grb", its tropical-cyclone file ".cyclones.xml"; with both
// marks removed the name is the model's base name, under which its
// information file is kept.

#include <string>

namespace weatherdl {

inline constexpr const char* kGribMark = ".prognosis.grb";
inline constexpr const char* kCycloneMark = ".cyclones.xml";

bool HasDataMark(const std::string& name);
// Every ".prognosis.grb", then every ".cyclones.xml" removed.
std::string StripDataMarks(std::string name);

}  // namespace weatherdl
