#include "platform/chartsdk/sdk_base.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "platform/win/ini_file.h"

namespace {

// Configuration store: full key path -> value.
struct ConfigValue {
    uint16_t tag = sdk::anytag::kEmpty;
    std::string text;
    int32_t integer = 0;
};

struct ConfigStore {
    std::mutex mutex;
    std::map<std::string, ConfigValue> values;
};

ConfigStore& Store() {
    static ConfigStore store;
    return store;
}

struct ComponentTable {
    std::mutex mutex;
    std::map<std::string, sdk::SDKComponentFactory> factories;
};

ComponentTable& Components() {
    static ComponentTable table;
    return table;
}

std::string Narrow(const SDKString* s) {
    std::string out;
    if (!s || s->length <= 0 || !s->text) return out;
    out.reserve(static_cast<size_t>(s->length));
    for (int32_t i = 0; i < s->length; ++i) out.push_back(static_cast<char>(s->text[i] & 0xFF));
    return out;
}

std::string JoinKey(const std::string& path, const std::string& key) {
    if (path.empty() || path == "/") return key;
    if (key.empty()) return path;
    return path + "/" + key;
}

class Configuration final : public sdk::base::ISDKConfiguration {
public:
    explicit Configuration(std::string path) : path_(std::move(path)) {}

    uint32_t AddRef() override { return refs_.fetch_add(1) + 1; }
    uint32_t Release() override {
        uint32_t left = refs_.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return left;
    }
    SDKResult QueryInterface(const char* name, void** out) override {
        if (!out) return SDK_E_MISSING_ARGUMENT;
        *out = nullptr;
        if (!name) return SDK_E_MISSING_ARGUMENT;
        if (std::strcmp(name, "ISDKComponent") == 0 || std::strcmp(name, "ISDKConfiguration") == 0) {
            AddRef();
            *out = static_cast<sdk::base::ISDKConfiguration*>(this);
            return SDK_OK;
        }
        return SDK_E_NO_INTERFACE;
    }
    SDKResult GetChildCount(int32_t* count) override {
        if (!count) return SDK_E_MISSING_ARGUMENT;
        *count = 0;
        return SDK_OK;
    }
    SDKResult GetChildName(int32_t, SDKString*) override { return SDK_E_NOT_FOUND; }
    SDKResult SetValue(const SDKString*, const SDKAny*) override { return SDK_E_FAIL; }
    SDKResult RemoveValue(const SDKString*) override { return SDK_E_FAIL; }
    SDKResult GetValue(const SDKString* key, SDKAny* value) override {
        if (!key || !value) return SDK_E_MISSING_ARGUMENT;
        ConfigValue found;
        {
            ConfigStore& store = Store();
            std::lock_guard lock(store.mutex);
            auto it = store.values.find(JoinKey(path_, Narrow(key)));
            if (it == store.values.end()) return SDK_E_NOT_FOUND;
            found = it->second;
        }
        SDKAnyClear(value);
        switch (found.tag) {
            case sdk::anytag::kString: {
                SDKAnyInitString(value);
                std::u16string wide(found.text.begin(), found.text.end());
                for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<unsigned char>(found.text[i]);
                SDKStringCreateW(sdk::AnyStringPointer(*value), wide.c_str(), static_cast<int32_t>(wide.size()));
                break;
            }
            case sdk::anytag::kNull: value->tag = sdk::anytag::kNull; break;
            default: sdk::SetAnyInt32(value, sdk::anytag::kInt32, found.integer); break;
        }
        return SDK_OK;
    }

private:
    ~Configuration() = default;
    std::string path_;
    std::atomic<uint32_t> refs_{1};
};

void PutValue(const std::string& key, ConfigValue value) {
    ConfigStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.values[key] = std::move(value);
}

}  // namespace

namespace sdk {

void RegisterSDKComponent(const std::string& classId, SDKComponentFactory factory) {
    ComponentTable& table = Components();
    std::lock_guard lock(table.mutex);
    if (factory)
        table.factories[classId] = factory;
    else
        table.factories.erase(classId);
}

void SetSDKConfigText(const std::string& key, const std::string& value) {
    PutValue(key, ConfigValue{anytag::kString, value, 0});
}

void SetSDKConfigInteger(const std::string& key, int32_t value) {
    PutValue(key, ConfigValue{anytag::kInt32, {}, value});
}

void SetSDKConfigNull(const std::string& key) { PutValue(key, ConfigValue{anytag::kNull, {}, 0}); }

void RemoveSDKConfigValue(const std::string& key) {
    ConfigStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.values.erase(key);
}

void ClearSDKConfig() {
    ConfigStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.values.clear();
}

bool LoadSDKConfigFile(const std::string& file) {
    win::IniFile ini{std::filesystem::path(file)};
    if (!ini.existed()) return false;
    for (const std::string& section : ini.ReadSections()) {
        for (const std::string& key : ini.ReadSection(section))
            SetSDKConfigText(JoinKey(section, key), ini.ReadString(section, key, {}));
    }
    return true;
}

SDKString* AnyStringPointer(const SDKAny& a) {
    SDKString* s = nullptr;
    std::memcpy(&s, a.value, sizeof(s));
    return s;
}

void SetAnyInt32(SDKAny* a, uint16_t tag, int32_t value) {
    if (!a) return;
    SDKAnyClear(a);
    a->tag = tag;
    std::memcpy(a->value, &value, sizeof(value));
}

void SetAnyReal64(SDKAny* a, double value) {
    if (!a) return;
    SDKAnyClear(a);
    a->tag = anytag::kReal64;
    std::memcpy(a->value, &value, sizeof(value));
}

}  // namespace sdk

