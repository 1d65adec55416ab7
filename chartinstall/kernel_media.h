#pragma once

// Kernel database media: a chart database folder (its catalogue and stored
// cells) carried with "MANIFEST.TXT", which names the database, its edition
// and the CRC-32 of every file. The CD-administration object examines such
// a medium, checks it against its manifest, installs it into the chart
// area, updates an installed database from it and removes databases.
//
// MANIFEST.TXT, lines ended by CR LF or LF:
//   KERNELDB 1
//   NAME <database name>
//   EDITION <number>
//   FILE <crc as 8 hex digits> <path relative to the folder, '/' separated>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/chartkernel/kernel_result.h"

namespace chartinstall {

using chartkernel::HRESULT;

inline constexpr const char* kManifestName = "MANIFEST.TXT";

// The kernel's own failure results of the CD-administration object.
inline constexpr HRESULT kCdBadCall = static_cast<HRESULT>(0xE0000001u);
inline constexpr HRESULT kCdRegistry = static_cast<HRESULT>(0xE0000002u);
inline constexpr HRESULT kCdMediumDamaged = static_cast<HRESULT>(0xE0000003u);
inline constexpr HRESULT kCdBadFolder = static_cast<HRESULT>(0xE0000005u);
inline constexpr HRESULT kCdFileSystem = static_cast<HRESULT>(0xE0000006u);
inline constexpr HRESULT kCdSystem = static_cast<HRESULT>(0xE0000008u);
inline constexpr HRESULT kCdDiskFull = static_cast<HRESULT>(0xE0000009u);

struct KernelManifest {
    std::string name;
    int32_t edition = 0;
    struct File {
        uint32_t crc = 0;
        std::string path;
    };
    std::vector<File> files;
};

// Reads a manifest: false for a missing file or one that does not have the
// form above (a path leaving the folder counts as malformed).
bool ReadKernelManifest(const std::string& folder, KernelManifest* manifest, std::string* why = nullptr);
// Writes the manifest of every file below `folder` (the manifest itself
// excepted).
bool WriteKernelManifest(const std::string& folder, const std::string& name, int32_t edition);

// The CD-administration object's operations, in the order of its interface.
class ICDAdmin {
public:
    virtual ~ICDAdmin() = default;
    virtual HRESULT GetCount(int32_t* count) = 0;
    virtual HRESULT GetName(int32_t index, std::string* name) = 0;
    virtual HRESULT GetEdition(int32_t index, int32_t* edition) = 0;
    virtual HRESULT GetCurrent(int32_t* index) = 0;
    virtual HRESULT SetCurrent(int32_t index) = 0;
    virtual HRESULT Examine(const std::string& folder, std::string* name, int32_t* edition, int32_t* other) = 0;
    virtual HRESULT Update(const std::string& copied, int32_t flags) = 0;
    virtual HRESULT Remove(int32_t index) = 0;
    virtual HRESULT Copy(const std::string& folder, int32_t flags, std::string* copied) = 0;
    virtual HRESULT GetFolder(int32_t index, std::string* folder) = 0;
    virtual HRESULT CheckSignature(const std::string& folder, int32_t* valid) = 0;
    // The progress event (percent), raised on the thread of the operation.
    std::function<void(int32_t)> onProgress;
};

// The object over the chart area of the kernel (chartkernel::ChartArea).
class KernelMediaAdmin : public ICDAdmin {
public:
    HRESULT GetCount(int32_t* count) override;
    HRESULT GetName(int32_t index, std::string* name) override;
    HRESULT GetEdition(int32_t index, int32_t* edition) override;
    HRESULT GetCurrent(int32_t* index) override;
    HRESULT SetCurrent(int32_t index) override;
    HRESULT Examine(const std::string& folder, std::string* name, int32_t* edition, int32_t* other) override;
    HRESULT Update(const std::string& copied, int32_t flags) override;
    HRESULT Remove(int32_t index) override;
    HRESULT Copy(const std::string& folder, int32_t flags, std::string* copied) override;
    HRESULT GetFolder(int32_t index, std::string* folder) override;
    HRESULT CheckSignature(const std::string& folder, int32_t* valid) override;

private:
    std::vector<std::string> Databases() const;
};

}  // namespace chartinstall
