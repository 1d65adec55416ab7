#pragma once

// The program runs once per workstation. A running instance holds a lock
// file named after it in the runtime folder and answers on a local socket of
// the same name. The lock alone would take a dead instance whose process id
// was reused for a live one; the socket alone would let two instances that
// start together both listen. A lock whose holder does not answer is taken
// over.

#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace startup {

class SingleInstance {
public:
    // `name` is the instance's name ("Kestra"); `runtimeFolder` empty: the
    // user's runtime folder, else the temporary folder.
    explicit SingleInstance(QString name, QString runtimeFolder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Claim {
        Acquired,        // this process is the instance now
        AlreadyRunning,  // another live process is
        Failed,          // the lock file or socket could not be made
    };
    Claim Acquire();
    bool Held() const { return server_ != nullptr; }

    // Whether a live process holds `name` (another instance, the setup
    // program) without claiming it.
    static bool IsRunning(const QString& name, const QString& runtimeFolder = {});

    static QString DefaultRuntimeFolder();

private:
    QString LockPath() const;
    QString SocketName() const;

    QString name_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace startup
