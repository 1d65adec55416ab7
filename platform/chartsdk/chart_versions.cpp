#include "platform/chartsdk/chart_versions.h"

#include <exception>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/chartsdk/sdk_handlers.h"
#include "platform/win/program_folder.h"
#include "platform/win/registry.h"

int32_t ChartSdkLevel = 0;
std::string ChartSdkVersionText;
int32_t ChartKernelVersion = chartsdk::kNoKernelVersion;
std::string ChartKernelVersionText = chartsdk::kKernelVersionUnknown;
const char* const ChartErrorSection = "Z-Ivi";
std::recursive_mutex ChartSupportLock;
const int32_t OsPlatformId = 2;

namespace chartsdk {

namespace {

constexpr const char* kUpgradeCodesKey = "SOFTWARE\\Installer\\UpgradeCodes\\";
constexpr const char* kProductsKey = "SOFTWARE\\Installer\\Products\\";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Decimal integer of the whole text; def when empty or not a number.
int32_t DecimalOr(const std::string& text, int32_t def) {
    if (text.empty()) return def;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return def;
    return v;
}

// One property in the installer's two calls; empty when the size query does
// not answer "more data".
std::string ReadProperty(KernelProductSource& source, const char* product, const char* property) {
    uint32_t length = 0;
    if (source.GetProductInfo(product, property, nullptr, &length) != kInstallerMoreData) return {};
    if (length > 65536) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    uint32_t size = length + 1;
    if (source.GetProductInfo(product, property, buffer.data(), &size) != kInstallerSuccess) return {};
    return std::string(buffer.data());
}

}  // namespace

RegistryProductSource::RegistryProductSource(std::filesystem::path registryFile) : registry_(std::move(registryFile)) {}

uint32_t RegistryProductSource::EnumRelatedProducts(const char* upgradeCode, uint32_t index, char productCode[39]) {
    if (!upgradeCode || !productCode) return 87;  // invalid parameter
    std::vector<std::string> products =
        registry_.ValueNames(win::Registry::Root::LocalMachine, std::string(kUpgradeCodesKey) + upgradeCode);
    if (index >= products.size()) return kInstallerNoMoreItems;
    const std::string& code = products[index];
    if (code.size() > 38) return kInstallerNoMoreItems;
    std::memcpy(productCode, code.c_str(), code.size() + 1);
    return kInstallerSuccess;
}

uint32_t RegistryProductSource::GetProductInfo(const char* productCode, const char* property, char* buffer,
                                               uint32_t* length) {
    if (!productCode || !property || !length) return 87;
    std::string key = std::string(kProductsKey) + productCode;
    if (!registry_.KeyExists(win::Registry::Root::LocalMachine, key)) return kInstallerUnknownProduct;
    if (!registry_.ValueExists(win::Registry::Root::LocalMachine, key, property)) return kInstallerUnknownProperty;
    std::string value = registry_.ReadString(win::Registry::Root::LocalMachine, key, property);
    if (!buffer || *length <= value.size()) {
        *length = static_cast<uint32_t>(value.size());
        return kInstallerMoreData;
    }
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    *length = static_cast<uint32_t>(value.size());
    return kInstallerSuccess;
}

int32_t SdkLevelFromVersionText(const std::string& text) {
    if (text.empty()) return 0;
    std::string lower = Lower(text);
    if (lower.find("1.5.") == std::string::npos) return 199;
    static constexpr struct {
        const char* version;
        int32_t level;
    } kRefinements[] = {{"1.5.4", 154}, {"1.5.3", 153}, {"1.5.2", 152}, {"1.5.1", 151}};
    for (const auto& r : kRefinements)
        if (lower.find(r.version) != std::string::npos) return r.level;
    return 150;
}

int32_t KernelVersionFromParts(const std::string& major, const std::string& minor) {
    return DecimalOr(major, 4) * 100 + DecimalOr(minor, 2);
}

bool LoadSdkConfiguration(const std::filesystem::path& programFolder, const std::filesystem::path& toolFolder) {
    if (!sdk::LoadSDKConfigFile((programFolder / kSdkConfigFile).string())) return false;
    constexpr const char* kConverter = "tools/s57_senc_converter";
    const std::string converter = GetSDKConfigString(nullptr, kConverter, {});
    if (!converter.empty() && std::filesystem::path(converter).is_relative())
        sdk::SetSDKConfigText(kConverter, (toolFolder / converter).string());
    return true;
}

void ResetKernelVersions() {
    ChartSdkLevel = 0;
    ChartSdkVersionText.clear();
    ChartKernelVersion = kNoKernelVersion;
    ChartKernelVersionText = kKernelVersionUnknown;
}

void DetectKernelVersions(const DetectEnvironment& environment) {
    ChartSdkLevel = 0;
    try {
        if (!environment.programFileFolder.empty()) {
            std::error_code ec;
            std::filesystem::remove(environment.programFileFolder / "base_library_error.log", ec);
        }
        std::string converter = GetSDKConfigString(nullptr, "tools/s57_senc_converter", {});
        std::error_code ec;
        if (!converter.empty() && std::filesystem::is_regular_file(converter, ec)) {
            ChartSdkVersionText = GetSDKConfigString(nullptr, "global/version/sdk_version", {});
            if (!ChartSdkVersionText.empty()) ChartSdkLevel = SdkLevelFromVersionText(ChartSdkVersionText);
        }
    } catch (const std::exception&) {
        // The values stay as far as they got.
    }

    ChartKernelVersion = kNoKernelVersion;
    try {
        KernelProductSource* source = environment.products;
        if (!source) return;
        char product[39] = {0};
        if (source->EnumRelatedProducts(kKernelUpgradeCode, 0, product) != kInstallerSuccess) return;
        product[38] = 0;
        std::string major = ReadProperty(*source, product, "VersionMajor");
        std::string minor = ReadProperty(*source, product, "VersionMinor");
        ChartKernelVersion = KernelVersionFromParts(major, minor);
        std::string text = ReadProperty(*source, product, "VersionString");
        if (!text.empty()) ChartKernelVersionText = text;
    } catch (const std::exception&) {
        // The kernel version stays as far as it got.
    }
}

}  // namespace chartsdk

void DetectKernelVersions() {
    chartsdk::DetectEnvironment environment;
    std::filesystem::path exe = win::ExecutableFile();
    if (!exe.empty()) environment.programFileFolder = exe.parent_path();
    chartsdk::RegistryProductSource products(win::ProgramPath(win::Registry::kFileName));
    environment.products = &products;
    chartsdk::DetectKernelVersions(environment);
}
