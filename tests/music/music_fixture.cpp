/*
 * Runs the player as a child process in a temporary home and talks to it over the session bus as
 * an MPRIS client. Calls block until the reply is there, while signals are queued and reach the
 * recording slots when the event loop runs, which happens in waitFor() and clearSignals(). A test
 * therefore starts the process, makes calls, and waits on a condition before it looks at the
 * recorded signals. Test audio is made by running a GStreamer pipeline in a separate process.
 */
#include "music_fixture.h"

#include "support/event_loop.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace kelo::test {

namespace {

// As libdbus's default: a loaded machine can hold an answer up for seconds.
constexpr int kCallTimeoutMs = 25000;

// QtDBus needs an application object; one lives for the whole test program.
QCoreApplication& application() {
    return kelo::testing::application();
}

// Takes off one D-Bus variant layer; a value without one passes through unchanged.
QVariant unwrap(const QVariant& value) {
    if (value.canConvert<QDBusVariant>()) return value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

QString makeAudioFile(const QString& path, double seconds, AudioKind kind) {
    // Rounds to the nearest tenth of a second: 5.0 gives 50 buffers, 0.3 gives 3, and 0.02 would
    // give 0 but is raised to 1, so the file has some sound.
    const int buffers = std::max(1, int(seconds * 10 + 0.5)); // 4410 samples = 0.1 s each
    QString encoder;
    switch (kind) {
    case AudioKind::Wav:
        encoder = "wavenc";
        break;
    case AudioKind::Flac:
        encoder = "flacenc";
        break;
    case AudioKind::Ogg:
        encoder = "vorbisenc ! oggmux";
        break;
    }
    // The last arg() call fills both places at once, so a "%1" inside the path is not taken for a
    // placeholder.
    const QString description =
        QString("audiotestsrc num-buffers=%1 samplesperbuffer=4410 wave=sine volume=0.1 ! "
                "audio/x-raw,rate=44100,channels=2 ! audioconvert ! %2 ! filesink location=\"%3\"")
            .arg(buffers)
            .arg(encoder, path);
    QProcess gst;
    gst.setProcessChannelMode(QProcess::ForwardedChannels);
    // No shell is involved: splitCommand() cuts the text into arguments, and the quotes around the
    // location keep a path with spaces in one piece.
    gst.start("gst-launch-1.0", QStringList{"-q"} + QProcess::splitCommand(description));
    // waitForFinished() is also false when the program could not be started. The failure is
    // recorded but does not stop the test, and the path is returned all the same.
    if (!gst.waitForFinished(20000) || gst.exitCode() != 0)
        ADD_FAILURE() << "cannot make " << path.toStdString();
    return path;
}

// The time is checked only between calls of the condition, so one that blocks on a D-Bus call can
// overrun the limit. A condition that is always false turns this into a plain delay with event
// handling.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    application();
    QElapsedTimer timer;
    timer.start();
    // Signals that arrived during blocking calls wait in the event queue: deliver them first.
    QCoreApplication::processEvents();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() returns at once when nothing is pending; the sleep keeps the loop from
        // using a full core.
        QThread::msleep(5);
    }
    return true;
}

MusicTest::MusicTest() {
    // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(dir_.isValid());
}

MusicProcess::MusicProcess(const QString& home) : bus_(QDBusConnection::sessionBus()) {
    application();
    // Lets QtDBus convert between this type and the D-Bus type aa{sv}.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        // XDG_CONFIG_HOME, for example, becomes <home>/xdg_config_home. Processes given the same
        // home share these folders.
        const QString dir = home + "/" + QString(name).toLower();
        QDir().mkpath(dir);
        env.insert(name, dir);
    }
    env.insert("KELO_LIBRARY", home);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setProgram(qEnvironmentVariable("KELO_MUSIC_BIN"));
    // Any sender: the private bus holds no other player, and a hook on the well-known name would
    // miss signals sent before QtDBus learns its new owner.
    bus_.connect({}, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                 SLOT(onPropertiesChanged(QDBusMessage)));
    bus_.connect({}, kPath, kPlayer, "Seeked", this, SLOT(onSeeked(QDBusMessage)));
    bus_.connect({}, kPath, kTrackList, "TrackListReplaced", this,
                 SLOT(onTrackListReplaced(QDBusMessage)));
    bus_.connect({}, kPath, kTrackList, "TrackMetadataChanged", this,
                 SLOT(onTrackMetadataChanged(QDBusMessage)));
}

