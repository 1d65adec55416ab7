#pragma once

// Route files: the active route written as an LST file, the one-level route
// snapshot taken before a route operation, and the CSV waypoint table.

#include <filesystem>
#include <string>

#include "shell/route_types.h"

namespace userobjects {

class TDbObj;

// Writes the route as an LST file; the texts of its waypoints' info records
// come from the store. False when the file cannot be written (nothing of it
// is then left behind).
bool WriteRouteLst(TDbObj& store, const shell::R_typ& route, const std::filesystem::path& path);

// "\Data\RouteSnapshot.id" and "\Data\RouteSnapshot.lst" of the route before
// an operation ("delete", ...). Nothing for a route without id or with fewer
// than two waypoints. True when both files were written (the caller then
// offers undo).
bool SaveRouteSnapshot(TDbObj& store, const shell::R_typ& route, const std::string& operation);
// Whether the program folder holds a snapshot that undo has not restored:
// both files there and the .id file's `route_restored` false.
bool RouteSnapshotUndoable(const std::filesystem::path& programFolder);

// The semicolon-separated waypoint table of a route. Fills the route
// defaults where 0 (speed 80, lane 10, turn radius 10); they stay in the
// route. False when the file cannot be written.
bool WriteRouteCsv(TDbObj& store, shell::R_typ& route, const std::filesystem::path& path);
// The same table as text.
std::string RouteCsvText(TDbObj& store, shell::R_typ& route);

}  // namespace userobjects
