#pragma once

// The real pelvo3 run offscreen on a program folder until it closes itself:
// the tests of a part that look at what the running program leaves behind.
// The test target defines PELVO3_EXE and PELVO_DEMO_TIDE_FILE.

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace testsupport {

inline QProcessEnvironment Pelvo3Environment(const std::filesystem::path& home, int exitAfterMs) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PELVO3_HOME", QString::fromStdString(home.string()));
    env.insert("PELVO3_RUNTIME_DIR", QString::fromStdString(home.string()));
    env.insert("PELVO3_EXIT_AFTER_MS", QString::number(exitAfterMs));
    env.insert("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE);
    return env;
}

// The exit code, -1 when it did not end within two minutes, -2 after a crash.
inline int RunPelvo3(const std::filesystem::path& home, int exitAfterMs) {
    QProcess process;
    process.setProcessEnvironment(Pelvo3Environment(home, exitAfterMs));
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// Runs the program until what it leaves behind satisfies `done` (asked
// every 100 ms) or two minutes pass, then stops it: for what a running
// program shows in its files while it runs, however slow the machine. True
// once `done` held.
inline bool RunPelvo3Until(const std::filesystem::path& home, const std::function<bool()>& done) {
    constexpr int kLimitMs = 120000;
    QProcess process;
    process.setProcessEnvironment(Pelvo3Environment(home, kLimitMs));
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    bool reached = false;
    while (!(reached = done()) && process.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < end)
        process.waitForFinished(100);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return reached || done();
}

}  // namespace testsupport
