/*
 * Checks that KELO_MUSIC_BIN is taken as the music program only when it names a file that can be
 * run, and that launching a player called "vlc" gives an error.
 */
#include "app/bridge/player_launcher.h"
#include "qt_print.h"
#include "support/event_loop.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelo {
namespace {

QString makeFile(const QTemporaryDir& dir, const QString& name, bool executable) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    // Permissions are set outright, so the execute bit depends on the flag and not on the umask.
    file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                   : QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

TEST(PlayerLauncher, FindsTheMusicProgram) {
    testing::application();
    QTemporaryDir dir;
    const QString runnable = makeFile(dir, "my-music", true);
    const QString plain = makeFile(dir, "not-runnable", false);
    const QByteArray saved = qgetenv("KELO_MUSIC_BIN");

    qputenv("KELO_MUSIC_BIN", runnable.toUtf8());
    EXPECT_EQ(MprisPlayerLauncher::findMusicProgram(), runnable);
    // The directory matters here: directories normally carry the execute bit, so a check of
    // permissions alone would accept it. The search may still find a program elsewhere, so only
    // the unusable path is ruled out.
    for (const QString& unusable : {plain, dir.filePath("missing"), dir.path()}) {
        qputenv("KELO_MUSIC_BIN", unusable.toUtf8());
        EXPECT_NE(MprisPlayerLauncher::findMusicProgram(), unusable);
    }
    qputenv("KELO_MUSIC_BIN", saved);
}

TEST(PlayerLauncher, LaunchesOnlyTheDefaultPlayer) {
    testing::application();
    MprisPlayerLauncher other("vlc");
    EXPECT_FALSE(testing::await(other.isRunning()));
    const auto error = other.launch();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, -600);
    EXPECT_EQ(error->message, "The player \"vlc\" isn't running");
}

} // namespace
} // namespace kelo
