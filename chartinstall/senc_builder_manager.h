#pragma once

// The program's one gateway to the chart SDK's SENC builder: the five long
// jobs the SENC worker runs (build from sources, compile again, bring up to
// date from the ENC storage or a removable medium, install a ready SENC
// database, validate), and on the main thread what a folder or medium
// holds, the product a source yields, and the hand-back of a removed
// database's sources to the SDK's ENC storage. Made once by the Razava
// source manager and shared with the worker; it keeps no state besides the
// builder, so both threads may call it.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "chartinstall/senc_jobs.h"
#include "platform/chartsdk/sdk_handlers.h"
#include "platform/chartsdk/senc_builder_component.h"

namespace chartinstall {

// SDK results of the manager.
inline constexpr int32_t kSencNotInitialised = static_cast<int32_t>(0x80000007u);
inline constexpr int32_t kSencInternalError = static_cast<int32_t>(0x80000003u);

// The product a data server's source yields ("GB" on a NavStick:
// "NAVSTICK_AVCS", else "S63-AVCS"); `code` is two bytes, read up to a NUL.
std::string MakeProductName(const char code[2], bool navStick);

// A removable medium as the SENC builder sees it.
struct MountedMedium {
    std::string root;  // its mount folder, ending in '/'
    bool cdRom = false;
};

// The removable drives and CD-ROMs mounted now, in mount-folder order:
// the mounts table (/proc/self/mounts) read against the block devices'
// removable flags under `sysRoot` (/sys). A folder that is gone is left out.
std::vector<MountedMedium> ListRemovableDrives(const std::string& mountsFile = "/proc/self/mounts",
                                               const std::string& sysRoot = "/sys");

class SENCBuilderManager {
public:
    // One source found on a medium.
    struct FoundDBInfo {
        std::string path;
        std::string productName;
        bool identified = false;
        bool senc = false;
    };

    // `certificateFolder`: the S-63 certificate store (S63SYS/CERT).
    explicit SENCBuilderManager(std::string certificateFolder);

    bool IsAvailable() const { return !builder_.IsNull(); }

    // ---- the worker's jobs (1 to 5) ----------------------------------------
    // Builds the sources one after the other, each announced to the
    // listener. With no product name each source is named by the product it
    // yields (a source yielding none stops the job with 0x80000011). On 0
    // `target` is the last database's folder followed by '/'.
    int32_t BuildFromSources(bool fromNavStick, const std::vector<std::string>& sources, const std::string& product,
                             SENCBuilderEventsListener* listener, std::string* target) const;
    // Compiles installed database `product` again from the cells it keeps.
    int32_t RunJob2(const std::string& product, const std::string& parameter, SENCBuilderEventsListener* listener) const;
    // Brings installed database `product` up to date: from the first
    // removable medium that holds a source when the database is kept from a
    // medium, else from the SDK's ENC storage.
    int32_t RunJob3(const std::string& product, const std::string& parameter, SENCBuilderEventsListener* listener) const;
    // Installs the ready SENC database folder `source` as `product`.
    int32_t RunJob4(const std::string& source, const std::string& product, SENCBuilderEventsListener* listener) const;
    // Validates the database folder, or with `installed` the installed copy
    // of the database the folder delivers.
    int32_t Validate(const std::string& path, bool installed, SENCValidationEventsListener* listener) const;

    // ---- main thread -------------------------------------------------------
    // What the folder (ending in '/') holds: a NavStick's ENC product and
    // root, its SENC database's name and folder; 0 with all empty when the
    // builder does not recognise it, an SDK failure code otherwise.
    int32_t IdentifySource(const std::string& path, std::string* encProduct, std::string* encRoot,
                           std::string* sencName, std::string* sencFolder) const;
    // The product the source yields; 0 with an empty name when it is none.
    int32_t GetSourceProduct(const std::string& path, std::string* product) const;
    // After the mariner removed installed database `name`: the SDK lets go
    // of the ENC sources it kept for it. 0 on success.
    int32_t PassSourceToStorage(const std::string& name) const;

    // The sources on the removable media mounted now, one per medium that
    // the builder identifies (the media's own roots only); the mounts table
    // and block devices as for ListRemovableDrives.
    void FindRemovableSources(std::deque<FoundDBInfo>* found, const std::string& mountsFile = "/proc/self/mounts",
                              const std::string& sysRoot = "/sys") const;

    static std::string GetEncStorageRoot();
    static std::string GetGeodatabasePath(const std::string& name);

private:
    void FindSources(const std::string& root, std::deque<FoundDBInfo>* found) const;

    std::string certificateFolder_;
    sdk::SDKRefPtr<sdk::gdb::senc::ISENCBuilder> builder_;
};

}  // namespace chartinstall
