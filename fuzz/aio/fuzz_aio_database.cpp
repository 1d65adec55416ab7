// The AIO database as the overlay reads it, chosen by the first byte:
//   0: a stored geometry record, decoded, made into a geometry and encoded
//      again to the same record;
//   1: the bytes as a workspace's catalogue "root.cat", opened and walked:
//      every dataset with its properties, every feature with its geometry,
//      envelope and attributes, the class catalogue of each dataset.
// A damaged database fails its open or its feature, never the program.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "platform/chartsdk/geodatabase_read.h"
#include "platform/chartsdk/sdk_handlers.h"

using fuzzfiles::Require;
namespace gdb = sdk::gdb;
namespace geometry = sdk::geometry;

namespace {

void Geometry(const uint8_t* data, size_t size) {
    geometry::GeometryData decoded;
    if (!geometry::DecodeGeometry(data, size, &decoded)) return;
    const std::vector<uint8_t> again = geometry::EncodeGeometry(decoded);
    Require(again == std::vector<uint8_t>(data, data + size));
    auto shape = geometry::MakeGeometry(decoded);
    Require(!shape.IsNull());
}

void Walk(gdb::IWorkspace* workspace) {
    sdk::SDKRefPtr<gdb::IEnumDataset> datasets;
    if (workspace->GetDatasets(nullptr, nullptr, datasets.GetAddressOf()) != 0 || datasets.IsNull()) return;
    int budget = 5000;  // a damaged catalogue may list many
    for (;;) {
        sdk::SDKRefPtr<gdb::IDataset> dataset;
        if (datasets->Next(dataset.GetAddressOf()) != 0 || dataset.IsNull() || --budget < 0) break;
        for (int32_t id : {6, 7, 8, 9, 11}) {
            SDKAny value{};
            dataset->GetProperty(id, &value);
            SDKAnyClear(&value);
        }
        SDKAny catalogue{};
        if (dataset->GetProperty(gdb::kDatasetPropertyCatalogue, &catalogue) == 0) {
            sdk::SDKRefPtr<gdb::IClassCatalog> classes;
            workspace->GetClassCatalog(0, classes.GetAddressOf());
        }
        SDKAnyClear(&catalogue);
        auto features = sdk::QueryAs<gdb::IFeatureDataset>(dataset, gdb::IFeatureDataset::kName);
        if (features.IsNull()) continue;
        sdk::SDKRefPtr<gdb::IEnumFeature> each;
        if (features->GetFeatures(nullptr, 0, 0, each.GetAddressOf()) != 0 || each.IsNull()) continue;
        for (;;) {
            sdk::SDKRefPtr<gdb::IFeature> feature;
            if (each->Next(feature.GetAddressOf()) != 0 || feature.IsNull() || --budget < 0) break;
            sdk::SDKRefPtr<geometry::IGeometry> shape;
            feature->GetGeometry(shape.GetAddressOf());
            sdk::SDKRefPtr<geometry::IEnvelope> envelope;
            if (feature->GetEnvelope(envelope.GetAddressOf()) == 0 && !envelope.IsNull()) {
                int32_t w = 0, s = 0, e = 0, n = 0;
                envelope->GetBounds(8, &w, &s, &e, &n);
            }
            sdk::SDKRefPtr<gdb::IAttributeCollection> attributes;
            if (feature->GetAttributes(attributes.GetAddressOf()) != 0 || attributes.IsNull()) continue;
            uint32_t count = 0;
            attributes->GetCount(&count);
            for (uint32_t i = 0; i < count && i < 1000; ++i) {
                sdk::SDKRefPtr<gdb::IAttribute> attribute;
                if (attributes->GetAttribute(i, attribute.GetAddressOf()) != 0 || attribute.IsNull()) continue;
                SDKAny value{};
                attribute->GetValue(&value);
                SDKAnyClear(&value);
                uint64_t mask = 0;
                attribute->GetTimeMask(&mask);
            }
        }
    }
}

void Database(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = fuzzfiles::ScratchFolder() / "AIO";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    std::FILE* out = std::fopen((folder / "root.cat").c_str(), "wb");
    Require(out != nullptr);
    if (size > 0) Require(std::fwrite(data, 1, size, out) == size);
    std::fclose(out);

    static sdk::SDKRefPtr<gdb::IWorkspaceFactory> factory = [] {
        sdk::RegisterGeodatabaseReadComponents();
        sdk::SDKRefPtr<gdb::IWorkspaceFactory> f;
        Require(sdk::CreateComponent("SencGdbWorkspaceFactoryCID", gdb::IWorkspaceFactory::kName, &f) == 0);
        return f;
    }();
    sdk::SDKRefPtr<gdb::IWorkspaceConfiguration> config;
    Require(factory->CreateConfiguration(config.GetAddressOf()) == 0 && !config.IsNull());
    const std::string path = folder.string() + "/";
    const std::u16string wide(path.begin(), path.end());
    SDKAny value{};
    SDKAnyInitString(&value);
    SDKStringCreateW(sdk::AnyStringPointer(value), wide.c_str(), static_cast<int32_t>(wide.size()));
    config->SetValue(2, &value);
    SDKAnyClear(&value);
    sdk::SDKRefPtr<gdb::IWorkspace> workspace;
    if (factory->Open(config.Get(), workspace.GetAddressOf()) != 0 || workspace.IsNull()) {
        Require(!gdb::LastOpenError().empty());
        return;
    }
    Walk(workspace.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) Geometry(data + 1, size - 1);
    else Database(data + 1, size - 1);
    return 0;
}
