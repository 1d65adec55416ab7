// Any bytes on a serial input, taken as the program takes them: framed and
// checked by the input's sentence dispatcher, routed by the target input,
// and the "$PODNS" / "$PODNP" object sentences stored by the object
// receiver into a fresh store, as the program binds them.
//
// Layout: byte 0 the input the bytes arrive on (of the serial inputs) and
// byte 1 the one the settings name for objects (or none); then the bytes,
// read 1 to 1024 at a time as byte 2 of each read says.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/files/scratch_file.h"
#include "fuzz/net/sensor_input_once.h"
#include "fuzz/userobjects/fresh_store.h"
#include "sensors/own_ship.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/system_clock.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/object_copy.h"
#include "userobjects/object_store.h"

namespace uo = userobjects;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 65536) return 0;
    fuzznet::InstallSensorInputOnce();
    const int slot = data[0] % sensors::kFirstTcpSlot;
    const int objects = data[1] % (sensors::kFirstTcpSlot + 1);
    settingsfile::settingsFileValues.sensors.serialPodnPort = objects == sensors::kFirstTcpSlot ? -1 : objects;

    const std::unique_ptr<uo::TDbObj> fresh = fuzzuserobjects::FreshStore();
    uo::TDbObj& store = *fresh;
    uo::SerialObjectReceiver receiver(store);
    targets::TargetSentenceRouter& router = targets::ProgramTargetRouter();
    router.hooks.objectTransfer = [&receiver](std::string_view sentence, bool fromObjectInput) {
        receiver.ParseReceivedObjectSentence(std::string(sentence), fromObjectInput);
    };

    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    while (!rest.empty()) {
        const size_t n = std::min<size_t>(rest.size(), 1 + static_cast<uint8_t>(rest[0]) * 4u);
        sensors::ParseInputBytes(slot, -1, rest.data(), static_cast<int>(std::min<size_t>(n, sensors::kMaxReadBytes)));
        rest.remove_prefix(std::min<size_t>(n, sensors::kMaxReadBytes));
    }
    router.hooks.objectTransfer = nullptr;
    return 0;
}
