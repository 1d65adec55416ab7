#pragma once

// The vertices of the Metrics page: the geometry being edited as a list of
// chart positions, shown in a grid of degrees and minutes (" 45° 30.500' N")
// and edited there or on the chart. Plain logic: the window hands it the
// cell texts typed and the clicks on the chart, and shows what it says.
//
// An unset vertex is {0, 0}; {95, 95} (what 0° 00.000' N and E parse to)
// counts as unset too. Neither is counted for Save, hit by a click or drawn,
// and both are dropped before saving. A line or area ends with one unset
// vertex: the place of the next vertex to be added.
//
// Texts are in the Windows code page: the degree sign is the one byte 0xB0,
// so a cell text is always 14 characters.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "manualupdate/manual_update_manager.h"
#include "platform/geodesy/geodesy.h"

namespace manualupdate {

// The masks of the cell editors (the window's editor takes them in its own form).
inline constexpr const char* kLatitudeEditMask = "! 90\xB0 90.999' >L;1;#";
inline constexpr const char* kLongitudeEditMask = "!990\xB0 90.999' >L;1;#";
// What 0° 00.000' N or E parse to.
inline constexpr int32_t kZeroPositionUnits = 95;

std::string FormatLatitude(int32_t lat);
std::string FormatLongitude(int32_t lon);
// The position in chart units; 0 when the text is not a valid one.
int32_t ParseLatitude(const std::string& text);
int32_t ParseLongitude(const std::string& text);

// Where chart positions lie on the screen: the main chart view's conversions.
struct ScreenMapping {
    std::function<bool(const GeoPoint&, int* x, int* y)> toScreen;
    std::function<bool(int x, int y, GeoPoint*)> toChart;
};

class MetricsVertices {
public:
    static constexpr int kHitPixels = 10;

    // The manager's geometry; an empty list is one unset vertex.
    void SetVertices(std::vector<GeoPoint> vertices, VertexKind kind);
    const std::vector<GeoPoint>& Vertices() const { return vertices_; }
    std::vector<GeoPoint>& Vertices() { return vertices_; }
    VertexKind Kind() const { return kind_; }

    static bool IsUnset(const GeoPoint& p);
    // Vertices neither unset nor {95, 95}.
    int SetCount() const;
    // An area needs 3 set vertices, a line 2, a point 1.
    bool SaveEnabled() const;

    // ---- the grid: heading row 0, vertex k in row k, the append row n + 1
    int RowCount() const { return static_cast<int>(vertices_.size()) + 2; }
    std::string CellText(int row, int column) const;
    // The text the cell shows after `text` was typed into it: a valid
    // position is stored and shown normalised; one that is not keeps the
    // vertex as it was (shown again), except the zero text, which is shown
    // as typed and leaves the vertex unset.
    std::string CommitCell(int row, int column, const std::string& text);
    // A row may be left: both cells filled and readable (or still blank).
    bool IsRowValid(int row, const std::string& latText, const std::string& lonText) const;

    // ---- list edits (lines and areas; false when refused)
    bool Append(const GeoPoint& vertex);
    bool Insert(int row, const GeoPoint& vertex);  // before vertex `row` (1-based)
    // Refused for a point, a line of 2 entries, an area of 3, one entry, or
    // a row outside the vertices.
    bool Delete(int row);

    // ---- the chart
    int Selected() const { return selected_; }
    bool HasSelected() const { return selected_ >= 0 && selected_ < static_cast<int>(vertices_.size()); }
    void ClearSelection() { selected_ = -1; }
    // A click at `position` (screen x, y): 0 left, 1 right. True when taken.
    // Right removes the set vertex within reach (lines and areas, none
    // selected). Left moves a point; drops the selected vertex; picks a
    // vertex within reach; inserts into the edge within reach (an area's
    // closing edge first), the new vertex picked; else fills the trailing
    // unset vertex and appends a new one.
    bool MapClick(int button, const GeoPoint& position, int x, int y, const ScreenMapping& screen);
    bool Drag(const GeoPoint& position);

    // Before saving: unset vertices go, and an area runs clockwise.
    void DropUnset();
    void OrientArea();

private:
    bool Near(const GeoPoint& vertex, int x, int y, const ScreenMapping& screen) const;
    bool InsertIntoEdge(const GeoPoint& position, int x, int y, const ScreenMapping& screen);

    std::vector<GeoPoint> vertices_{GeoPoint{}};
    VertexKind kind_ = VertexKind::Point;
    int selected_ = -1;
};

}  // namespace manualupdate
