#include "tools/s57demo/s57_cell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/iso8211/iso8211.h"
#include "tools/s57demo/s57_codes.h"

namespace s57demo {

using namespace iso8211;

namespace {

struct FieldLayout {
    const char* tag;
    const char* name;
    DDF_data_struct_code structure;
    DDF_data_type_code type;
    const char* subfields;
    const char* format;
};

// The field definitions of an S-57 base cell (edition 3.1).
const FieldLayout kCellFields[] = {
    {"0000", "", dsc_elementary, dtc_char_string,
     "0001DSIDDSIDDSSI0001DSPM0001VRIDVRIDATTVVRIDVRPTVRIDSG2DVRIDSG3D0001FRIDFRIDFOIDFRIDATTFFRIDFFPTFRIDFSPT", ""},
    {"0001", "ISO 8211 Record Identifier", dsc_elementary, dtc_bit_string, "", "(b12)"},
    {"DSID", "Data set identification field", dsc_vector, dtc_mixed_data_type,
     "RCNM!RCID!EXPP!INTU!DSNM!EDTN!UPDN!UADT!ISDT!STED!PRSP!PSDN!PRED!PROF!AGEN!COMT",
     "(b11,b14,2b11,3A,2A(8),R(4),b11,2A,b11,b12,A)"},
    {"DSSI", "Data set structure information field", dsc_vector, dtc_mixed_data_type,
     "DSTR!AALL!NALL!NOMR!NOCR!NOGR!NOLR!NOIN!NOCN!NOED!NOFA", "(3b11,8b14)"},
    {"DSPM", "Data set parameter field", dsc_vector, dtc_mixed_data_type,
     "RCNM!RCID!HDAT!VDAT!SDAT!CSCL!DUNI!HUNI!PUNI!COUN!COMF!SOMF!COMT", "(b11,b14,3b11,b14,4b11,2b14,A)"},
    {"VRID", "Vector record identifier field", dsc_vector, dtc_mixed_data_type, "RCNM!RCID!RVER!RUIN",
     "(b11,b14,b12,b11)"},
    {"ATTV", "Vector record attribute field", dsc_array, dtc_mixed_data_type, "*ATTL!ATVL", "(b12,A)"},
    {"VRPT", "Vector record pointer field", dsc_array, dtc_mixed_data_type, "*NAME!ORNT!USAG!TOPI!MASK",
     "(B(40),4b11)"},
    {"SG2D", "2-D coordinate field", dsc_array, dtc_bit_string, "*YCOO!XCOO", "(2b24)"},
    {"SG3D", "3-D coordinate (sounding array) field", dsc_array, dtc_bit_string, "*YCOO!XCOO!VE3D", "(3b24)"},
    {"FRID", "Feature record identifier field", dsc_vector, dtc_mixed_data_type, "RCNM!RCID!PRIM!GRUP!OBJL!RVER!RUIN",
     "(b11,b14,2b11,2b12,b11)"},
    {"FOID", "Feature object identifier field", dsc_vector, dtc_mixed_data_type, "AGEN!FIDN!FIDS", "(b12,b14,b12)"},
    {"ATTF", "Feature record attribute field", dsc_array, dtc_mixed_data_type, "*ATTL!ATVL", "(b12,A)"},
    {"FFPT", "Feature record to feature object pointer field", dsc_array, dtc_mixed_data_type, "*LNAM!RIND!COMT",
     "(B(64),b11,A)"},
    {"FSPT", "Feature record to spatial record pointer field", dsc_array, dtc_mixed_data_type, "*NAME!ORNT!USAG!MASK",
     "(B(40),3b11)"},
};

// The extra field of an update file: coordinate update control.
const FieldLayout kSgccField = {
    "SGCC", "Coordinate control field", dsc_vector, dtc_mixed_data_type, "CCUI!CCIX!CCNC", "(b11,2b12)"};

// Encodes instances of a field's subfield group value by value, in order.
class InstanceBytes {
public:
    explicit InstanceBytes(const DDFFieldDefn* defn) : defn_(defn) {}
    InstanceBytes& i(int64_t value) {
        ok_ = ok_ && next()->FormatIntValue(bytes_, value);
        return *this;
    }
    InstanceBytes& s(std::string_view value) {
        ok_ = ok_ && next()->FormatStringValue(bytes_, value);
        return *this;
    }
    bool ok() const { return ok_ && index_ % defn_->GetSubfieldCount() == 0; }
    const std::string& bytes() const { return bytes_; }

private:
    const DDFSubfieldDefn* next() { return defn_->GetSubfield(index_++ % defn_->GetSubfieldCount()); }
    const DDFFieldDefn* defn_;
    std::string bytes_;
    int index_ = 0;
    bool ok_ = true;
};

// A record name: RCNM and RCID in five bytes, least significant byte first.
std::string recordName(uint8_t rcnm, uint32_t rcid) {
    std::string name(5, '\0');
    name[0] = static_cast<char>(rcnm);
    for (int k = 0; k < 4; ++k) name[1 + static_cast<size_t>(k)] = static_cast<char>((rcid >> (8 * k)) & 0xff);
    return name;
}

// A feature's long name: AGEN, FIDN and FIDS in eight bytes.
std::string longName(uint16_t agen, uint32_t fidn, uint16_t fids) {
    std::string name(8, '\0');
    name[0] = static_cast<char>(agen & 0xff);
    name[1] = static_cast<char>(agen >> 8);
    for (int k = 0; k < 4; ++k) name[2 + static_cast<size_t>(k)] = static_cast<char>((fidn >> (8 * k)) & 0xff);
    name[6] = static_cast<char>(fids & 0xff);
    name[7] = static_cast<char>(fids >> 8);
    return name;
}

class CellFileWriter {
public:
    CellFileWriter(const CellHeader& header, std::string* error) : header_(header), error_(error) {}

