#pragma once

// The real pelvo3 run offscreen on a program folder until it closes itself:
// the tests of a part that look at what the running program leaves behind.
// The test target defines PELVO3_EXE and PELVO_DEMO_TIDE_FILE.

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

namespace testsupport {

// The exit code, -1 when it did not end within two minutes, -2 after a crash.
inline int RunPelvo3(const std::filesystem::path& home, int exitAfterMs) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PELVO3_HOME", QString::fromStdString(home.string()));
    env.insert("PELVO3_RUNTIME_DIR", QString::fromStdString(home.string()));
    env.insert("PELVO3_EXIT_AFTER_MS", QString::number(exitAfterMs));
    env.insert("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

}  // namespace testsupport
