#pragma once

// The work other parts of the program hand to the one-second cycle: each
// hook runs once a second after the cycle's own steps, in the order the
// hooks were added, and all of them stop together when the program ends.
// A part holds its hook by a `SecondHook`, which takes it off the list
// when the part stops or goes, whichever of the two lives longer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cycles {

class SecondHooks {
public:
    using Hook = std::function<void()>;

    SecondHooks();

    // Adds a hook at the end of the list; its id, or 0 when the list has
    // stopped (or the hook is empty).
    int32_t Add(std::string name, Hook hook);
    // Takes a hook off the list; false when it was not on it.
    bool Remove(int32_t id);
    // One second: every hook in order. A hook added while the list runs
    // first runs the next second; one removed while it runs is not called.
    void Run();
    // The program ends: no hook runs again and none is added.
    void Stop();
    bool Stopped() const;
    // The hooks' names, in the order they run.
    std::vector<std::string> Names() const;

private:
    friend class SecondHook;
    struct Entry {
        int32_t id;
        std::string name;
        Hook hook;
    };
    struct List {
        std::vector<Entry> entries;
        int32_t nextId = 1;
        bool stopped = false;
    };
    std::shared_ptr<List> list_;
};

// One part's hook on the list.
class SecondHook {
public:
    SecondHook() = default;
    ~SecondHook() { Detach(); }
    SecondHook(const SecondHook&) = delete;
    SecondHook& operator=(const SecondHook&) = delete;

    // Puts the hook on the list (in place of one attached before).
    void Attach(SecondHooks& hooks, std::string name, SecondHooks::Hook hook);
    // Takes it off; nothing when it is not on a list or the list has gone.
    void Detach();
    bool Attached() const;

private:
    std::weak_ptr<SecondHooks::List> list_;
    int32_t id_ = 0;
};

}  // namespace cycles
