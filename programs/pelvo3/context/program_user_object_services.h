#pragma once

// The mariner's objects.

namespace userobjects {
class TDbObj;
}

namespace pelvo3 {

// The mariner's object store while it is open.
class UserObjectStore {
public:
    virtual userobjects::TDbObj* store() = 0;
    // An import's message (0: none) waits for the ten-second cycle.
    virtual void QueueImportMessage(int code) = 0;

protected:
    virtual ~UserObjectStore() = default;
};

}  // namespace pelvo3