    bool open(const std::string& path, bool update = false) {
        module_.Initialize();
        std::vector<FieldLayout> layouts(std::begin(kCellFields), std::end(kCellFields));
        if (update) layouts.push_back(kSgccField);
        for (const auto& layout : layouts) {
            auto defn = std::make_unique<DDFFieldDefn>();
            if (!defn->Create(layout.tag, layout.name, layout.subfields, layout.structure, layout.type, layout.format))
                return fail(defn->GetLastError());
            module_.AddField(std::move(defn));
        }
        return module_.Create(path) || fail(module_.GetLastError());
    }

    std::unique_ptr<DDFRecord> newRecord() {
        auto record = std::make_unique<DDFRecord>(&module_);
        DDFField* id = record->AddField(module_.FindFieldDefn("0001"));
        const char raw[2] = {static_cast<char>(sequence_ & 0xff), static_cast<char>((sequence_ >> 8) & 0xff)};
        ++sequence_;
        record->SetFieldRaw(id, 0, raw, 2);
        return record;
    }

    DDFField* add(DDFRecord& record, const char* tag) { return record.AddField(module_.FindFieldDefn(tag)); }

    bool setRaw(DDFRecord& record, const char* tag, const InstanceBytes& bytes) {
        if (!bytes.ok()) return fail(std::string("value out of range in field ") + tag);
        DDFField* field = add(record, tag);
        return record.SetFieldRaw(field, 0, bytes.bytes().data(), static_cast<int>(bytes.bytes().size())) ||
               fail(std::string("cannot fill field ") + tag);
    }

    const DDFFieldDefn* defn(const char* tag) const { return module_.FindFieldDefn(tag); }

    // The data set identification (DSID); expp 1 new data set, 2 update.
    bool setIdentification(DDFRecord& record, int expp, const std::string& dsnm) {
        add(record, "DSID");
        return record.SetIntSubfield("DSID", 0, "RCNM", 0, rcnm::DS) &&
               record.SetIntSubfield("DSID", 0, "RCID", 0, 1) && record.SetIntSubfield("DSID", 0, "EXPP", 0, expp) &&
               record.SetIntSubfield("DSID", 0, "INTU", 0, header_.usageBand) &&
               record.SetStringSubfield("DSID", 0, "DSNM", 0, dsnm) &&
               record.SetStringSubfield("DSID", 0, "EDTN", 0, header_.edition) &&
               record.SetStringSubfield("DSID", 0, "UPDN", 0, header_.update) &&
               record.SetStringSubfield("DSID", 0, "UADT", 0, header_.issueDate) &&
               record.SetStringSubfield("DSID", 0, "ISDT", 0, header_.issueDate) &&
               record.SetFloatSubfield("DSID", 0, "STED", 0, 3.1) && record.SetIntSubfield("DSID", 0, "PRSP", 0, 1) &&
               record.SetStringSubfield("DSID", 0, "PSDN", 0, "") &&
               record.SetStringSubfield("DSID", 0, "PRED", 0, "2.0") &&
               record.SetIntSubfield("DSID", 0, "PROF", 0, header_.profile) &&
               record.SetIntSubfield("DSID", 0, "AGEN", 0, header_.agency) &&
               record.SetStringSubfield("DSID", 0, "COMT", 0, "Demonstration data, not for navigation");
    }

