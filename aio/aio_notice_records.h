#pragma once
// The records of the AIO notice inspector: a listed notice with its
// attributes and the attachment files read for the listed notices.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartsdk/geodatabase_read.h"

namespace razava::aio_info {

struct BaseItem {
    int32_t code = 0;
    std::u16string name;
};

// The raw value is owned: copies duplicate it, destruction clears it.
struct Attribute : BaseItem {
    Attribute() = default;
    Attribute(const Attribute& o);
    Attribute& operator=(const Attribute& o);
    ~Attribute();
    SDKAny value{};
    std::u16string valueText;
    std::vector<uint32_t> blobIndices;
};

struct Feature : BaseItem {
    sdk::gdb::ObjectID objectId = sdk::gdb::kNoObject;
    std::vector<Attribute> attributes;
    int32_t datasetIndex = -1;
    std::vector<uint32_t> pictureBlobs;
    std::vector<uint32_t> textBlobs;
    int32_t nameIndex = -1;
};

struct AttributeBlob {
    int32_t kind = 0;  // 1 picture, 2 text, 0 no content
    std::vector<uint8_t> data;
    std::u16string fileName;
};

// Orders the list: by name where both have one (UTF-16 units, no case
// folding), named before unnamed, unnamed by class code (unsigned).
bool FeatureLess(const Feature& a, const Feature& b);

}  // namespace razava::aio_info

namespace razava {
// "d.m.y; h:m:s" with "-" for every component the mask leaves out (0x01
// year .. 0x20 second); empty when the value cannot be split.
std::u16string FormatSDKTime(SDKAny value, uint64_t mask);
// The centre of an envelope in degrees (across 180 degrees too).
void EnvelopeCentre(double x1, double y1, double x2, double y2, double* lon, double* lat);
}  // namespace razava
