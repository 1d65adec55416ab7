#include "shell/startup/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace startup {

namespace {

constexpr int kAnswerWaitMs = 500;

QString FileSafe(const QString& name) {
    QString safe = name;
    for (QChar& c : safe)
        if (!c.isLetterOrNumber()) c = '_';
    return safe;
}

QString Folder(const QString& folder) { return folder.isEmpty() ? SingleInstance::DefaultRuntimeFolder() : folder; }

QString SocketPath(const QString& folder, const QString& name) {
    return QDir(Folder(folder)).filePath(FileSafe(name) + ".socket");
}

bool Answers(const QString& socketPath) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    const bool answered = socket.waitForConnected(kAnswerWaitMs);
    socket.abort();
    return answered;
}

}  // namespace

SingleInstance::SingleInstance(QString name, QString runtimeFolder)
    : name_(std::move(name)), folder_(Folder(runtimeFolder)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
    server_.reset();
    if (lock_) lock_->unlock();
}

QString SingleInstance::DefaultRuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::LockPath() const { return QDir(folder_).filePath(FileSafe(name_) + ".lock"); }
QString SingleInstance::SocketName() const { return SocketPath(folder_, name_); }

SingleInstance::Claim SingleInstance::Acquire() {
    if (Held()) return Claim::Acquired;
    QDir().mkpath(folder_);
    lock_ = std::make_unique<QLockFile>(LockPath());
    // Age says nothing about a bridge program that runs for months.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError) return Claim::Failed;
        if (Answers(SocketName())) return Claim::AlreadyRunning;
        // The holder's process id belongs to someone else now.
        if (!lock_->removeStaleLockFile() || !lock_->tryLock(0)) return Claim::AlreadyRunning;
    }
    // The lock is ours, so a socket left by a dead instance can go.
    QLocalServer::removeServer(SocketName());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(SocketName())) {
        server_.reset();
        lock_->unlock();
        return Claim::Failed;
    }
    return Claim::Acquired;
}

bool SingleInstance::IsRunning(const QString& name, const QString& runtimeFolder) {
    const QString folder = Folder(runtimeFolder);
    QLockFile probe(QDir(folder).filePath(FileSafe(name) + ".lock"));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return Answers(SocketPath(folder, name));
}

}  // namespace startup