MusicProcess::~MusicProcess() {
    if (process_.state() != QProcess::NotRunning) {
        // Asks politely first, then kills, and waits each time so that the process is normally
        // gone before the next one starts.
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
}

bool MusicProcess::start() {
    process_.start();
    if (!process_.waitForStarted(5000)) return false;
    return waitFor(
        [this] {
            // The name alone is not enough, as another instance may own it. If the process exits
            // early, this stays false and start() returns false only after the full 30 s.
            return process_.state() == QProcess::Running &&
                   bus_.interface()->isServiceRegistered(kService).value();
        },
        30000);
}

QDBusMessage MusicProcess::call(const QString& interface, const QString& method,
                                const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    message.setArguments(args);
    // Errors and timeouts come back as an error message, so callers must check type().
    return bus_.call(message, QDBus::Block, kCallTimeoutMs);
}

QVariant MusicProcess::get(const QString& interface, const QString& property) {
    const QDBusMessage reply =
        call("org.freedesktop.DBus.Properties", "Get", {interface, property});
    // Also marks the test as failed when get() is used inside a waitFor() condition and a later
    // try succeeds.
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().isEmpty() ? QVariant() : unwrap(reply.arguments().first());
}

QVariantMap MusicProcess::getAll(const QString& interface) {
    const QDBusMessage reply = call("org.freedesktop.DBus.Properties", "GetAll", {interface});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    if (reply.arguments().isEmpty()) return {};
    return qdbus_cast<QVariantMap>(reply.arguments().first());
}

QDBusMessage MusicProcess::set(const QString& interface, const QString& property,
                               const QVariant& value) {
    // Set has the signature ssv: without the QDBusVariant wrapper the value would go out as its
    // bare type, not as a variant.
    return call("org.freedesktop.DBus.Properties", "Set",
                {interface, property, QVariant::fromValue(QDBusVariant(value))});
}

QVariantMap MusicProcess::metadata() {
    // The nested map arrives as an undecoded QDBusArgument, which qdbus_cast reads out.
    return qdbus_cast<QVariantMap>(get(kPlayer, "Metadata"));
}

QString MusicProcess::currentTrackId() {
    // Gives an empty string when the metadata has no track id.
    return metadata().value("mpris:trackid").value<QDBusObjectPath>().path();
}

QDBusMessage MusicProcess::openFile(const QString& path) {
    return call(kPlayer, "OpenUri", {QUrl::fromLocalFile(path).toString()});
}

void MusicProcess::clearSignals() {
    // Delivers the queued signals first; otherwise old ones would land in the lists after they
    // were emptied.
    QCoreApplication::processEvents();
    changes.clear();
    seeks.clear();
    replacedCurrent.clear();
    metadataChanged.clear();
}

void MusicProcess::onPropertiesChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    // Guards the indexing below, which needs all three arguments.
    if (args.size() != 3) {
        ADD_FAILURE() << "PropertiesChanged with " << args.size() << " arguments";
        return;
    }
    EXPECT_EQ(message.signature(), "sa{sv}as");
    Changed change{args[0].toString(), qdbus_cast<QVariantMap>(args[1]), args[2].toStringList()};
    // Lets tests compare plain values without caring about the variant layer.
    for (auto it = change.values.begin(); it != change.values.end(); ++it)
        *it = unwrap(*it);
    changes.push_back(std::move(change));
}

void MusicProcess::onSeeked(const QDBusMessage& message) {
    EXPECT_EQ(message.signature(), "x");
    // value(0) gives an invalid variant when the argument is missing, so 0 is recorded and not an
    // out-of-range read.
    seeks.push_back(message.arguments().value(0).toLongLong());
}

void MusicProcess::onTrackListReplaced(const QDBusMessage& message) {
    EXPECT_EQ(message.signature(), "aoo");
    // Argument 0 is the list of tracks; only argument 1, the current track, is kept.
    replacedCurrent.push_back(message.arguments().value(1).value<QDBusObjectPath>().path());
}

void MusicProcess::onTrackMetadataChanged(const QDBusMessage& message) {
    EXPECT_EQ(message.signature(), "oa{sv}");
    metadataChanged.push_back(message.arguments().value(0).value<QDBusObjectPath>().path());
}

} // namespace kelo::test
