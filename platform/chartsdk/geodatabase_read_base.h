#pragma once
// Common ground of the SDK's geodatabase and graphics objects: result codes
// the overlay relies on, interface names compared as 48-byte fields, a
// counted base for objects answering several interfaces, and small helpers
// for SDKRefPtr.
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/chartsdk/sdk_handlers.h"
#include "platform/chartsdk/sdk_ref_count.h"

namespace sdk {

// Result codes of the geodatabase, graphics and symbolizer components.
constexpr SDKResult SDK_E_PARAMETER_SET = static_cast<SDKResult>(0x80000002u);
constexpr SDKResult SDK_E_GENERAL = static_cast<SDKResult>(0x80000003u);
constexpr SDKResult SDK_E_BAD_ARGUMENT = static_cast<SDKResult>(0x80000004u);
constexpr SDKResult SDK_E_REQUIRED = static_cast<SDKResult>(0x80000005u);
constexpr SDKResult SDK_E_NO_MANAGER = static_cast<SDKResult>(0x80000007u);
constexpr SDKResult SDK_E_NOT_SUPPORTED = static_cast<SDKResult>(0x80000009u);
constexpr SDKResult SDK_E_NOT_CREATED = static_cast<SDKResult>(0x80000010u);
constexpr SDKResult SDK_E_NOTHING_FOUND = static_cast<SDKResult>(0x80000011u);
constexpr SDKResult SDK_E_FACTORY = static_cast<SDKResult>(0x80000012u);

// Interface names travel as 48-byte ASCII fields padded with zero bytes;
// two names are equal when all 48 bytes are. Reading stops at the first
// zero byte, so a plain C text is a valid argument.
constexpr size_t kInterfaceNameSize = 48;
inline bool InterfaceNameIs(const char* field, const char* name) {
    if (!field || !name) return false;
    return std::strncmp(field, name, kInterfaceNameSize) == 0;
}

// A reference of its own to p.
template <class T>
SDKRefPtr<T> RefOf(T* p) {
    SDKRefPtr<T> r;
    if (p) {
        p->AddRef();
        *r.GetAddressOf() = p;
    }
    return r;
}

// out takes a reference to p (what it held is released first).
template <class T, class U>
void Assign(SDKRefPtr<T>& out, U* p) {
    out = RefOf(static_cast<T*>(p));
}

// Hands p out through a raw out argument with an added reference.
template <class T, class U>
SDKResult HandOut(U* p, T** out) {
    if (!out) return SDK_E_BAD_ARGUMENT;
    *out = static_cast<T*>(p);
    if (p) p->AddRef();
    return p ? SDK_OK : SDK_E_GENERAL;
}

// Interface query through a held pointer: empty when nothing answers.
template <class To, class From>
SDKRefPtr<To> QueryAs(const SDKRefPtr<From>& from, const char* name) {
    SDKRefPtr<To> r;
    if (!from.IsNull()) {
        void* p = nullptr;
        if (!SDKFailed(from->QueryInterface(name, &p)) && p) *r.GetAddressOf() = static_cast<To*>(p);
    }
    return r;
}
template <class To, class From>
SDKRefPtr<To> QueryAs(From* from, const char* name) {
    return QueryAs<To>(RefOf(from), name);
}

// Counted base for an object answering several interfaces. Each interface
// type names itself with a static kName; the first is the primary one and
// answers "ISDKComponent" too. The count starts at 0.
template <class Derived, class Primary, class... More>
class SDKObject : public Primary, public More... {
public:
    uint32_t AddRef() override { return refs_.Add(); }
    uint32_t Release() override {
        const uint32_t left = refs_.Drop();
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    SDKResult QueryInterface(const char* name, void** out) override {
        if (!out) return SDK_E_GENERAL;
        if (InterfaceNameIs(name, Primary::kName) || InterfaceNameIs(name, "ISDKComponent")) {
            *out = static_cast<Primary*>(this);
        } else if (!(Find<More>(name, out) || ...)) {
            return SDK_E_NOT_SUPPORTED;
        }
        AddRef();
        return SDK_OK;
    }
    template <class... Args>
    static SDKRefPtr<Derived> Make(Args&&... args) {
        return RefOf(new Derived(std::forward<Args>(args)...));
    }

protected:
    SDKObject() = default;
    virtual ~SDKObject() = default;

private:
    template <class I>
    bool Find(const char* name, void** out) {
        if (!InterfaceNameIs(name, I::kName)) return false;
        *out = static_cast<I*>(this);
        return true;
    }
    SDKRefCount refs_;
};

// Geographic points as the SDK hands them out (normalised units, 2^32 per
// 360 degrees) and path points.
struct GeoIntPoint {
    int32_t x = 0;
    int32_t y = 0;
};
struct GeoIntPoint3D {
    int32_t x = 0;
    int32_t y = 0;
    int64_t z = 0;
};
static_assert(sizeof(GeoIntPoint3D) == 16);
struct PointF2D {
    float x = 0;
    float y = 0;
};

// The identity transformation {m11, m12, m21, m22, dx, dy}.
constexpr float kIdentityMatrix[6] = {1, 0, 0, 1, 0, 0};

}  // namespace sdk
