// Any bytes as the skin pack "osv2.dat": each picture the conning display
// and the autopilot panel take is looked up and decoded as a bitmap. A
// damaged pack is a missing or invalid picture, never a crash, and never
// an allocation beyond what the file holds.

#include <QImage>

#include <cstdint>
#include <vector>

#include "bridge/skin_art.h"
#include "bridge/skin_pack.h"
#include "fuzz/files/scratch_file.h"

using fuzzfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto pack = fuzzfiles::WriteScratch(bridge::kSkinPackName, data, size);
    for (const char* name : {bridge::kConningMask, bridge::kConningDay, bridge::kConningNight, bridge::kPilotMask,
                             bridge::kPilotDay, bridge::kPilotNight}) {
        std::vector<uint8_t> bytes;
        if (bridge::ReadSkinPackEntry(pack, name, &bytes) == bridge::kSkinFound) Require(bytes.size() <= size);
        QImage image;
        const int code = bridge::LoadSkinImage(&image, pack, name);
        Require(code == bridge::kSkinFound || image.isNull());
    }
    return 0;
}
