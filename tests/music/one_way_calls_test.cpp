// Calls whose caller wants no answer, or has left the bus before the answer: each is carried
// out all the same, only the reply is lost. The player is frozen (SIGSTOP) while the call is
// sent, so it reads every call only once its sender has gone.
#include "music_fixture.h"

#include <QFile>
#include <QUrl>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace kelo::test {
namespace {

using P = MusicProcess;

// How the caller sends: one-way (dbus-send's method call without --print-reply asks for no
// reply and exits), or asking for a reply and leaving before it comes.
enum class Sender { OneWay, GoneBeforeTheReply };

struct Call {
    const char* name;
    QStringList message; // dbus-send's INTERFACE.MEMBER and contents
    std::function<bool(MusicProcess&)> done;
};

class OneWayCallsTest : public ::testing::TestWithParam<Sender>, public MusicTest {
protected:
    // Sends `message` while the player is frozen, then lets it go on.
    void send(MusicProcess& music, const QStringList& message) {
        const pid_t pid = pid_t(music.process().processId());
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        QStringList args{"--session", "--dest=" + QString(P::kService)};
        if (GetParam() == Sender::OneWay)
            args << "--type=method_call";
        else
            args << "--print-reply"
                 << "--reply-timeout=300";
        args << P::kPath << message;
        QProcess sender;
        sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sender.start("dbus-send", args);
        const bool sent = sender.waitForFinished(30000);
        // The sender's connection is gone once the bus has dropped its unique name.
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(sent) << message.join(' ').toStdString();
        if (GetParam() == Sender::OneWay) {
            EXPECT_EQ(sender.exitCode(), 0);
        }
    }
};

TEST_P(OneWayCallsTest, AreCarriedOutWithoutTheirReply) {
    const QString first = makeAudioFile(file("first.wav"), 30.0);
    const QString second = makeAudioFile(file("second.wav"), 30.0);
    const QString third = makeAudioFile(file("third.wav"), 30.0);
    QFile list(file("pair.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((first + "\n" + second + "\n").toUtf8());
    list.close();

    MusicProcess music(home());
    ASSERT_TRUE(music.start());
    ASSERT_EQ(music.openFile(list.fileName()).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return music.status() == "Playing"; }));

    const QString player = P::kPlayer;
    const QString set = "org.freedesktop.DBus.Properties.Set";
    auto status = [](const char* want) {
        return [want](MusicProcess& m) { return m.status() == want; };
    };
    auto titled = [](const char* want) {
        return [want](MusicProcess& m) { return m.currentTitle() == want; };
    };
    const Call calls[] = {
        {"PlayPause", {player + ".PlayPause"}, status("Paused")},
        {"Play", {player + ".Play"}, status("Playing")},
        {"Pause", {player + ".Pause"}, status("Paused")},
        {"Next", {player + ".Next"}, titled("second")},
        {"Previous", {player + ".Previous"}, titled("first")},
        {"Seek",
         {player + ".Seek", "int64:5000000"},
         [](MusicProcess& m) { return m.get(P::kPlayer, "Position").toLongLong() >= 5000000; }},
        {"Volume",
         {set, "string:" + player, "string:Volume", "variant:double:0.25"},
         [](MusicProcess& m) { return m.get(P::kPlayer, "Volume").toDouble() == 0.25; }},
        {"Shuffle",
         {set, "string:" + player, "string:Shuffle", "variant:boolean:true"},
         [](MusicProcess& m) { return m.get(P::kPlayer, "Shuffle").toBool(); }},
        {"LoopStatus",
         {set, "string:" + player, "string:LoopStatus", "variant:string:Playlist"},
         [](MusicProcess& m) { return m.get(P::kPlayer, "LoopStatus").toString() == "Playlist"; }},
        {"OpenUri",
         {player + ".OpenUri", "string:" + QUrl::fromLocalFile(third).toString()},
         titled("third")},
        {"Stop", {player + ".Stop"}, status("Stopped")},
    };
    for (const Call& call : calls) {
        send(music, call.message);
        EXPECT_TRUE(waitFor([&] { return call.done(music); })) << call.name;
    }
    send(music, {QString(P::kRoot) + ".Quit"});
    ASSERT_TRUE(music.process().waitForFinished(15000));
    EXPECT_EQ(music.process().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Senders, OneWayCallsTest,
                         ::testing::Values(Sender::OneWay, Sender::GoneBeforeTheReply),
                         [](const ::testing::TestParamInfo<Sender>& sender) {
                             return sender.param == Sender::OneWay ? "OneWay"
                                                                   : "GoneBeforeTheReply";
                         });

} // namespace
} // namespace kelo::test
