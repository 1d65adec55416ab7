#pragma once

// A pseudo-terminal pair for serial-port tests: the program opens the slave
// side as its COM device, the test plays the instrument on the master side.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace sensortest {

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slavePath_ = ptsname(master_);
    }
    ~PtyPair() {
        if (master_ >= 0) close(master_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }
    bool Send(const std::string& bytes) {
        std::size_t done = 0;
        for (int tries = 0; done < bytes.size() && tries < 1000; ++tries) {
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else {
                pollfd pfd{master_, POLLOUT, 0};
                poll(&pfd, 1, 10);
            }
        }
        return done == bytes.size();
    }
    std::string Receive(int timeoutMs = 500) {
        std::string out;
        pollfd pfd{master_, POLLIN, 0};
        while (poll(&pfd, 1, timeoutMs) > 0) {
            char buf[4096];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            timeoutMs = 50;
        }
        return out;
    }

private:
    int master_ = -1;
    std::string slavePath_;
};

}  // namespace sensortest
