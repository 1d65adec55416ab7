#include "platform/chartkernel/folder_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace chartkernel {

FolderLock::~FolderLock() { Release(); }

bool FolderLock::Take(const std::string& folder, int how) {
    Release();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return false;
    int rc;
    while ((rc = ::flock(fd_, how)) != 0 && errno == EINTR) {
    }
    if (rc == 0) return true;
    Release();
    return false;
}

bool FolderLock::Share(const std::string& folder) { return Take(folder, LOCK_SH); }

bool FolderLock::TryAlone(const std::string& folder) { return Take(folder, LOCK_EX | LOCK_NB); }

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    fd_ = -1;
}

}  // namespace chartkernel
