#pragma once

// A lock on a database's folder, across the objects and processes that
// open it: whatever writes the folder's files (an import, a removal) holds
// it shared; the repair of what an interrupted one left takes it alone, and
// only when no writer is at work, so that it never takes the files of an
// import under way for leftovers. An advisory lock on the folder itself:
// it writes nothing, so read-only media take it too.

#include <string>

namespace chartkernel {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits while the folder is repaired; false when it cannot be opened.
    bool Share(const std::string& folder);
    // At once or not at all: false while another holds it.
    bool TryAlone(const std::string& folder);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    bool Take(const std::string& folder, int how);
    int fd_ = -1;
};

}  // namespace chartkernel
