#include "platform/chartsdk/sdk_handlers.h"

#include <cstring>

namespace sdk {

std::string SDKStringToText(const SDKString* s) {
    std::string out;
    if (!s || s->length <= 0 || !s->text) return out;
    out.resize(static_cast<size_t>(s->length));
    for (int32_t i = 0; i < s->length; ++i) out[static_cast<size_t>(i)] = static_cast<char>(s->text[i] & 0xFF);
    return out;
}

template <>
std::string GetAnyValue<std::string>(const SDKAny& a) {
    if (a.tag == anytag::kEmpty || a.tag == anytag::kNull) return {};
    if (a.tag == anytag::kString) return SDKStringToText(AnyStringPointer(a));
    throw std::runtime_error("Unsupported any type in GetAnyValue<std::string>()");
}

bool AnyToInteger(const SDKAny& a, int64_t* out) {
    int32_t i32 = 0;
    std::memcpy(&i32, a.value, sizeof(i32));
    switch (a.tag) {
        case anytag::kNull: *out = 0; return true;
        case anytag::kUInt8: *out = a.value[0]; return true;
        case anytag::kUInt16: {
            uint16_t v;
            std::memcpy(&v, a.value, 2);
            *out = v;
            return true;
        }
        case anytag::kInt32:
        case anytag::kUInt32:
        case anytag::kInt32b:
        case anytag::kUInt32b:
        case anytag::kInt32c:
        case anytag::kInt32d: *out = i32; return true;
        case anytag::kInt8:
        case anytag::kInt8b: *out = static_cast<int8_t>(a.value[0]); return true;
        case anytag::kInt16: {
            int16_t v;
            std::memcpy(&v, a.value, 2);
            *out = v;
            return true;
        }
        case anytag::kReal32: {
            float f;
            std::memcpy(&f, a.value, 4);
            if (!(f > -9.2e18f && f < 9.2e18f)) return false;
            *out = static_cast<int64_t>(f);
            return true;
        }
        case anytag::kReal64: {
            double d;
            std::memcpy(&d, a.value, 8);
            if (!(d > -9.2e18 && d < 9.2e18)) return false;
            *out = static_cast<int64_t>(d);
            return true;
        }
        default: return false;
    }
}

SDKAnyHandler::SDKAnyHandler(const char16_t* text) {
    SDKAnyInit(&a_);
    SDKAnyInitString(&a_);
    if (text) {
        int32_t n = 0;
        while (text[n] != 0) ++n;
        SDKStringCreateW(AnyStringPointer(a_), text, n);
    }
}

bool SDKAnyHandler::GetString(std::string* out) const {
    if (!out || a_.tag == anytag::kEmpty) return false;
    try {
        *out = GetAnyValue<std::string>(a_);
        return true;
    } catch (const std::exception&) { return false; }
}

bool SDKAnyHandler::GetInteger(int64_t* out) const {
    if (!out || a_.tag == anytag::kEmpty) return false;
    return AnyToInteger(a_, out);
}

SDKResult CreateComponent(const char* classId, const char* interfaceName, void** out) {
    if (!out) return SDK_E_MISSING_ARGUMENT;
    SDKRefPtr<ISDKComponent> component;
    SDKResult r = SDKCreateComponentInstance(0, classId, component.GetAddressOf());
    if (SDKFailed(r)) return r;
    if (component.IsNull()) return SDK_E_FAIL;
    return component->QueryInterface(interfaceName, out);
}

}  // namespace sdk

SDKResult SDKConfigGetAny(const sdk::ConfigRef& config, const char* key, SDKAny* value) {
    if (config.IsNull() || !key) return SDK_E_MISSING_ARGUMENT;
    sdk::SDKStringHandler name(key, 0);
    return config->GetValue(name, value);
}

SDKResult SDKGetConfigAny(const char* path, const char* key, SDKAny* value) {
    if (!path || !key) return SDK_E_MISSING_ARGUMENT;
    sdk::ConfigRef config;
    sdk::SDKStringHandler configPath(path, 0);
    SDKResult r = SDKGetConfig(0, configPath, 0, 0, config.GetAddressOf());
    if (SDKFailed(r)) return r;
    return SDKConfigGetAny(config, key, value);
}

SDKResult SDKConfigGetString(const sdk::ConfigRef& config, const char* key, std::string* text) {
    if (config.IsNull()) return SDK_E_MISSING_ARGUMENT;
    sdk::SDKAnyHandler value;
    SDKResult r = SDKConfigGetAny(config, key, value);
    if (SDKFailed(r)) return r;
    try {
        std::string converted = sdk::GetAnyValue<std::string>(*value.GetAny());
        if (text) *text = std::move(converted);
        return SDK_OK;
    } catch (const std::exception&) { return SDK_E_NOT_CONVERTIBLE; }
}

std::string GetSDKConfigString(const char* path, const char* key, const std::string& def) {
    sdk::ConfigRef config;
    SDKResult r;
    if (path) {
        sdk::SDKStringHandler configPath(path, 0);
        r = SDKGetConfig(0, configPath, 0, 0, config.GetAddressOf());
    } else {
        r = SDKGetConfig(0, nullptr, 0, 0, config.GetAddressOf());
    }
    if (r != SDK_OK || config.IsNull()) return def;
    std::string text;
    if (SDKConfigGetString(config, key, &text) != SDK_OK) return def;
    return text;
}
