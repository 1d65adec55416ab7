#pragma once
// The chart SDK's base calls: its text record, its variant record, the
// component root every SDK interface starts with, the configuration tree
// and the entry points that create, convert and free them. Results are
// signed 32-bit codes: 0 success, bit 31 set failure.
#include <cstdint>
#include <string>

using SDKResult = int32_t;

constexpr SDKResult SDK_OK = 0;
constexpr SDKResult SDK_E_FAIL = static_cast<SDKResult>(0x80000000u);
constexpr SDKResult SDK_E_NOT_CONVERTIBLE = static_cast<SDKResult>(0x80000001u);
constexpr SDKResult SDK_E_NOT_FOUND = static_cast<SDKResult>(0x80000002u);
constexpr SDKResult SDK_E_NO_INTERFACE = static_cast<SDKResult>(0x80000003u);
constexpr SDKResult SDK_E_MISSING_ARGUMENT = static_cast<SDKResult>(0x80000004u);
constexpr SDKResult SDK_E_TYPE = static_cast<SDKResult>(0x80000005u);

constexpr bool SDKFailed(SDKResult r) { return r < 0; }

// Text record: length in UTF-16 units, then the text. Allocated and freed
// only by the SDKString* calls.
struct SDKString {
    int32_t length = 0;
    char16_t* text = nullptr;
};

// Variant record: a 16-bit tag, then an 8-byte value from the third byte on.
#pragma pack(push, 2)
struct SDKAny {
    uint16_t tag = 0;
    uint8_t value[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
#pragma pack(pop)
static_assert(sizeof(SDKAny) == 10);

namespace sdk {

// Variant tags.
namespace anytag {
constexpr uint16_t kEmpty = 0;
constexpr uint16_t kNull = 1;
constexpr uint16_t kUInt8 = 2;
constexpr uint16_t kUInt16 = 3;
constexpr uint16_t kInt32 = 4;
constexpr uint16_t kUInt32 = 5;
constexpr uint16_t kInt8 = 6;
constexpr uint16_t kInt16 = 7;
constexpr uint16_t kInt32b = 8;
constexpr uint16_t kUInt32b = 9;
constexpr uint16_t kReal32 = 10;
constexpr uint16_t kReal64 = 11;
constexpr uint16_t kInt8b = 12;
constexpr uint16_t kInt32c = 13;
constexpr uint16_t kString = 14;
constexpr uint16_t kInt32d = 19;
}  // namespace anytag

// Root of every SDK interface: add, release, and query another interface of
// the same component by its ASCII name (the out pointer carries a reference).
class ISDKComponent {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual SDKResult QueryInterface(const char* interfaceName, void** out) = 0;

protected:
    ~ISDKComponent() = default;
};

namespace base {
// The configuration tree. Only the eighth operation is called by the
// program; the four before it belong to the SDK.
class ISDKConfiguration : public ISDKComponent {
public:
    virtual SDKResult GetChildCount(int32_t* count) = 0;
    virtual SDKResult GetChildName(int32_t index, SDKString* name) = 0;
    virtual SDKResult SetValue(const SDKString* key, const SDKAny* value) = 0;
    virtual SDKResult RemoveValue(const SDKString* key) = 0;
    // Reads the value of a key (relative to this node) into an initialised SDKAny.
    virtual SDKResult GetValue(const SDKString* key, SDKAny* value) = 0;

protected:
    ~ISDKConfiguration() = default;
};
}  // namespace base

// A component class: the factory answers a new object with one reference.
using SDKComponentFactory = SDKResult (*)(ISDKComponent** out);
void RegisterSDKComponent(const std::string& classId, SDKComponentFactory factory);

// Configuration values as the SDK keeps them (full key paths such as
// "global/version/sdk_version"). Setting a text or integer replaces the key.
void SetSDKConfigText(const std::string& key, const std::string& value);
void SetSDKConfigInteger(const std::string& key, int32_t value);
void SetSDKConfigNull(const std::string& key);
void RemoveSDKConfigValue(const std::string& key);
void ClearSDKConfig();
// Reads "key=value" lines of an INI file: each section is a configuration
// path ("[global/version]"), "[/]" the root; values are taken as text.
// False when the file cannot be read.
bool LoadSDKConfigFile(const std::string& file);

}  // namespace sdk

// Entry points.
SDKResult SDKStringInit(SDKString* s);
SDKResult SDKStringCreateA(SDKString* s, const char* text, int32_t count);
SDKResult SDKStringCreateW(SDKString* s, const char16_t* text, int32_t count);
SDKResult SDKStringDelete(SDKString* s);
SDKResult SDKAnyInit(SDKAny* a);
SDKResult SDKAnyInitString(SDKAny* a);
SDKResult SDKAnyClear(SDKAny* a);
SDKResult SDKAnyChangeType(SDKAny* a, uint16_t tag);
SDKResult SDKAnyDuplicate(const SDKAny* source, SDKAny* target);
SDKResult SDKGetConfig(int32_t reserved, const SDKString* path, int32_t reserved2, int32_t reserved3,
                       sdk::base::ISDKConfiguration** out);
SDKResult SDKCreateComponentInstance(int32_t reserved, const char* classId, sdk::ISDKComponent** out);

// Reading and writing the value bytes of an SDKAny.
namespace sdk {
SDKString* AnyStringPointer(const SDKAny& a);
void SetAnyInt32(SDKAny* a, uint16_t tag, int32_t value);
void SetAnyReal64(SDKAny* a, double value);
}  // namespace sdk
