#pragma once

// Critical sections as the rest of the program takes them. A section is
// re-entrant: the thread that holds it may enter it again, and must leave it
// as often as it entered.

#include <mutex>

namespace ordan::util {

class CritSection {
public:
    CritSection() = default;
    CritSection(const CritSection&) = delete;
    CritSection& operator=(const CritSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }

    // Lockable, so the standard scoped locks work as well.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex mutex_;
};

// A lock object on a section that may be absent (null): it enters the
// section on construction when there is one, counts every entry, and on
// destruction leaves the section once for each entry still counted.
class cLock {
public:
    explicit cLock(CritSection* section) : section_(section) { Lock(); }
    explicit cLock(CritSection& section) : cLock(&section) {}
    ~cLock() {
        while (count_ > 0) Unlock();
    }
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

    void Lock() {
        if (!section_) return;
        section_->Enter();
        ++count_;
    }
    // Leaves once; does nothing when no entry is counted.
    void Unlock() {
        if (!section_ || count_ == 0) return;
        --count_;
        section_->Leave();
    }
    int count() const { return count_; }

private:
    CritSection* section_;
    int count_ = 0;
};

// Holds a section for exactly the life of the object.
class AutoLockCritSection {
public:
    explicit AutoLockCritSection(CritSection& section) : section_(section) { section_.Enter(); }
    ~AutoLockCritSection() { section_.Leave(); }
    AutoLockCritSection(const AutoLockCritSection&) = delete;
    AutoLockCritSection& operator=(const AutoLockCritSection&) = delete;

private:
    CritSection& section_;
};

}  // namespace ordan::util
