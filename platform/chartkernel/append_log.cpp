#include "platform/chartkernel/append_log.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chartkernel {

namespace {

// The line and its end in one write, so that lines from two processes do
// not interleave within a line.
bool WriteLine(int fd, std::string_view line) {
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

AppendLog::~AppendLog() { Close(); }

void AppendLog::Close() {
    std::lock_guard<std::mutex> lock(mu_);
    CloseFile();
}

void AppendLog::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool AppendLog::OpenAt(const std::string& path) {
    CloseFile();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        CloseFile();
        return false;
    }
    path_ = path;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    return true;
}

bool AppendLog::Append(const std::string& path, std::string_view line) {
    std::lock_guard<std::mutex> lock(mu_);
    // The file the path names now: the one held unless it was removed or
    // another took its name.
    struct stat st {};
    const bool same = fd_ >= 0 && path == path_ && ::stat(path.c_str(), &st) == 0 && st.st_dev == dev_ &&
                      st.st_ino == ino_;
    if (!same && !OpenAt(path)) return false;
    if (WriteLine(fd_, line)) return true;
    return OpenAt(path) && WriteLine(fd_, line);
}

}  // namespace chartkernel
