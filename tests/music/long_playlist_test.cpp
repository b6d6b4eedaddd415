// A playlist of 100,000 lines is read and checked while the player goes on answering.
#include "music_fixture.h"

#include <QDBusArgument>
#include <QDBusPendingCall>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace kelo::test {
namespace {

using P = MusicProcess;

constexpr int kEntries = 100000;

class LongPlaylistTest : public ::testing::Test, public MusicTest {};

TEST_F(LongPlaylistTest, OtherCallsAreAnsweredWhileItIsRead) {
    // Long enough that none ends while a slow (sanitized) build checks what plays.
    QStringList songs;
    for (int i = 0; i < 3; ++i)
        songs << makeAudioFile(file(QString("song%1.flac").arg(i)), 120.0, AudioKind::Flac);
    QFile list(file("long.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    for (int i = 0; i < kEntries; ++i)
        list.write(songs[i % songs.size()].toUtf8() + '\n');
    list.close();

    MusicProcess music(home());
    ASSERT_TRUE(music.start());
    ASSERT_EQ(music.openFile(songs[0]).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return music.status() == "Playing"; }));

    QDBusMessage open =
        QDBusMessage::createMethodCall(P::kService, P::kPath, P::kPlayer, "OpenUri");
    open << QUrl::fromLocalFile(list.fileName()).toString();
    QDBusPendingCall reading = QDBusConnection::sessionBus().asyncCall(open, 300000);
    int answeredMeanwhile = 0;
    while (!reading.isFinished()) {
        const QVariantMap player = music.getAll(P::kPlayer);
        if (!reading.isFinished() && player.value("PlaybackStatus").toString() == "Playing")
            ++answeredMeanwhile;
    }
    reading.waitForFinished();
    ASSERT_FALSE(reading.isError()) << reading.error().message().toStdString();
    EXPECT_GT(answeredMeanwhile, 0);
    EXPECT_EQ(qdbus_cast<QList<QDBusObjectPath>>(
                  music.get(P::kTrackList, "Tracks").value<QDBusArgument>())
                  .size(),
              kEntries);
    EXPECT_EQ(music.currentTitle(), "song0");

    // A later OpenUri replaces the long list, and one that comes while the list is read
    // replaces it before it plays.
    ASSERT_EQ(music.openFile(songs[1]).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(music.currentTitle(), "song1");
    QDBusPendingCall replaced = QDBusConnection::sessionBus().asyncCall(open, 300000);
    ASSERT_EQ(music.openFile(songs[2]).type(), QDBusMessage::ReplyMessage);
    replaced.waitForFinished();
    EXPECT_EQ(music.currentTitle(), "song2");
    EXPECT_EQ(qdbus_cast<QList<QDBusObjectPath>>(
                  music.get(P::kTrackList, "Tracks").value<QDBusArgument>())
                  .size(),
              1);
}

} // namespace
} // namespace kelo::test
