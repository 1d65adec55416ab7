#pragma once
// The reference count of SDK objects that free themselves on their last
// Release: one atomic count, no lock.
#include <atomic>
#include <cstdint>

namespace sdk {

class SDKRefCount {
public:
    uint32_t Add() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The references left; at 0 the caller frees the object.
    uint32_t Drop() { return refs_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    std::atomic<uint32_t> refs_{0};
};

// AddRef and Release of one interface over the shared count; Derived frees
// itself on the last Release. The count starts at 0.
template <class Derived, class Interface>
class SDKRefCounted : public Interface {
public:
    uint32_t AddRef() override { return count_.Add(); }
    uint32_t Release() override {
        const uint32_t left = count_.Drop();
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

protected:
    SDKRefCounted() = default;
    ~SDKRefCounted() = default;

private:
    SDKRefCount count_;
};

}  // namespace sdk
