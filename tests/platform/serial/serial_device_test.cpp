#include "platform/serial/serial_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the program opens the slave side as its serial
// device, the test plays the instrument on the master side.
class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) slavePath_ = ptsname(master_);
    }
    ~PtyPair() {
        if (master_ >= 0) close(master_);
    }
    const std::string& slavePath() const { return slavePath_; }
    void Send(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
    std::string Receive(int timeoutMs = 500) {
        std::string out;
        pollfd pfd{master_, POLLIN, 0};
        while (poll(&pfd, 1, timeoutMs) > 0) {
            char buf[512];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, n);
            timeoutMs = 50;
        }
        return out;
    }

private:
    int master_ = -1;
    std::string slavePath_;
};

// Waits until the device reports at least `n` bytes waiting.
int WaitForBytes(serial::SerialDevice& d, int n) {
    for (int i = 0; i < 100 && d.BytesWaiting() < n; ++i) usleep(2000);
    return d.BytesWaiting();
}

TEST(SerialDevice, ReadsAndWritesThroughAPseudoTerminal) {
    PtyPair pty;
    ASSERT_FALSE(pty.slavePath().empty());
    serial::SerialDevice dev;
    ASSERT_TRUE(dev.Open(pty.slavePath(), 4800)) << dev.ErrorText();
    EXPECT_TRUE(dev.IsOpen());

    char buf[64];
    EXPECT_EQ(dev.Read(buf, sizeof buf), 0) << "nothing waiting: the read must not block";

    pty.Send("$HEHDT,123.4,T*2C\r\n");
    EXPECT_EQ(WaitForBytes(dev, 19), 19);
    const int n = dev.Read(buf, sizeof buf);
    ASSERT_EQ(n, 19);
    EXPECT_EQ(std::string(buf, n), "$HEHDT,123.4,T*2C\r\n") << "raw mode: no CR/LF translation";

    EXPECT_EQ(dev.Write("$ECAPB\r\n", 8), 8);
    EXPECT_EQ(pty.Receive(), "$ECAPB\r\n");
}

TEST(SerialDevice, ReadTakesAtMostTheCapacityAndPurgeDropsTheRest) {
    PtyPair pty;
    serial::SerialDevice dev;
    ASSERT_TRUE(dev.Open(pty.slavePath(), 38400));
    pty.Send(std::string(100, 'x'));
    WaitForBytes(dev, 100);
    char buf[40];
    EXPECT_EQ(dev.Read(buf, 40), 40);
    EXPECT_TRUE(dev.Purge(true, false));
    EXPECT_EQ(dev.BytesWaiting(), 0);
    EXPECT_EQ(dev.Read(buf, 40), 0);
}

TEST(SerialDevice, BaudRatesAndMissingDevices) {
    PtyPair pty;
    serial::SerialDevice dev;
    EXPECT_FALSE(dev.Open("/dev/does-not-exist-com", 4800));
    EXPECT_FALSE(dev.IsOpen());
    EXPECT_FALSE(dev.ErrorText().empty());
    EXPECT_EQ(dev.Read(nullptr, 10), -1);
    EXPECT_EQ(dev.Write("x", 1), -1);

    ASSERT_TRUE(dev.Open(pty.slavePath(), 9600));
    for (int baud : {4800, 9600, 19200, 38400}) EXPECT_TRUE(dev.SetBaudRate(baud)) << baud;
    EXPECT_FALSE(dev.SetBaudRate(1234));
    // Break and DTR on a pseudo terminal: the calls must not hang or crash.
    dev.SetBreak(true);
    dev.SetBreak(false);
    dev.SetDtr(false);
    EXPECT_EQ(dev.TakeLineErrors(), 0u);
    dev.Close();
    EXPECT_FALSE(dev.IsOpen());
}

TEST(SerialDevice, ComPortsMapToDevicePathsBySetting) {
    EXPECT_EQ(serial::ComDevicePath(0), "/dev/ttyS0");
    EXPECT_EQ(serial::ComDevicePath(11), "/dev/ttyS11");
    EXPECT_EQ(serial::ComDevicePath(12), "");
    EXPECT_EQ(serial::ComDevicePath(-1), "");

    struct Source : serial::ComPathSource {
        std::string Read(const std::string& key, const std::string& def) const override {
            return key == "COM3" ? "/dev/ttyUSB0" : def;
        }
    } source;
    serial::LoadComDevicePaths(source);
    EXPECT_EQ(serial::ComDevicePath(2), "/dev/ttyUSB0");
    EXPECT_EQ(serial::ComDevicePath(3), "/dev/ttyS3");
    serial::SetComDevicePath(2, "/dev/ttyS2");
    serial::SetComDevicePath(20, "/dev/null");  // ignored
}

}  // namespace
