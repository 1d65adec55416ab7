#pragma once
// Owner types over the SDK's records and interfaces, and the configuration
// getters built on them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/chartsdk/sdk_base.h"

namespace sdk {

// 8-bit text of an SDKString: the low byte of each UTF-16 unit, no code page.
std::string SDKStringToText(const SDKString* s);

// Owns exactly one SDKString.
class SDKStringHandler {
public:
    SDKStringHandler() { SDKStringInit(&s_); }
    // count 0: up to the terminating NUL.
    SDKStringHandler(const char* text, int32_t count) {
        SDKStringInit(&s_);
        SDKStringCreateA(&s_, text, count);
    }
    SDKStringHandler(const char16_t* text, int32_t count) {
        SDKStringInit(&s_);
        SDKStringCreateW(&s_, text, count);
    }
    explicit SDKStringHandler(const std::string& text) {
        SDKStringInit(&s_);
        if (!text.empty()) SDKStringCreateA(&s_, text.data(), static_cast<int32_t>(text.size()));
    }
    explicit SDKStringHandler(const std::u16string& text) {
        SDKStringInit(&s_);
        if (!text.empty()) SDKStringCreateW(&s_, text.data(), static_cast<int32_t>(text.size()));
    }
    ~SDKStringHandler() { SDKStringDelete(&s_); }
    SDKStringHandler(const SDKStringHandler&) = delete;
    SDKStringHandler& operator=(const SDKStringHandler&) = delete;

    operator const SDKString*() const { return &s_; }
    operator SDKString*() { return &s_; }
    std::string Text() const { return SDKStringToText(&s_); }

private:
    SDKString s_;
};

// Reading an SDKAny. Text: empty for tags 0 and 1, the converted string for
// tag 14, std::runtime_error otherwise. Integers: the tag table, runtime_error
// for tag 0 and unlisted tags.
template <class T>
T GetAnyValue(const SDKAny& a);

template <>
std::string GetAnyValue<std::string>(const SDKAny& a);

// Integer reading of the tag table (no exception): false for unsupported tags.
bool AnyToInteger(const SDKAny& a, int64_t* out);

template <class T>
T GetAnyValue(const SDKAny& a) {
    static_assert(std::is_arithmetic_v<T>);
    int64_t v = 0;
    if (a.tag == anytag::kEmpty || !AnyToInteger(a, &v))
        throw std::runtime_error("Unsupported type is used to get SDKAny value in GetAnyValue<T>()");
    return static_cast<T>(v);
}

// Owns exactly one SDKAny.
class SDKAnyHandler {
public:
    SDKAnyHandler() { SDKAnyInit(&a_); }
    explicit SDKAnyHandler(const char16_t* text);
    SDKAnyHandler(const SDKAnyHandler& other) {
        SDKAnyInit(&a_);
        SDKAnyDuplicate(&other.a_, &a_);
    }
    SDKAnyHandler& operator=(const SDKAnyHandler& other) {
        if (this != &other) SDKAnyDuplicate(&other.a_, &a_);
        return *this;
    }
    ~SDKAnyHandler() { SDKAnyClear(&a_); }

    void Clear() { SDKAnyClear(&a_); }
    SDKResult ChangeType(uint16_t tag) { return SDKAnyChangeType(&a_, tag); }
    operator SDKAny*() { return &a_; }
    operator const SDKAny*() const { return &a_; }
    SDKAny* GetAny() { return &a_; }
    const SDKAny* GetAny() const { return &a_; }
    uint16_t Tag() const { return a_.tag; }

    bool GetString(std::string* out) const;
    bool GetInteger(int64_t* out) const;

private:
    SDKAny a_;
};

// Holds one SDK interface pointer and its reference.
template <class T>
class SDKRefPtr {
public:
    SDKRefPtr() = default;
    ~SDKRefPtr() {
        if (p_) p_->Release();
    }
    SDKRefPtr(const SDKRefPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    SDKRefPtr& operator=(const SDKRefPtr& other) {
        if (other.p_ == p_) return *this;
        T* old = p_;
        if (other.p_) other.p_->AddRef();
        p_ = other.p_;
        if (old) old->Release();
        return *this;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    // For an SDK call that stores a pointer carrying one reference.
    T** GetAddressOf() { return &p_; }
    bool IsNull() const { return p_ == nullptr; }
    // Empties the holder first, then releases; 0 when nothing was held.
    uint32_t Release() {
        T* old = std::exchange(p_, nullptr);
        return old ? old->Release() : 0;
    }

private:
    T* p_ = nullptr;
};

// Creates a component and asks it for an interface by name.
SDKResult CreateComponent(const char* classId, const char* interfaceName, void** out);

template <class T>
SDKResult CreateComponent(const char* classId, const char* interfaceName, SDKRefPtr<T>* out) {
    if (!out) return SDK_E_MISSING_ARGUMENT;
    out->Release();
    return CreateComponent(classId, interfaceName, reinterpret_cast<void**>(out->GetAddressOf()));
}

using ConfigRef = SDKRefPtr<base::ISDKConfiguration>;

}  // namespace sdk

// Configuration getters.
SDKResult SDKConfigGetAny(const sdk::ConfigRef& config, const char* key, SDKAny* value);
SDKResult SDKGetConfigAny(const char* path, const char* key, SDKAny* value);
SDKResult SDKConfigGetString(const sdk::ConfigRef& config, const char* key, std::string* text);
// The value of the key at the path (null: the root), or the default on any failure.
std::string GetSDKConfigString(const char* path, const char* key, const std::string& def);
