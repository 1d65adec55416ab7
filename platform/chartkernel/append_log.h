#pragma once

// A text log that lines are appended to, kept open between lines: opening
// the file for each line cost a small cell's import as much as its size
// check and the copy of its name. A line goes to the file the path names
// when it is written: one removed or renamed (rotated) since the last line
// is opened anew, and one that refused a write is opened again once.
// Lines reach the file system as they are written, as with a stream closed
// after each line; none waits for the disk.

#include <mutex>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace chartkernel {

class AppendLog {
public:
    AppendLog() = default;
    ~AppendLog();
    AppendLog(const AppendLog&) = delete;
    AppendLog& operator=(const AppendLog&) = delete;

    // Appends `line` and a line end to the file at `path` (made when
    // missing); false when the line could not be written.
    bool Append(const std::string& path, std::string_view line);
    // Lets the file go (the next line opens it again).
    void Close();

private:
    bool OpenAt(const std::string& path);  // under mu_
    void CloseFile();                      // under mu_

    std::mutex mu_;
    int fd_ = -1;
    std::string path_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

}  // namespace chartkernel
