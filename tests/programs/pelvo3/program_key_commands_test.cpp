// The running pelvo3 has a command for every handler name its keyboard,
// function keyboard and keypads can ask for: the program writes its
// registered names once every part is connected, and each name of the key
// tables is among them.
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "support/temp_dir.h"

namespace {

// The names the program wrote, empty when it wrote none within `limit`.
std::set<std::string> RegisteredCommands(const std::filesystem::path& home, std::chrono::seconds limit) {
    const std::filesystem::path file = home / "commands.txt";
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PELVO3_HOME", QString::fromStdString(home.string()));
    env.insert("PELVO3_RUNTIME_DIR", QString::fromStdString(home.string()));
    env.insert("PELVO3_EXIT_AFTER_MS", QString::number(std::chrono::milliseconds(limit).count()));
    env.insert("PELVO3_COMMANDS_FILE", QString::fromStdString(file.string()));
    env.insert("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(PELVO3_EXE, {"/NOSPLASH"});
    // The file appears whole once the start-up has connected every part.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file) && process.state() != QProcess::NotRunning &&
           std::chrono::steady_clock::now() < until)
        process.waitForFinished(100);
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    std::set<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

TEST(Pelvo3KeyCommands, EveryNameTheKeyTablesAskForIsRegistered) {
    testsupport::TempDir home;
    const std::set<std::string> registered = RegisteredCommands(home.path(), std::chrono::seconds(100));
    ASSERT_FALSE(registered.empty()) << "the program wrote no command names";
    for (const auto names : {interaction::KeyCommandNames(), interaction::FunctionKeyCommandNames()})
        for (const std::string_view name : names)
            EXPECT_TRUE(registered.count(std::string(name))) << name << " has no command in the running program";
}

}  // namespace
