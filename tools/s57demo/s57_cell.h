#pragma once

// An S-57 base cell held in memory and written as an ISO 8211 file:
// data set records, vector records (isolated and connected nodes, edges)
// and feature records with their attributes and spatial pointers.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace s57demo {

struct LatLon {
    double lat = 0.0;
    double lon = 0.0;
};

struct Sounding {
    LatLon position;
    double depth = 0.0;  // metres, positive down
};

struct CellHeader {
    std::string cellName;      // "AA5PELV1"
    int usageBand = 5;         // intended usage, 1 to 6
    int compilationScale = 0;  // CSCL
    std::string edition = "1";
    std::string update = "0";
    std::string issueDate;  // yyyymmdd
    int agency = 0;         // AGEN
    int comf = 10000000;    // coordinate multiplication factor
    int somf = 10;          // sounding multiplication factor
    int coordinateUnit = 1;  // COUN: 1 latitude and longitude
    int profile = 1;         // PROF: 1 ENC new, 2 ENC revision
};

// Orientation and usage of a spatial pointer.
enum class Orient : uint8_t { Forward = 1, Reverse = 2, None = 255 };
enum class Usage : uint8_t { Exterior = 1, Interior = 2, None = 255 };

struct SpatialRef {
    uint8_t rcnm = 0;
    uint32_t rcid = 0;
    Orient orient = Orient::None;
    Usage usage = Usage::None;
};

enum class Primitive : uint8_t { Point = 1, Line = 2, Area = 3, None = 255 };

// Spatial pointers to an edge (RCNM 130) and to an isolated node (110).
inline SpatialRef edgeRef(uint32_t edge, Orient orient, Usage usage) { return {130, edge, orient, usage}; }
inline SpatialRef nodeRef(uint32_t node) { return {110, node, Orient::None, Usage::None}; }
// A number as an attribute value ("%g").
std::string numberText(double value);

// Producer (agency 1810, "AA") and issue date of the generated cells.
constexpr int kDemoAgency = 1810;
constexpr const char* kDemoIssueDate = "20261201";

struct Feature {
    uint16_t objl = 0;
    Primitive prim = Primitive::None;
    uint8_t group = 2;  // 1 skin of the earth, 2 everything else
    std::vector<std::pair<uint16_t, std::string>> attributes;
    std::vector<SpatialRef> spatial;
    std::vector<int> slaves;  // feature indexes this one is master of
    uint32_t fidn = 0;        // filled on adding
};

class S57Cell {
public:
    explicit S57Cell(CellHeader header) : header_(std::move(header)) {}

    const CellHeader& header() const { return header_; }

    // Each returns the record id of the new vector record.
    uint32_t addIsolatedNode(const LatLon& at);
    uint32_t addSoundingNode(const std::vector<Sounding>& soundings);
    uint32_t addConnectedNode(const LatLon& at);
    // An edge between two connected nodes through the given inner points.
    uint32_t addEdge(uint32_t beginNode, uint32_t endNode, const std::vector<LatLon>& inner);

    // Returns the feature's index.
    int addFeature(Feature feature);
    Feature& feature(int index) { return features_[static_cast<size_t>(index)]; }
    int featureCount() const { return static_cast<int>(features_.size()); }
    const std::vector<Feature>& features() const { return features_; }

    // Writes the cell; false with the reason in *error.
    bool write(const std::string& path, std::string* error) const;

    // The record id the feature gets in the written cell (meta features are
    // written first), and the next free isolated node id.
    uint32_t featureRecordId(int index) const;
    uint32_t nextIsolatedNodeId() const { return static_cast<uint32_t>(isolated_.size() + 1); }

private:
    struct Node {
        uint8_t rcnm;
        uint32_t rcid;
        LatLon at;
        std::vector<Sounding> soundings;
    };
    struct Edge {
        uint32_t rcid;
        uint32_t begin;
        uint32_t end;
        std::vector<LatLon> inner;
    };

    CellHeader header_;
    std::vector<Node> isolated_;
    std::vector<Node> connected_;
    std::vector<Edge> edges_;
    std::vector<Feature> features_;
};

// An update file (NAME.001 ...) for a base cell: record update instructions
// that move isolated nodes, change feature attributes, delete features and
// insert new nodes and features. Records of the base carry version 1; each
// change here makes it version 2.
class S57Update {
public:
    // header.update is this update's number; header.issueDate its issue date.
    explicit S57Update(CellHeader header) : header_(std::move(header)) {}

    void moveIsolatedNode(uint32_t rcid, const LatLon& to) { moves_.push_back({rcid, to}); }
    // New attribute values of a feature (only those listed change).
    void changeAttributes(uint32_t featureRcid, const Feature& base,
                          std::vector<std::pair<uint16_t, std::string>> values);
    void deleteFeature(uint32_t featureRcid, const Feature& base);
    void insertIsolatedNode(uint32_t rcid, const LatLon& at) { newNodes_.push_back({rcid, at}); }
    // The feature's fidn must be unique in the cell.
    void insertFeature(uint32_t featureRcid, const Feature& feature);

    bool write(const std::string& path, std::string* error) const;

private:
    struct Move {
        uint32_t rcid;
        LatLon at;
    };
    struct FeatureChange {
        enum class Kind { Insert, Delete, Modify } kind;
        uint32_t rcid;
        Feature feature;  // for Modify only the changed attributes
    };

    CellHeader header_;
    std::vector<Move> moves_;
    std::vector<Move> newNodes_;
    std::vector<FeatureChange> features_;
};

}  // namespace s57demo
