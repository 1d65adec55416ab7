#pragma once

// The stand-in data centre as a child process on a folder of the test's and
// a free port of the loopback.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace weathertest {

class DataCentreProcess {
public:
    // Extra arguments after --root and --port 0. Fails the test when the
    // program does not come up.
    DataCentreProcess(const std::string& root, const std::vector<std::string>& extra = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<std::string> args = {PELVO_DATACENTRE_EXE, "--root", root, "--port", "0"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        unsigned port = 0;
        if (stream && std::fscanf(stream, "PORT %u", &port) == 1) port_ = static_cast<int>(port);
        if (stream) std::fclose(stream);
    }
    ~DataCentreProcess() { Stop(); }
    DataCentreProcess(const DataCentreProcess&) = delete;
    DataCentreProcess& operator=(const DataCentreProcess&) = delete;

    int port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/datacenterx/DataCenter.asmx"; }
    // Ends the program; its exit status, or -1.
    int Stop() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int status_ = -1;
};

// The stand-in's one-shot answer to a request file, as a reply carried by hand.
inline int AnswerRequestFile(const std::string& root, const std::string& request, const std::string& reply) {
    const std::string command =
        std::string(PELVO_DATACENTRE_EXE) + " --root '" + root + "' --answer '" + request + "' --reply '" + reply + "'";
    return std::system(command.c_str());
}

}  // namespace weathertest
