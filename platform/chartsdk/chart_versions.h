#pragma once
// Which chart SDK and which chart kernel are installed, found once at
// start-up by DetectKernelVersions and read-only afterwards. The detection
// runs whether or not the splash is shown: the callers that used to skip it
// with the splash left the kernel generation at its "not found" value.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/win/registry.h"

// 0 no SDK-based features; 150..154 SDK 1.5.x; 199 any other SDK version.
extern int32_t ChartSdkLevel;
extern std::string ChartSdkVersionText;
// Major * 100 + minor of the installed kernel; 402 when none was found.
extern int32_t ChartKernelVersion;
extern std::string ChartKernelVersionText;  // "Not yet retrieved" until found
// Section of the language file for chart-manager messages and their caption.
extern const char* const ChartErrorSection;
// Taken by the chart view's danger-object code.
extern std::recursive_mutex ChartSupportLock;
// Platform identifier the off-screen scenes read (2: the NT family).
extern const int32_t OsPlatformId;

namespace chartsdk {

constexpr int32_t kNoKernelVersion = 402;
constexpr const char* kKernelVersionUnknown = "Not yet retrieved";
// Upgrade code of the chart kernel product.
constexpr const char* kKernelUpgradeCode = "{2B57EC44-E524-4292-AC5B-437C3F7EFAAF}";

// The installer's product database as the detection asks it, with the
// installer's answers: 0 success, 234 more data (the length is delivered),
// anything else failure.
class KernelProductSource {
public:
    virtual ~KernelProductSource() = default;
    // Product code (at most 38 characters and a NUL) of the related product
    // at the index.
    virtual uint32_t EnumRelatedProducts(const char* upgradeCode, uint32_t index, char productCode[39]) = 0;
    // With *length 0: 234 and the length of the value (without its NUL).
    // Otherwise copies at most *length - 1 characters and a NUL.
    virtual uint32_t GetProductInfo(const char* productCode, const char* property, char* buffer, uint32_t* length) = 0;
};

constexpr uint32_t kInstallerSuccess = 0;
constexpr uint32_t kInstallerMoreData = 234;
constexpr uint32_t kInstallerNoMoreItems = 259;
constexpr uint32_t kInstallerUnknownProduct = 1605;
constexpr uint32_t kInstallerUnknownProperty = 1608;

// The installer's records in the registry store: HKEY_LOCAL_MACHINE
// "SOFTWARE\Installer\UpgradeCodes\<upgrade code>" names the product codes
// as values; "SOFTWARE\Installer\Products\<product code>" holds the
// product's properties ("VersionMajor", "VersionMinor", "VersionString").
class RegistryProductSource final : public KernelProductSource {
public:
    explicit RegistryProductSource(std::filesystem::path registryFile);
    uint32_t EnumRelatedProducts(const char* upgradeCode, uint32_t index, char productCode[39]) override;
    uint32_t GetProductInfo(const char* productCode, const char* property, char* buffer, uint32_t* length) override;

private:
    win::Registry registry_;
};

struct DetectEnvironment {
    // Folder of the program file (for the SDK's error log).
    std::filesystem::path programFileFolder;
    // Null: the installer is not available.
    KernelProductSource* products = nullptr;
};

// The SDK level a version text gives (see ChartSdkLevel); 0 for empty text.
int32_t SdkLevelFromVersionText(const std::string& text);
// Major and minor property texts to the kernel version; an empty or
// non-numeric major counts as 4, minor as 2.
int32_t KernelVersionFromParts(const std::string& major, const std::string& minor);

// The SDK configuration file of the program folder, read at start-up before
// the detection.
constexpr const char* kSdkConfigFile = "ChartSDK.ini";
// Loads it into the SDK configuration; a tool path in it that is not
// absolute is taken from toolFolder (the program file's folder). False when
// the file cannot be read.
bool LoadSdkConfiguration(const std::filesystem::path& programFolder, const std::filesystem::path& toolFolder);

// Resets the four values to their start values (tests).
void ResetKernelVersions();
// Never fails and never reports; whatever cannot be found keeps its default.
void DetectKernelVersions(const DetectEnvironment& environment);

}  // namespace chartsdk

// At start-up: the folder of the executable and the registry store of the
// program folder.
void DetectKernelVersions();