    // A feature's attributes (ATTF) and spatial pointers (FSPT); nothing when it has none.
    bool setAttributes(DDFRecord& record, const Feature& f) {
        if (f.attributes.empty()) return true;
        InstanceBytes attf(defn("ATTF"));
        for (const auto& [code, value] : f.attributes) attf.i(code).s(value);
        return setRaw(record, "ATTF", attf);
    }
    bool setSpatial(DDFRecord& record, const Feature& f) {
        if (f.spatial.empty()) return true;
        InstanceBytes fspt(defn("FSPT"));
        for (const auto& ref : f.spatial)
            fspt.s(recordName(ref.rcnm, ref.rcid))
                .i(static_cast<int>(ref.orient))
                .i(static_cast<int>(ref.usage))
                .i(255);
        return setRaw(record, "FSPT", fspt);
    }

    bool write(DDFRecord& record) { return record.Write() || fail(module_.GetLastError()); }
    bool close() { return module_.Close() || fail(module_.GetLastError()); }
    bool fail(const std::string& why) {
        if (error_ && error_->empty()) *error_ = header_.cellName + ": " + why;
        return false;
    }

    int32_t coordinate(double degrees) const { return static_cast<int32_t>(std::lround(degrees * header_.comf)); }

private:
    const CellHeader& header_;
    std::string* error_;
    DDFModule module_;
    int sequence_ = 1;
};

}  // namespace

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

uint32_t S57Cell::addIsolatedNode(const LatLon& at) {
    const auto rcid = static_cast<uint32_t>(isolated_.size() + 1);
    isolated_.push_back({rcnm::VI, rcid, at, {}});
    return rcid;
}

uint32_t S57Cell::addSoundingNode(const std::vector<Sounding>& soundings) {
    const auto rcid = static_cast<uint32_t>(isolated_.size() + 1);
    isolated_.push_back({rcnm::VI, rcid, soundings.empty() ? LatLon{} : soundings.front().position, soundings});
    return rcid;
}

uint32_t S57Cell::addConnectedNode(const LatLon& at) {
    const auto rcid = static_cast<uint32_t>(connected_.size() + 1);
    connected_.push_back({rcnm::VC, rcid, at, {}});
    return rcid;
}

uint32_t S57Cell::addEdge(uint32_t beginNode, uint32_t endNode, const std::vector<LatLon>& inner) {
    const auto rcid = static_cast<uint32_t>(edges_.size() + 1);
    edges_.push_back({rcid, beginNode, endNode, inner});
    return rcid;
}

int S57Cell::addFeature(Feature feature) {
    feature.fidn = static_cast<uint32_t>(header_.usageBand) * 100000u + static_cast<uint32_t>(features_.size() + 1);
    features_.push_back(std::move(feature));
    return static_cast<int>(features_.size() - 1);
}

bool S57Cell::write(const std::string& path, std::string* error) const {
    CellFileWriter out(header_, error);
    if (!out.open(path)) return false;

    int metaCount = 0;
    for (const auto& f : features_) metaCount += f.objl >= 300 ? 1 : 0;

    // Data set identification and structure.
    {
        auto record = out.newRecord();
        bool ok = out.setIdentification(*record, 1, header_.cellName + ".000");
        out.add(*record, "DSSI");
        const std::pair<const char*, int64_t> structure[] = {
            {"DSTR", 2},  // chain-node topology
            {"AALL", 1},
            {"NALL", 1},
            {"NOMR", metaCount},
            {"NOCR", 0},
            {"NOGR", static_cast<int64_t>(features_.size()) - metaCount},
            {"NOLR", 0},
            {"NOIN", static_cast<int64_t>(isolated_.size())},
            {"NOCN", static_cast<int64_t>(connected_.size())},
            {"NOED", static_cast<int64_t>(edges_.size())},
            {"NOFA", 0},
        };
        for (const auto& [name, value] : structure) ok = ok && record->SetIntSubfield("DSSI", 0, name, 0, value);
        if (!ok) return out.fail("data set identification does not fit its fields");
        if (!out.write(*record)) return false;
    }
    // Data set parameters: WGS 84, mean sea level for heights, lowest
    // astronomical tide for soundings, metres, positions in lat/lon.
    {
        auto record = out.newRecord();
        out.add(*record, "DSPM");
        const std::pair<const char*, int64_t> parameters[] = {
            {"RCNM", rcnm::DP},
            {"RCID", 1},
            {"HDAT", 2},
            {"VDAT", 3},
            {"SDAT", 23},
            {"CSCL", header_.compilationScale},
            {"DUNI", 1},
            {"HUNI", 1},
            {"PUNI", 1},
            {"COUN", header_.coordinateUnit},
            {"COMF", header_.comf},
            {"SOMF", header_.somf},
        };
        bool ok = true;
        for (const auto& [name, value] : parameters) ok = ok && record->SetIntSubfield("DSPM", 0, name, 0, value);
        if (!ok) return out.fail("data set parameters do not fit their fields");
        if (!out.write(*record)) return false;
    }

    auto vectorRecord = [&](uint8_t rcnm, uint32_t rcid) {
        auto record = out.newRecord();
        InstanceBytes vrid(out.defn("VRID"));
        vrid.i(rcnm).i(rcid).i(1).i(1);
        out.setRaw(*record, "VRID", vrid);
        return record;
    };
    auto nodes = [&](const std::vector<Node>& list) {
        for (const auto& node : list) {
            auto record = vectorRecord(node.rcnm, node.rcid);
            if (node.soundings.empty()) {
                InstanceBytes sg2d(out.defn("SG2D"));
                sg2d.i(out.coordinate(node.at.lat)).i(out.coordinate(node.at.lon));
                if (!out.setRaw(*record, "SG2D", sg2d)) return false;
            } else {
                InstanceBytes sg3d(out.defn("SG3D"));
                for (const auto& s : node.soundings)
                    sg3d.i(out.coordinate(s.position.lat))
                        .i(out.coordinate(s.position.lon))
                        .i(std::lround(s.depth * header_.somf));
                if (!out.setRaw(*record, "SG3D", sg3d)) return false;
            }
            if (!out.write(*record)) return false;
        }
        return true;
    };
    if (!nodes(isolated_) || !nodes(connected_)) return false;

    for (const auto& edge : edges_) {
        auto record = vectorRecord(rcnm::VE, edge.rcid);
        InstanceBytes vrpt(out.defn("VRPT"));
        vrpt.s(recordName(rcnm::VC, edge.begin)).i(255).i(255).i(1).i(255);
        vrpt.s(recordName(rcnm::VC, edge.end)).i(255).i(255).i(2).i(255);
        if (!out.setRaw(*record, "VRPT", vrpt)) return false;
        if (!edge.inner.empty()) {
            InstanceBytes sg2d(out.defn("SG2D"));
            for (const auto& p : edge.inner) sg2d.i(out.coordinate(p.lat)).i(out.coordinate(p.lon));
            if (!out.setRaw(*record, "SG2D", sg2d)) return false;
        }
        if (!out.write(*record)) return false;
    }

    // Meta features first, then the others, as the record order asks.
    std::vector<size_t> order;
    for (size_t i = 0; i < features_.size(); ++i)
        if (features_[i].objl >= 300) order.push_back(i);
    for (size_t i = 0; i < features_.size(); ++i)
        if (features_[i].objl < 300) order.push_back(i);

    uint32_t rcid = 0;
    for (const size_t index : order) {
        const Feature& f = features_[index];
        auto record = out.newRecord();
        InstanceBytes frid(out.defn("FRID"));
        frid.i(rcnm::FE).i(++rcid).i(static_cast<int>(f.prim)).i(f.group).i(f.objl).i(1).i(1);
        InstanceBytes foid(out.defn("FOID"));
        foid.i(header_.agency).i(f.fidn).i(1);
        if (!out.setRaw(*record, "FRID", frid) || !out.setRaw(*record, "FOID", foid)) return false;
        if (!out.setAttributes(*record, f)) return false;
        if (!f.slaves.empty()) {
            InstanceBytes ffpt(out.defn("FFPT"));
            for (const int slave : f.slaves) {
                if (slave < 0 || slave >= static_cast<int>(features_.size()))
                    return out.fail("feature relation to a missing feature");
                ffpt.s(longName(static_cast<uint16_t>(header_.agency), features_[static_cast<size_t>(slave)].fidn, 1))
                    .i(2)  // slave
                    .s("");
            }
            if (!out.setRaw(*record, "FFPT", ffpt)) return false;
        }
        if (!out.setSpatial(*record, f) || !out.write(*record)) return false;
    }
    return out.close();
}

uint32_t S57Cell::featureRecordId(int index) const {
    if (index < 0 || index >= featureCount()) return 0;
    const bool meta = features_[static_cast<size_t>(index)].objl >= 300;
    uint32_t rcid = 0;
    for (size_t i = 0; i < features_.size(); ++i) {
        if ((features_[i].objl >= 300) == meta && i <= static_cast<size_t>(index))
            ++rcid;
        else if (!meta && features_[i].objl >= 300)
            ++rcid;
    }
    return rcid;
}

void S57Update::changeAttributes(uint32_t featureRcid, const Feature& base,
                                 std::vector<std::pair<uint16_t, std::string>> values) {
    Feature f = base;
    f.attributes = std::move(values);
    features_.push_back({FeatureChange::Kind::Modify, featureRcid, std::move(f)});
}

void S57Update::deleteFeature(uint32_t featureRcid, const Feature& base) {
    features_.push_back({FeatureChange::Kind::Delete, featureRcid, base});
}

void S57Update::insertFeature(uint32_t featureRcid, const Feature& feature) {
    features_.push_back({FeatureChange::Kind::Insert, featureRcid, feature});
}

bool S57Update::write(const std::string& path, std::string* error) const {
    CellFileWriter out(header_, error);
    if (!out.open(path, true)) return false;
    const std::string extension = std::string(3 - std::min<size_t>(3, header_.update.size()), '0') + header_.update;
    {
        auto record = out.newRecord();
        bool ok = out.setIdentification(*record, 2, header_.cellName + "." + extension);  // 2: update
        out.add(*record, "DSSI");
        int geo = 0;
        for (const auto& f : features_) geo += f.feature.objl < 300 ? 1 : 0;
        const std::pair<const char*, int64_t> structure[] = {
            {"DSTR", 2}, {"AALL", 1},   {"NALL", 1}, {"NOMR", 0},
            {"NOCR", 0}, {"NOGR", geo}, {"NOLR", 0}, {"NOIN", static_cast<int64_t>(moves_.size() + newNodes_.size())},
            {"NOCN", 0}, {"NOED", 0},   {"NOFA", 0},
        };
        for (const auto& [name, value] : structure) ok = ok && record->SetIntSubfield("DSSI", 0, name, 0, value);
        if (!ok) return out.fail("update identification does not fit its fields");
        if (!out.write(*record)) return false;
    }

    // Vector records first: new nodes, then moved ones.
    for (const auto& node : newNodes_) {
        auto record = out.newRecord();
        InstanceBytes vrid(out.defn("VRID"));
        vrid.i(rcnm::VI).i(node.rcid).i(1).i(1);  // insert
        InstanceBytes sg2d(out.defn("SG2D"));
        sg2d.i(out.coordinate(node.at.lat)).i(out.coordinate(node.at.lon));
        if (!out.setRaw(*record, "VRID", vrid) || !out.setRaw(*record, "SG2D", sg2d) || !out.write(*record))
            return false;
    }
    for (const auto& move : moves_) {
        auto record = out.newRecord();
        InstanceBytes vrid(out.defn("VRID"));
        vrid.i(rcnm::VI).i(move.rcid).i(2).i(3);  // modify
        InstanceBytes sgcc(out.defn("SGCC"));
        sgcc.i(3).i(1).i(1);  // modify the first coordinate
        InstanceBytes sg2d(out.defn("SG2D"));
        sg2d.i(out.coordinate(move.at.lat)).i(out.coordinate(move.at.lon));
        if (!out.setRaw(*record, "VRID", vrid) || !out.setRaw(*record, "SGCC", sgcc) ||
            !out.setRaw(*record, "SG2D", sg2d) || !out.write(*record))
            return false;
    }

    for (const auto& change : features_) {
        const Feature& f = change.feature;
        auto record = out.newRecord();
        const int version = change.kind == FeatureChange::Kind::Insert ? 1 : 2;
        const int instruction = change.kind == FeatureChange::Kind::Insert   ? 1
                                : change.kind == FeatureChange::Kind::Delete ? 2
                                                                             : 3;
        InstanceBytes frid(out.defn("FRID"));
        frid.i(rcnm::FE).i(change.rcid).i(static_cast<int>(f.prim)).i(f.group).i(f.objl).i(version).i(instruction);
        InstanceBytes foid(out.defn("FOID"));
        foid.i(header_.agency).i(f.fidn).i(1);
        if (!out.setRaw(*record, "FRID", frid) || !out.setRaw(*record, "FOID", foid)) return false;
        if (change.kind != FeatureChange::Kind::Delete && !out.setAttributes(*record, f)) return false;
        if (change.kind == FeatureChange::Kind::Insert && !out.setSpatial(*record, f)) return false;
        if (!out.write(*record)) return false;
    }
    return out.close();
}

}  // namespace s57demo
