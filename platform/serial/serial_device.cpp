#include "platform/serial/serial_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

namespace {

speed_t SpeedOf(int baud) {
    switch (baud) {
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return 0;
    }
}

}  // namespace

SerialDevice::~SerialDevice() { Close(); }

bool SerialDevice::Open(const std::string& path, int baud) {
    Close();
    error_.clear();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = path + ": " + std::strerror(errno);
        return false;
    }
    // No sharing: a second opener gets EBUSY from the driver.
    ::ioctl(fd, TIOCEXCL);
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error_ = path + ": not a terminal device";
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    tio.c_cflag = (tio.c_cflag & ~CSIZE) | CS8;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_iflag |= INPCK;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &tio);
    fd_ = fd;
    serial_icounter_struct counts{};
    if (::ioctl(fd_, TIOCGICOUNT, &counts) == 0) {
        lastCounts_[0] = static_cast<uint32_t>(counts.frame);
        lastCounts_[1] = static_cast<uint32_t>(counts.parity);
        lastCounts_[2] = static_cast<uint32_t>(counts.overrun + counts.buf_overrun);
        lastCounts_[3] = static_cast<uint32_t>(counts.brk);
    }
    if (!SetBaudRate(baud)) error_ = path + ": baud rate refused";
    return true;
}

void SerialDevice::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool SerialDevice::SetBaudRate(int baud) {
    if (fd_ < 0) return false;
    const speed_t speed = SpeedOf(baud);
    if (speed == 0) return false;
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) return false;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    return ::tcsetattr(fd_, TCSANOW, &tio) == 0;
}

int SerialDevice::BytesWaiting() const {
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return n;
}

int SerialDevice::Read(void* buffer, int capacity) {
    if (fd_ < 0) return -1;
    if (capacity <= 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(capacity));
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        // A pty whose other side is closed reports EIO: nothing to read.
        if (errno == EIO) return 0;
        return -1;
    }
}

int SerialDevice::Write(const void* data, int length, int timeoutMs) {
    if (fd_ < 0) return -1;
    const char* p = static_cast<const char*>(data);
    int done = 0;
    int waited = 0;
    while (done < length) {
        const ssize_t n = ::write(fd_, p + done, static_cast<size_t>(length - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        if (waited >= timeoutMs) break;
        pollfd pfd{fd_, POLLOUT, 0};
        const int step = 20;
        ::poll(&pfd, 1, step);
        waited += step;
    }
    return done;
}

bool SerialDevice::SetBreak(bool on) {
    if (fd_ < 0) return false;
    return ::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0;
}

bool SerialDevice::SetDtr(bool on) {
    if (fd_ < 0) return false;
    int bits = TIOCM_DTR;
    return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

bool SerialDevice::Purge(bool receive, bool transmit) {
    if (fd_ < 0) return false;
    if (!receive && !transmit) return true;
    const int which = receive && transmit ? TCIOFLUSH : (receive ? TCIFLUSH : TCOFLUSH);
    return ::tcflush(fd_, which) == 0;
}

uint32_t SerialDevice::TakeLineErrors() {
    if (fd_ < 0) return 0;
    serial_icounter_struct counts{};
    if (::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return 0;
    const uint32_t now[4] = {static_cast<uint32_t>(counts.frame), static_cast<uint32_t>(counts.parity),
                             static_cast<uint32_t>(counts.overrun + counts.buf_overrun),
                             static_cast<uint32_t>(counts.brk)};
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        if (now[i] != lastCounts_[i]) bits |= 1u << i;
        lastCounts_[i] = now[i];
    }
    return bits;
}

// ---- device paths ----

namespace {

std::mutex pathMutex;
std::string devicePaths[12];
bool pathsSet[12] = {};

}  // namespace

std::string ComDevicePath(int index) {
    if (index < 0 || index >= 12) return {};
    std::lock_guard<std::mutex> lock(pathMutex);
    if (pathsSet[index]) return devicePaths[index];
    return "/dev/ttyS" + std::to_string(index);
}

void SetComDevicePath(int index, const std::string& path) {
    if (index < 0 || index >= 12) return;
    std::lock_guard<std::mutex> lock(pathMutex);
    devicePaths[index] = path;
    pathsSet[index] = true;
}

void LoadComDevicePaths(const ComPathSource& source) {
    for (int i = 0; i < 12; ++i) {
        const std::string key = "COM" + std::to_string(i + 1);
        SetComDevicePath(i, source.Read(key, ComDevicePath(i)));
    }
}

}  // namespace serial
