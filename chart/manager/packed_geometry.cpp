#include "chart/manager/packed_geometry.h"

#include <exception>
#include <cstring>

namespace chart::manager {

namespace ck = chartkernel;

namespace {

class BlockReader {
public:
    BlockReader(const uint8_t* data, size_t size, size_t position) : data_(data), size_(size), pos_(position) {}
    bool Ok() const { return ok_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return ok_ && pos_ <= size_ ? size_ - pos_ : 0; }

    bool Bytes(void* out, size_t n) {
        if (!ok_ || n > Remaining()) return ok_ = false;
        if (out) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    int32_t I32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Bytes(b, 4);
        return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    uint32_t U32() { return static_cast<uint32_t>(I32()); }
    uint16_t U16() {
        uint8_t b[2] = {0, 0};
        Bytes(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    double F64() {
        uint8_t b[8] = {0};
        Bytes(b, 8);
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    void Block(geo_block_t* out) { Bytes(out ? out->data() : nullptr, 16); }
    // A count of items of at least minSize bytes each that must fit.
    bool Count(uint32_t* n, size_t minSize) {
        *n = U32();
        if (!ok_) return false;
        if (minSize > 0 && *n > Remaining() / minSize) return ok_ = false;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
    bool ok_ = true;
};

size_t AttributeValueSize(uint16_t type) {
    switch (type) {
        case 16:
        case 17: return 1;
        case 2:
        case 18:
        case 11: return 2;
        case 3:
        case 19:
        case 4:
        case 9:
        case 10:
        case 12:
        case 13: return 4;
        case 5:
        case 7: return 8;
        default: return 0;
    }
}

void ReadAttributes(BlockReader& r, attr_t* attr) {
    uint32_t n = 0;
    if (!r.Count(&n, 6)) return;
    for (uint32_t i = 0; i < n && r.Ok(); ++i) {
        const int32_t code = r.I32();
        const uint16_t type = r.U16();
        const size_t size = AttributeValueSize(type);
        int64_t value = 0;
        switch (type) {
            case 16: {
                int8_t v = 0;
                r.Bytes(&v, 1);
                value = v;
                break;
            }
            case 17: {
                uint8_t v = 0;
                r.Bytes(&v, 1);
                value = v;
                break;
            }
            case 2: value = static_cast<int16_t>(r.U16()); break;
            case 18: value = r.U16(); break;
            case 3:
            case 19: value = r.I32(); break;
            default: r.Bytes(nullptr, size); break;
        }
        const uint16_t v16 = static_cast<uint16_t>(value);
        if (code == 400) attr->a400 = static_cast<uint8_t>(v16);
        if (code == 401) attr->a401 = v16;
        if (code == 402) attr->a402 = static_cast<uint8_t>(v16);
    }
}

void ReadNode(BlockReader& r, node_t* node) {
    r.Block(&node->block);
    node->x = r.I32();
    node->y = r.I32();
    ReadAttributes(r, &node->attr);
}

shell::ChartPoint ReadPoint(BlockReader& r) {
    shell::ChartPoint p;
    p.lon = r.I32();
    p.lat = r.I32();
    return p;
}

void ReadEdge(BlockReader& r, int32_t form, edge_t* edge) {
    r.Block(&edge->block);
    edge->flags = r.I32();
    r.Bytes(nullptr, 16);
    std::vector<shell::ChartPoint> interior;
    if (form == 0) {
        uint32_t n = 0;
        if (!r.Count(&n, 8)) return;
        std::vector<shell::ChartPoint> all;
        all.reserve(n);
        for (uint32_t i = 0; i < n; ++i) all.push_back(ReadPoint(r));
        if (!all.empty()) {
            edge->start.x = all.front().lon;
            edge->start.y = all.front().lat;
        }
        if (n >= 2) {
            edge->end.x = all.back().lon;
            edge->end.y = all.back().lat;
            interior.assign(all.begin() + 1, all.end() - 1);
        } else {
            edge->end = edge->start;
        }
    } else {
        ReadNode(r, &edge->start);
        ReadNode(r, &edge->end);
        uint32_t n = 0;
        if (!r.Count(&n, 8)) return;
        interior.reserve(n);
        for (uint32_t i = 0; i < n; ++i) interior.push_back(ReadPoint(r));
    }
    if (!interior.empty()) {
        edge->points.reserve(interior.size() + 2);
        edge->points.push_back({edge->start.x, edge->start.y});
        edge->points.insert(edge->points.end(), interior.begin(), interior.end());
        edge->points.push_back({edge->end.x, edge->end.y});
    }
    ReadAttributes(r, &edge->attr);
}

// Smallest byte size of one edge, to bound edge counts.
constexpr size_t kMinEdge = 16 + 4 + 16 + 4;

void ReadEdges(BlockReader& r, int32_t form, std::vector<edge_t>* edges) {
    uint32_t n = 0;
    if (!r.Count(&n, kMinEdge)) return;
    edges->resize(n);
    for (uint32_t i = 0; i < n && r.Ok(); ++i) ReadEdge(r, form, &(*edges)[i]);
}

}  // namespace

uint32_t geo_metrics_t::ElementCount() const {
    return static_cast<uint32_t>(nodes.size() + lines.size() + faces.size() + sets.size());
}

void geo_metrics_t::Clear() {
    nodes.clear();
    lines.clear();
    faces.clear();
    sets.clear();
}

bool geo_metrics_t::Parse(const uint8_t* data, size_t size, size_t* position, int32_t geometryType, int32_t form) {
    Clear();
    type = geometryType;
    if (!data || !position) return false;
    BlockReader r(data, size, *position);
    switch (geometryType) {
        case 1: {
            node_t node;
            ReadNode(r, &node);
            nodes.push_back(node);
            break;
        }
        case 2: {
            ring_t line;
            ReadEdges(r, form, &line.edges);
            lines.push_back(std::move(line));
            break;
        }
        case 3: {
            uint32_t faceCount = 0;
            if (!r.Count(&faceCount, 20)) break;
            faces.resize(faceCount);
            for (face_t& face : faces) {
                if (!r.Ok()) break;
                r.Block(&face.block);
                uint32_t ringCount = 0;
                if (!r.Count(&ringCount, 40)) break;
                face.rings.resize(ringCount);
                for (ring_t& ring : face.rings) {
                    if (!r.Ok()) break;
                    r.Block(&ring.block1);
                    ring.value = r.I32();
                    r.Block(&ring.block2);
                    ReadEdges(r, form, &ring.edges);
                }
            }
            break;
        }
        case 6: {
            pt3d_t set;
            r.Block(&set.block1);
            r.Block(&set.block2);
            uint32_t n = 0;
            if (!r.Count(&n, 16)) break;
            set.points.resize(n);
            for (GeoPoint3D& p : set.points) {
                p.x = r.I32();
                p.y = r.I32();
                p.depth = r.F64();
            }
            ReadAttributes(r, &set.attr);
            sets.push_back(std::move(set));
            break;
        }
        default: break;
    }
    if (!r.Ok()) {
        Clear();
        return false;
    }
    *position = r.Position();
    return true;
}

bool ParseGeometryBlock(const std::vector<uint8_t>& block, int32_t expectedType, geo_metrics_t* out) {
    if (!out) return false;
    out->Clear();
    BlockReader r(block.data(), block.size(), 0);
    const int32_t form = r.I32();
    const int32_t type = r.I32();
    if (!r.Ok() || (form != 0 && form != 2) || (expectedType != 0 && type != expectedType)) return false;
    size_t position = r.Position();
    return out->Parse(block.data(), block.size(), &position, type, form);
}

namespace {

// Points of the edges with the joints once; final point of the last edge
// only when asked.
std::vector<shell::ChartPoint> EdgePoints(const std::vector<edge_t>& edges, bool withFinal) {
    std::vector<shell::ChartPoint> out;
    for (size_t i = 0; i < edges.size(); ++i) {
        const edge_t& e = edges[i];
        const bool last = i + 1 == edges.size();
        if (e.Backwards()) {
            if (!e.points.empty()) {
                for (size_t k = e.points.size(); k-- > 1;) out.push_back(e.points[k]);
                if (last && withFinal) out.push_back(e.points.front());
            } else {
                out.push_back({e.end.x, e.end.y});
                if (last && withFinal) out.push_back({e.start.x, e.start.y});
            }
        } else {
            if (!e.points.empty()) {
                for (size_t k = 0; k + 1 < e.points.size(); ++k) out.push_back(e.points[k]);
                if (last && withFinal) out.push_back(e.points.back());
            } else {
                out.push_back({e.start.x, e.start.y});
                if (last && withFinal) out.push_back({e.end.x, e.end.y});
            }
        }
    }
    return out;
}

bool ObjectMetrics(ck::IGeoObject* object, int32_t type, geo_metrics_t* metrics) {
    if (!object) return false;
    std::vector<uint8_t> block;
    if (ck::FAILED(object->GetGeometry(&block))) return false;
    return ParseGeometryBlock(block, type, metrics);
}

}  // namespace

std::vector<shell::ChartPoint> LinePointsOf(const ring_t& line) { return EdgePoints(line.edges, true); }

std::vector<std::vector<std::vector<shell::ChartPoint>>> AreaRingsOf(const geo_metrics_t& metrics) {
    std::vector<std::vector<std::vector<shell::ChartPoint>>> out;
    for (const face_t& face : metrics.faces) {
        std::vector<std::vector<shell::ChartPoint>> rings;
        for (const ring_t& ring : face.rings) {
            std::vector<shell::ChartPoint> points = EdgePoints(ring.edges, false);
            if (points.size() <= 2) continue;
            points.push_back(points.front());
            rings.push_back(std::move(points));
        }
        if (!rings.empty()) out.push_back(std::move(rings));
    }
    return out;
}

bool GetPointGeometry(ck::IGeoObject* object, shell::ChartPoint* out) {
    try {
        geo_metrics_t m;
        if (!out || !ObjectMetrics(object, 1, &m) || m.nodes.empty()) return false;
        *out = {m.nodes[0].x, m.nodes[0].y};
        return true;
    } catch (const std::exception&) { return false; }
}

bool Get3DPointsGeometry(ck::IGeoObject* object, std::vector<GeoPoint3D>* out) {
    if (!out) return false;
    out->clear();
    try {
        geo_metrics_t m;
        if (!ObjectMetrics(object, 6, &m)) return false;
        for (const pt3d_t& set : m.sets) out->insert(out->end(), set.points.begin(), set.points.end());
        return !out->empty();
    } catch (const std::exception&) { return false; }
}

bool GetLinePoints(ck::IGeoObject* object, std::vector<shell::ChartPoint>* out) {
    if (!out) return false;
    out->clear();
    try {
        geo_metrics_t m;
        if (!ObjectMetrics(object, 2, &m) || m.lines.empty()) return false;
        *out = LinePointsOf(m.lines[0]);
        return !out->empty();
    } catch (const std::exception&) { return false; }
}

bool GetAreaRings(ck::IGeoObject* object, std::vector<std::vector<std::vector<shell::ChartPoint>>>* out) {
    if (!out) return false;
    out->clear();
    try {
        geo_metrics_t m;
        if (!ObjectMetrics(object, 3, &m)) return false;
        *out = AreaRingsOf(m);
        return !out->empty();
    } catch (const std::exception&) { return false; }
}

namespace {

class PackedGeoDataSetIterator final : public ck::ObjectBase<PackedGeoDataSetIterator, ck::IGeoDataSetIterator> {
public:
    ck::HRESULT GetDatabase(ck::IGeoDatabase** out) override {
        if (!out) return ck::E_POINTER;
        return database_.CopyTo(out);
    }
    ck::HRESULT SetCover(const GeoCover*, uint32_t, uint32_t) override { return ck::E_NOTIMPL; }
    ck::HRESULT NextIds(uint32_t n, ck::GUID* ids, uint32_t* fetched) override {
        if (fetched) *fetched = 0;
        if (n > 0 && !ids) return ck::E_POINTER;
        for (uint32_t i = 0; i < n; ++i) {
            if (cursor_ >= ids_.size()) return ck::S_FALSE;
            ids[i] = ids_[cursor_++];
            if (fetched) ++*fetched;
        }
        return ck::S_OK;
    }
    ck::HRESULT Next(uint32_t n, ck::IGeoDataSet** datasets, uint32_t* fetched) override {
        if (fetched) *fetched = 0;
        if (n > 0 && !datasets) return ck::E_POINTER;
        uint32_t slot = 0;
        while (n > 0) {
            if (cursor_ >= ids_.size()) return ck::S_FALSE;
            ck::IGeoDataSet* ds = nullptr;
            if (database_ && ck::SUCCEEDED(database_->GetDataSet(ids_[cursor_], &ds)) && ds) {
                datasets[slot++] = ds;
                if (fetched) ++*fetched;
                --n;
            }
            ++cursor_;
        }
        return ck::S_OK;
    }
    ck::HRESULT Skip(uint32_t n) override {
        if (cursor_ + n > ids_.size()) {
            cursor_ = ids_.size();
            return ck::S_FALSE;
        }
        cursor_ += n;
        return ck::S_OK;
    }
    ck::HRESULT Reset() override {
        cursor_ = 0;
        return ck::S_OK;
    }
    ck::HRESULT Clone(ck::IGeoDataSetIterator** out) override {
        if (!out) return ck::E_POINTER;
        auto copy = Create();
        copy->database_ = database_;
        copy->cursor_ = cursor_;
        copy->ids_ = ids_;
        *out = copy.Detach();
        return ck::S_OK;
    }
    ck::HRESULT GetCount(uint32_t*) override { return ck::E_NOTIMPL; }

    ck::ComPtr<ck::IGeoDatabase> database_;
    size_t cursor_ = 0;
    std::vector<ck::GUID> ids_;
};

}  // namespace

ck::HRESULT CreatePackedGeoDataSetIterator(ck::IGeoDataSetIterator* source, ck::IGeoDataSetIterator** out) {
    if (!out) return ck::E_POINTER;
    *out = nullptr;
    if (!source) return ck::E_INVALIDARG;
    auto it = PackedGeoDataSetIterator::Create();
    source->GetDatabase(it->database_.Put());
    for (;;) {
        ck::GUID id;
        uint32_t fetched = 0;
        if (source->NextIds(1, &id, &fetched) != ck::S_OK || fetched != 1) break;
        it->ids_.push_back(id);
    }
    *out = it.Detach();
    return ck::S_OK;
}

}  // namespace chart::manager
