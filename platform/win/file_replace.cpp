#include "platform/win/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace win {

namespace {

// mkstemp's XXXXXX follows the prefix.
constexpr const char* kTemporaryPrefix = ".replace-";
constexpr const char* kFormerTemporaryPrefix = ".ini-";
constexpr std::size_t kTemporarySuffixLength = 6;

bool IsTemporaryName(const std::string& name) {
    for (const std::string_view prefix : {kTemporaryPrefix, kFormerTemporaryPrefix})
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int RemoveStaleReplacements(const std::filesystem::path& folder) {
    const auto cutoff = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    int removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                     ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it.depth() >= 1) it.disable_recursion_pending();
        if (!IsTemporaryName(it->path().filename().string())) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const auto written = it->last_write_time(fileEc);
        if (fileEc || written > cutoff) continue;
        if (std::filesystem::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes, FileAccess access) {
    // Through a symbolic link the file it names is replaced; the link stays.
    std::filesystem::path target = file;
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string tmp = (dir / (std::string(kTemporaryPrefix) + std::string(kTemporarySuffixLength, 'X'))).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    mode_t mode = 0600;
    if (access == FileAccess::Keep) {
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            mode = 0644;
        }
    }
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool ReadFileBytes(const std::filesystem::path& file, std::string* bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in || !bytes) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    *bytes = s.str();
    return true;
}

}  // namespace win