SDKResult SDKStringInit(SDKString* s) {
    if (!s) return SDK_E_MISSING_ARGUMENT;
    s->length = 0;
    s->text = nullptr;
    return SDK_OK;
}

// The entry points answer codes: an allocation that fails is a failure, not an exception.
SDKResult SDKStringCreateW(SDKString* s, const char16_t* text, int32_t count) {
    if (!s) return SDK_E_MISSING_ARGUMENT;
    SDKStringDelete(s);
    if (!text) return SDK_OK;
    if (count <= 0) {
        count = 0;
        while (text[count] != 0) ++count;
    }
    s->text = new (std::nothrow) char16_t[static_cast<size_t>(count) + 1];
    if (!s->text) return SDK_E_FAIL;
    std::memcpy(s->text, text, static_cast<size_t>(count) * sizeof(char16_t));
    s->text[count] = 0;
    s->length = count;
    return SDK_OK;
}

SDKResult SDKStringCreateA(SDKString* s, const char* text, int32_t count) {
    if (!s) return SDK_E_MISSING_ARGUMENT;
    SDKStringDelete(s);
    if (!text) return SDK_OK;
    const size_t n = count > 0 ? static_cast<size_t>(count) : std::strlen(text);
    if (n == 0) return SDK_OK;
    if (n > static_cast<size_t>(INT32_MAX)) return SDK_E_FAIL;
    s->text = new (std::nothrow) char16_t[n + 1];
    if (!s->text) return SDK_E_FAIL;
    for (size_t i = 0; i < n; ++i) s->text[i] = static_cast<unsigned char>(text[i]);
    s->text[n] = 0;
    s->length = static_cast<int32_t>(n);
    return SDK_OK;
}

SDKResult SDKStringDelete(SDKString* s) {
    if (!s) return SDK_E_MISSING_ARGUMENT;
    delete[] s->text;
    s->text = nullptr;
    s->length = 0;
    return SDK_OK;
}

SDKResult SDKAnyInit(SDKAny* a) {
    if (!a) return SDK_E_MISSING_ARGUMENT;
    a->tag = sdk::anytag::kEmpty;
    std::memset(a->value, 0, sizeof(a->value));
    return SDK_OK;
}

SDKResult SDKAnyInitString(SDKAny* a) {
    if (!a) return SDK_E_MISSING_ARGUMENT;
    SDKAnyInit(a);
    auto* s = new SDKString;
    a->tag = sdk::anytag::kString;
    std::memcpy(a->value, &s, sizeof(s));
    return SDK_OK;
}

SDKResult SDKAnyClear(SDKAny* a) {
    if (!a) return SDK_E_MISSING_ARGUMENT;
    if (a->tag == sdk::anytag::kString) {
        SDKString* s = sdk::AnyStringPointer(*a);
        if (s) {
            SDKStringDelete(s);
            delete s;
        }
    }
    return SDKAnyInit(a);
}

namespace {

bool AnyToDouble(const SDKAny& a, double* out) {
    int32_t i32 = 0;
    std::memcpy(&i32, a.value, sizeof(i32));
    switch (a.tag) {
        case sdk::anytag::kNull: *out = 0; return true;
        case sdk::anytag::kUInt8: *out = a.value[0]; return true;
        case sdk::anytag::kUInt16: {
            uint16_t v;
            std::memcpy(&v, a.value, 2);
            *out = v;
            return true;
        }
        case sdk::anytag::kInt8:
        case sdk::anytag::kInt8b: *out = static_cast<int8_t>(a.value[0]); return true;
        case sdk::anytag::kInt16: {
            int16_t v;
            std::memcpy(&v, a.value, 2);
            *out = v;
            return true;
        }
        case sdk::anytag::kInt32:
        case sdk::anytag::kUInt32:
        case sdk::anytag::kInt32b:
        case sdk::anytag::kUInt32b:
        case sdk::anytag::kInt32c:
        case sdk::anytag::kInt32d: *out = i32; return true;
        case sdk::anytag::kReal32: {
            float f;
            std::memcpy(&f, a.value, 4);
            *out = f;
            return true;
        }
        case sdk::anytag::kReal64: {
            double d;
            std::memcpy(&d, a.value, 8);
            *out = d;
            return true;
        }
        case sdk::anytag::kString: {
            std::string text = Narrow(sdk::AnyStringPointer(a));
            char* end = nullptr;
            double d = std::strtod(text.c_str(), &end);
            if (text.empty() || !end || *end != 0) return false;
            *out = d;
            return true;
        }
        default: return false;
    }
}

}  // namespace

