// One instance per workstation: the lock file and the local socket of a
// running instance keep a second one out; a lock left by a dead instance,
// or one whose process id now belongs to someone else, is taken over.
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "shell/startup/single_instance.h"
#include "support/temp_dir.h"

namespace {

using startup::SingleInstance;

QString Folder(const testsupport::TempDir& dir) { return QString::fromStdString(dir.path().string()); }

TEST(SingleInstance, SecondClaimFindsTheFirstRunning) {
    testsupport::TempDir dir;
    SingleInstance first("Kestra", Folder(dir));
    ASSERT_EQ(first.Acquire(), SingleInstance::Claim::Acquired);
    EXPECT_TRUE(SingleInstance::IsRunning("Kestra", Folder(dir)));
    EXPECT_FALSE(SingleInstance::IsRunning("Kestra Setup", Folder(dir)));

    SingleInstance second("Kestra", Folder(dir));
    EXPECT_EQ(second.Acquire(), SingleInstance::Claim::AlreadyRunning);
    EXPECT_FALSE(second.Held());
}

TEST(SingleInstance, EndedInstanceLeavesTheNameFree) {
    testsupport::TempDir dir;
    {
        SingleInstance first("Kestra", Folder(dir));
        ASSERT_EQ(first.Acquire(), SingleInstance::Claim::Acquired);
    }
    EXPECT_FALSE(SingleInstance::IsRunning("Kestra", Folder(dir)));
    SingleInstance next("Kestra", Folder(dir));
    EXPECT_EQ(next.Acquire(), SingleInstance::Claim::Acquired);
}

// A lock naming a live process (ours) that does not answer on the socket
// is what a crashed instance leaves when its id was handed on.
TEST(SingleInstance, LockWhoseHolderDoesNotAnswerIsTakenOver) {
    testsupport::TempDir dir;
    QFile lock(Folder(dir) + "/Kestra.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nkestra\n\n");
    lock.close();
    // A socket file left behind by the dead instance.
    QFile socket(Folder(dir) + "/Kestra.socket");
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance instance("Kestra", Folder(dir));
    EXPECT_EQ(instance.Acquire(), SingleInstance::Claim::Acquired);
    EXPECT_TRUE(SingleInstance::IsRunning("Kestra", Folder(dir)));
}

TEST(SingleInstance, UnwritableFolderFails) {
    SingleInstance instance("Kestra", "/proc/no-such-folder");
    EXPECT_EQ(instance.Acquire(), SingleInstance::Claim::Failed);
}

}  // namespace
