#include "manualupdate/metrics_vertices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/geometry/segment_geometry.h"

namespace manualupdate {

namespace {

// " 45° 30.500' N": degrees, whole minutes and thousandths of a minute.
std::string FormatUnits(int32_t units, char positive, char negative) {
    long long u = static_cast<long long>(nrm2deg(units) * 600000.0);  // toward zero
    const char hemisphere = u < 0 ? negative : positive;
    u = std::llabs(u);
    char text[32];
    std::snprintf(text, sizeof text, "%3lld\xB0 %02lld.%03lld' %c", u / 600000, (u % 600000) / 10000,
                  (u % 600000 % 10000) / 10, hemisphere);
    return text;
}

// The decimal number the text starts with (leading blanks skipped); 0 without digits.
int LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

int32_t ParseUnits(const std::string& text, size_t degreeStart, int limit, char positive, char negative) {
    if (text.size() < 14 || text[2] == ' ' || text[6] == ' ') return 0;
    const char hemisphere = text[13];
    if (hemisphere != positive && hemisphere != negative) return 0;
    const int degrees = LeadingNumber(text.substr(degreeStart, 3 - degreeStart));
    const int minutes = LeadingNumber(text.substr(5, 2));
    const int thousandths = LeadingNumber(text.substr(8, 3));
    // Nothing lies beyond the pole or the antimeridian, not even a fraction.
    if (degrees > limit || minutes >= 60 || (degrees == limit && (minutes > 0 || thousandths > 0))) return 0;
    const double fraction = minutes / 60.0 + thousandths / 60000.0;
    if (limit == 180 && degrees == 180) return deg2nrm(-(180.0 + fraction));
    double value = degrees + fraction + 0.000008;
    if (hemisphere == negative) value = -value;
    return deg2nrm(value);
}

// The cell reads zero (characters 3 to 11 "0° 00.000") or is too short to say.
bool ReadsZeroOrShort(const std::string& text) {
    return text.size() <= 10 || text.compare(2, 9, "0\xB0 00.000") == 0;
}

}  // namespace

std::string FormatLatitude(int32_t lat) { return FormatUnits(lat, 'N', 'S'); }
std::string FormatLongitude(int32_t lon) { return FormatUnits(lon, 'E', 'W'); }
int32_t ParseLatitude(const std::string& text) { return ParseUnits(text, 1, 90, 'N', 'S'); }
int32_t ParseLongitude(const std::string& text) { return ParseUnits(text, 0, 180, 'E', 'W'); }

void MetricsVertices::SetVertices(std::vector<GeoPoint> vertices, VertexKind kind) {
    vertices_ = std::move(vertices);
    if (vertices_.empty()) vertices_.push_back(GeoPoint{});
    kind_ = kind;
    selected_ = -1;
}

bool MetricsVertices::IsUnset(const GeoPoint& p) {
    return (p.lon == 0 && p.lat == 0) || (p.lon == kZeroPositionUnits && p.lat == kZeroPositionUnits);
}

int MetricsVertices::SetCount() const {
    return static_cast<int>(std::count_if(vertices_.begin(), vertices_.end(), [](const GeoPoint& p) { return !IsUnset(p); }));
}

bool MetricsVertices::SaveEnabled() const {
    const int needed = kind_ == VertexKind::Area ? 3 : kind_ == VertexKind::Line ? 2 : 1;
    return SetCount() >= needed;
}

std::string MetricsVertices::CellText(int row, int column) const {
    if (row == 0) {
        static const char* const kHeadings[] = {"Point", "Lat", "Lon"};
        return column >= 0 && column < 3 ? kHeadings[column] : "";
    }
    const int n = static_cast<int>(vertices_.size());
    if (row == n + 1) return column == 0 ? "*" : "";
    if (row < 1 || row > n) return "";
    if (column == 0) return std::to_string(row);
    const GeoPoint& v = vertices_[static_cast<size_t>(row - 1)];
    // The vertex still to be placed shows empty cells to type into.
    if (v.lon == 0 && v.lat == 0) return "";
    return column == 1 ? FormatLatitude(v.lat) : column == 2 ? FormatLongitude(v.lon) : "";
}

std::string MetricsVertices::CommitCell(int row, int column, const std::string& text) {
    if (row < 1 || row > static_cast<int>(vertices_.size()) || (column != 1 && column != 2)) return text;
    if (text.empty()) return CellText(row, column);
    GeoPoint& v = vertices_[static_cast<size_t>(row - 1)];
    const bool latitude = column == 1;
    const int32_t parsed = latitude ? ParseLatitude(text) : ParseLongitude(text);
    const auto shown = [&](int32_t units) { return latitude ? FormatLatitude(units) : FormatLongitude(units); };
    if (parsed != 0 && parsed != kZeroPositionUnits) {
        (latitude ? v.lat : v.lon) = parsed;
        return shown(parsed);
    }
    // Not a position: the vertex keeps its value and shows it again. The
    // zero position is shown as typed but not stored.
    if (!ReadsZeroOrShort(text)) return CellText(row, column);
    return shown(parsed);
}

bool MetricsVertices::IsRowValid(int row, const std::string& latText, const std::string& lonText) const {
    if (row == 0) return true;
    if (row < 0 || row > static_cast<int>(vertices_.size())) return false;
    if (latText.empty() || lonText.empty()) return false;
    if (ParseLatitude(latText) == 0 && !ReadsZeroOrShort(latText)) return false;
    if (ParseLongitude(lonText) == 0 && !ReadsZeroOrShort(lonText)) return false;
    return true;
}

bool MetricsVertices::Append(const GeoPoint& vertex) {
    if (kind_ == VertexKind::Point) return false;
    vertices_.push_back(vertex);
    return true;
}

bool MetricsVertices::Insert(int row, const GeoPoint& vertex) {
    if (kind_ == VertexKind::Point || row < 1 || row > static_cast<int>(vertices_.size())) return false;
    vertices_.insert(vertices_.begin() + (row - 1), vertex);
    return true;
}

bool MetricsVertices::Delete(int row) {
    const size_t n = vertices_.size();
    if (kind_ == VertexKind::Point || n <= 1 || (kind_ == VertexKind::Line && n == 2) ||
        (kind_ == VertexKind::Area && n == 3) || row < 1 || row > static_cast<int>(n))
        return false;
    vertices_.erase(vertices_.begin() + (row - 1));
    if (selected_ >= static_cast<int>(vertices_.size())) selected_ = -1;
    return true;
}

bool MetricsVertices::Near(const GeoPoint& vertex, int x, int y, const ScreenMapping& screen) const {
    int vx = 0, vy = 0;
    if (!screen.toScreen || !screen.toScreen(vertex, &vx, &vy)) return false;
    return std::abs(vx - x) <= kHitPixels && std::abs(vy - y) <= kHitPixels;
}

bool MetricsVertices::InsertIntoEdge(const GeoPoint& position, int x, int y, const ScreenMapping& screen) {
    GeoPoint radius;
    if (!screen.toChart || !screen.toChart(x + kHitPixels, y + kHitPixels, &radius)) return false;
    // Unset vertices are left out of `order` below; a vertex on the equator
    // or the prime meridian starts an edge like any other.
    const auto crosses = [&](const GeoPoint& a, const GeoPoint& b) {
        return shell::geometry::GeoCircleCrossesSegment({a.lon, a.lat}, {b.lon, b.lat}, {position.lon, position.lat},
                                                        {radius.lon, radius.lat});
    };
    const auto set = [](const GeoPoint& p) { return !(p.lon == 0 && p.lat == 0); };
    std::vector<size_t> order;
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (set(vertices_[i])) order.push_back(i);
    if (order.size() < 2) return false;
    size_t at = vertices_.size();
    // An area's closing edge, from its last vertex back to its first, comes first.
    if (kind_ == VertexKind::Area && order.size() >= 3 && crosses(vertices_[order.back()], vertices_[order.front()]))
        at = order.front();
    for (size_t k = 0; at == vertices_.size() && k + 1 < order.size(); ++k)
        if (crosses(vertices_[order[k]], vertices_[order[k + 1]])) at = order[k + 1];
    if (at == vertices_.size()) return false;
    vertices_.insert(vertices_.begin() + static_cast<long>(at), position);
    selected_ = static_cast<int>(at);  // it follows the mouse until the next click
    return true;
}

bool MetricsVertices::MapClick(int button, const GeoPoint& position, int x, int y, const ScreenMapping& screen) {
    if (vertices_.empty()) return false;
    const auto set = [](const GeoPoint& p) { return !(p.lon == 0 && p.lat == 0); };
    if (button == 1) {
        if (kind_ == VertexKind::Point || HasSelected()) return false;
        for (size_t i = 0; i < vertices_.size(); ++i)
            if (set(vertices_[i]) && Near(vertices_[i], x, y, screen)) {
                vertices_.erase(vertices_.begin() + static_cast<long>(i));
                return true;
            }
        return false;
    }
    if (button != 0) return false;
    if (kind_ == VertexKind::Point) {
        vertices_[0] = position;
        return true;
    }
    if (HasSelected()) {
        vertices_[static_cast<size_t>(selected_)] = position;
        selected_ = -1;
        return true;
    }
    selected_ = -1;
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (set(vertices_[i]) && Near(vertices_[i], x, y, screen)) {
            selected_ = static_cast<int>(i);
            return true;
        }
    if (vertices_.size() >= 3 && InsertIntoEdge(position, x, y, screen)) return true;
    // Nothing hit: the click places the next vertex, and a new one is to come.
    if (!set(vertices_.back()))
        vertices_.back() = position;
    else
        vertices_.push_back(position);
    vertices_.push_back(GeoPoint{});
    return true;
}

bool MetricsVertices::Drag(const GeoPoint& position) {
    if (!HasSelected()) return false;
    vertices_[static_cast<size_t>(selected_)] = position;
    return true;
}

void MetricsVertices::DropUnset() {
    std::erase_if(vertices_, [](const GeoPoint& p) { return IsUnset(p); });
    selected_ = -1;
}

void MetricsVertices::OrientArea() {
    if (kind_ != VertexKind::Area || vertices_.size() < 3) return;
    double sum = 0;
    const size_t n = vertices_.size();
    for (size_t k = 0; k < n; ++k) {
        const GeoPoint& a = vertices_[(k + n - 1) % n];
        const GeoPoint& b = vertices_[k];
        // Across the antimeridian the short way round.
        const double dx = nrm2deg(lonDelta(a.lon, b.lon));
        sum += dx * (nrm2deg(b.lat) + nrm2deg(a.lat));
    }
    // Counter-clockwise with north up: stored clockwise.
    if (sum < 0) std::reverse(vertices_.begin(), vertices_.end());
}

}  // namespace manualupdate