SDKResult SDKAnyChangeType(SDKAny* a, uint16_t tag) {
    if (!a) return SDK_E_MISSING_ARGUMENT;
    if (a->tag == tag) return SDK_OK;
    if (tag == sdk::anytag::kEmpty) return SDKAnyClear(a);
    if (tag == sdk::anytag::kString) {
        double d = 0;
        if (a->tag == sdk::anytag::kNull)
            d = 0;
        else if (!AnyToDouble(*a, &d))
            return SDK_E_TYPE;
        char buf[64];
        if (a->tag == sdk::anytag::kReal32 || a->tag == sdk::anytag::kReal64)
            std::snprintf(buf, sizeof buf, "%.15g", d);
        else
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
        SDKAnyInitString(a);
        return SDKStringCreateA(sdk::AnyStringPointer(*a), buf, 0);
    }
    double d = 0;
    if (!AnyToDouble(*a, &d)) return SDK_E_TYPE;
    if (tag == sdk::anytag::kReal64) {
        sdk::SetAnyReal64(a, d);
        return SDK_OK;
    }
    if (tag == sdk::anytag::kReal32) {
        float f = static_cast<float>(d);
        SDKAnyClear(a);
        a->tag = tag;
        std::memcpy(a->value, &f, 4);
        return SDK_OK;
    }
    switch (tag) {
        case sdk::anytag::kUInt8:
        case sdk::anytag::kInt8:
        case sdk::anytag::kInt8b: {
            SDKAnyClear(a);
            a->tag = tag;
            a->value[0] = static_cast<uint8_t>(static_cast<int64_t>(d));
            return SDK_OK;
        }
        case sdk::anytag::kUInt16:
        case sdk::anytag::kInt16: {
            uint16_t v = static_cast<uint16_t>(static_cast<int64_t>(d));
            SDKAnyClear(a);
            a->tag = tag;
            std::memcpy(a->value, &v, 2);
            return SDK_OK;
        }
        case sdk::anytag::kInt32:
        case sdk::anytag::kUInt32:
        case sdk::anytag::kInt32b:
        case sdk::anytag::kUInt32b:
        case sdk::anytag::kInt32c:
        case sdk::anytag::kInt32d:
            sdk::SetAnyInt32(a, tag, static_cast<int32_t>(static_cast<int64_t>(d)));
            return SDK_OK;
        default: return SDK_E_TYPE;
    }
}

SDKResult SDKAnyDuplicate(const SDKAny* source, SDKAny* target) {
    if (!source || !target) return SDK_E_MISSING_ARGUMENT;
    if (source == target) return SDK_OK;
    SDKAnyClear(target);
    if (source->tag == sdk::anytag::kString) {
        SDKAnyInitString(target);
        const SDKString* s = sdk::AnyStringPointer(*source);
        if (s && s->text && s->length > 0) SDKStringCreateW(sdk::AnyStringPointer(*target), s->text, s->length);
        return SDK_OK;
    }
    *target = *source;
    return SDK_OK;
}

SDKResult SDKGetConfig(int32_t, const SDKString* path, int32_t, int32_t, sdk::base::ISDKConfiguration** out) {
    if (!out) return SDK_E_MISSING_ARGUMENT;
    *out = nullptr;
    std::string node = Narrow(path);
    while (!node.empty() && node.back() == '/') node.pop_back();
    if (!node.empty()) {
        ConfigStore& store = Store();
        std::lock_guard lock(store.mutex);
        auto it = store.values.lower_bound(node + "/");
        if (it == store.values.end() || it->first.compare(0, node.size() + 1, node + "/") != 0) return SDK_E_NOT_FOUND;
    }
    *out = new Configuration(node);
    return SDK_OK;
}

SDKResult SDKCreateComponentInstance(int32_t, const char* classId, sdk::ISDKComponent** out) {
    if (!out) return SDK_E_MISSING_ARGUMENT;
    *out = nullptr;
    if (!classId) return SDK_E_MISSING_ARGUMENT;
    sdk::SDKComponentFactory factory = nullptr;
    {
        ComponentTable& table = Components();
        std::lock_guard lock(table.mutex);
        auto it = table.factories.find(classId);
        if (it != table.factories.end()) factory = it->second;
    }
    if (!factory) return SDK_E_NOT_FOUND;
    return factory(out);
}
