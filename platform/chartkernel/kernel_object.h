#pragma once

// Counted kernel objects: the 16-byte identifiers, the IUnknown root of every
// kernel interface, the intrusive smart pointer that holds them and the base
// that implements counting and interface lookup for the kernel's classes.
//
// Interfaces declare their methods in table order after the three of
// IUnknown, so a method's position (its "slot") is its index counted from 0;
// kernel_slots.h lists the roles by slot in one place.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "platform/chartkernel/kernel_result.h"

namespace chartkernel {

// A 16-byte identifier (object, dataset, interface or class), laid out like
// the Windows GUID.
struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i]) return false;
        return true;
    }
    // Byte-wise order of the 16 bytes as they lie in memory.
    friend bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
    bool IsNull() const { return *this == GUID{}; }
};
static_assert(sizeof(GUID) == 16);

constexpr GUID GUID_NULL{};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidToString(const GUID& guid);
// Accepts the form above with or without braces; false on any other text.
bool GuidFromString(const std::string& text, GUID* out);
// The 16 bytes as they lie in memory.
GUID GuidFromBytes(const uint8_t bytes[16]);
void GuidToBytes(const GUID& guid, uint8_t bytes[16]);

// Root of every kernel interface. The destructor is not part of the table:
// objects are destroyed by their own Release.
class IUnknown {
public:
    static constexpr GUID kIID{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;  // 0
    virtual uint32_t AddRef() = 0;                                    // 1
    virtual uint32_t Release() = 0;                                   // 2

protected:
    ~IUnknown() = default;
};

// Intrusive counted reference.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes an added reference (the pointer keeps its own).
    explicit ComPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(const ComPtr& o) {
        if (o.p_) o.p_->AddRef();
        Reset();
        p_ = o.p_;
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Adopts a reference the caller already owns (no AddRef).
    static ComPtr Adopt(T* p) {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    void Reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    // For out parameters: releases what is held and hands out the slot.
    T** Put() {
        Reset();
        return &p_;
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(p_, nullptr); }
    // Hands out an added reference through an out parameter; E_POINTER for null.
    template <class U>
    HRESULT CopyTo(U** out) const {
        if (!out) return E_POINTER;
        *out = p_;
        if (p_) p_->AddRef();
        return S_OK;
    }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

    // Interface lookup through QueryInterface with U::kIID.
    template <class U>
    HRESULT As(ComPtr<U>* out) const {
        if (!out) return E_POINTER;
        if (!p_) return E_POINTER;
        return p_->QueryInterface(U::kIID, reinterpret_cast<void**>(out->Put()));
    }

private:
    T* p_ = nullptr;
};

// Interface lookup on a raw pointer.
template <class U, class T>
HRESULT QueryAs(T* object, ComPtr<U>* out) {
    if (!out) return E_POINTER;
    if (!object) return E_POINTER;
    return object->QueryInterface(U::kIID, reinterpret_cast<void**>(out->Put()));
}

// Base of the kernel's classes: reference counting with interlocked
// operations and QueryInterface over the listed interfaces (the first is the
// one IUnknown answers with). A class may add more through QueryExtra.
template <class Derived, class Primary, class... More>
class ObjectBase : public Primary, public More... {
public:
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid == IUnknown::kIID || iid == Primary::kIID) {
            *out = static_cast<Primary*>(this);
        } else if (!(FindMore<More>(iid, out) || ...)) {
            return QueryExtra(iid, out);
        }
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override {
        uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

    // Creates an object and hands out the first reference.
    template <class... Args>
    static ComPtr<Derived> Create(Args&&... args) {
        return ComPtr<Derived>(new Derived(std::forward<Args>(args)...));
    }

protected:
    ObjectBase() = default;
    ~ObjectBase() = default;
    // Further interfaces: on success sets *out and adds the reference itself.
    // E_NOINTERFACE by default.
    virtual HRESULT QueryExtra(const GUID&, void**) { return E_NOINTERFACE; }

private:
    template <class I>
    bool FindMore(const GUID& iid, void** out) {
        if (iid != I::kIID) return false;
        *out = static_cast<I*>(this);
        return true;
    }
    std::atomic<uint32_t> refs_{0};
};

}  // namespace chartkernel
