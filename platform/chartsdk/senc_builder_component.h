#pragma once
// The SENC builder as an SDK component (class "SENCBuilderCID", interface
// "ISENCBuilder"): what a folder holds and whose data server made it. The
// builds themselves are the calls of senc_builder.h.
// Installed SENC databases and their names and compile dates:
// senc_workspaces.h.
#include <cstdint>

#include "platform/chartsdk/geodatabase_read_base.h"

namespace sdk::gdb::senc {

class ISENCBuilder : public ISDKComponent {
public:
    static constexpr const char* kName = "ISENCBuilder";
    // path: a string variant. found: the folder (or its "ENC_ROOT") holds an
    // exchange set (a SERIAL.ENC or SERIAL.AIO file) or S-57 cells; flags
    // are cleared when found.
    virtual SDKResult FindSourceDatabase(const SDKAny* path, bool* found, uint64_t* flags) = 0;
    // The two-letter code of the source's data server: its serial file's
    // first two characters, else the producer code of its first cell's name;
    // code is left as it was when neither is there (the result says so).
    virtual SDKResult GetDataServerId(const SDKAny* path, char code[2]) = 0;
    // A NavStick medium: found when either is there; flag bit 0 an ENC
    // source under "ENC_ROOT", bit 2 a SENC database under "INFO/SENC".
    virtual SDKResult InspectNavStick(const SDKAny* path, bool* found, uint64_t* flags) = 0;

protected:
    ~ISENCBuilder() = default;
};

}  // namespace sdk::gdb::senc

namespace chartsdk {
// Registers "SENCBuilderCID" (idempotent).
void RegisterSencBuilderComponent();
}  // namespace chartsdk
