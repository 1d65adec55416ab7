#include "platform/capture/capture_library.h"

#include <atomic>
#include <exception>
#include <mutex>

namespace capture {

namespace {

struct Binding {
    std::mutex mutex;
    std::shared_ptr<CaptureLibrary> library;
    int count = 0;
    std::atomic<bool> bound{false};
};

Binding& TheBinding() {
    static Binding binding;
    return binding;
}

}  // namespace

bool BindCaptureLibrary(std::shared_ptr<CaptureLibrary> library) {
    try {
        Binding& b = TheBinding();
        std::lock_guard<std::mutex> guard(b.mutex);
        if (b.library) {
            ++b.count;
            return b.bound.load();
        }
        if (!library) return false;
        b.library = std::move(library);
        b.count = 1;
        b.bound = b.library->Complete();
        return b.bound.load();
    } catch (const std::exception&) { return false; }
}

bool BindCaptureLibrary() {
    try {
        return BindCaptureLibrary(MakePcapLibrary());
    } catch (const std::exception&) { return false; }
}

bool CaptureLibraryBound() { return TheBinding().bound.load(); }

bool UnbindCaptureLibrary() {
    Binding& b = TheBinding();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (b.count > 1) {
        --b.count;
        return true;
    }
    b.bound = false;
    b.count = 0;
    b.library.reset();
    return true;
}

std::shared_ptr<CaptureLibrary> BoundCaptureLibrary() {
    Binding& b = TheBinding();
    std::lock_guard<std::mutex> guard(b.mutex);
    return b.bound.load() ? b.library : nullptr;
}

}  // namespace capture
