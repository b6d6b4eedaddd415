/*
 * Builds a small music library in a temporary folder and reads a running player's state over the
 * session bus. The constructor works in order: folders and environment, then sound, tags and id
 * for each song, then the cover and the playlist. The first failure puts its text in error_ and
 * ends the work, so ok() must be checked before the songs or the playlist are used. The free
 * functions share no state with the fixture and give an empty value, or 0 for the process id, when
 * the player doesn't answer.
 */
#include "music_fixture.h"

#include "platform/library/persistent_id.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QUrl>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace kelo::testing {

namespace {

const QString service = QStringLiteral("org.mpris.MediaPlayer2.kelo");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

// Returns an empty string on success, otherwise the error text. The added buffer makes up for the
// rounding down: 5 seconds give 220500 / 1024 = 215, plus 1, so 216 buffers or about 5.02 seconds,
// never less than asked.
QString generate(const QString& path, int seconds, int frequency) {
    // 44100 Hz in buffers of 1024 samples.
    const int buffers = seconds * 44100 / 1024 + 1;
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {QStringLiteral("-q"), QStringLiteral("audiotestsrc"),
               QStringLiteral("num-buffers=%1").arg(buffers),
               QStringLiteral("freq=%1").arg(frequency), QStringLiteral("!"),
               QStringLiteral("audioconvert"), QStringLiteral("!"), QStringLiteral("flacenc"),
               QStringLiteral("!"), QStringLiteral("filesink"),
               QStringLiteral("location=%1").arg(path)});
    // A program that could not be started also ends up here, since waiting for it returns false;
    // the limit is 30 seconds per file.
    if (!gst.waitForFinished(30000) || gst.exitCode() != 0)
        return QStringLiteral("gst-launch-1.0 failed for %1: %2")
            .arg(path, QString::fromUtf8(gst.readAllStandardError()));
    return {};
}

QString tag(const MusicFixture::Song& song) {
    TagLib::FileRef file(QFile::encodeName(song.path).constData());
    if (file.isNull() || !file.tag()) return QStringLiteral("TagLib cannot open %1").arg(song.path);
    // Names the encoding, as TagLib would otherwise take the bytes for Latin-1 and spoil the "é"
    // in the titles.
    const auto text = [](const QString& s) {
        return TagLib::String(s.toStdString(), TagLib::String::UTF8);
    };
    file.tag()->setTitle(text(song.title));
    file.tag()->setArtist(text(song.artist));
    file.tag()->setAlbum(text(song.album));
    if (!file.save()) return QStringLiteral("TagLib cannot save %1").arg(song.path);
    return {};
}

} // namespace

// Needs at least four songs, because the playlist uses indexes 0 to 3; with fewer, the fixture
// ends with an error.
MusicFixture::MusicFixture(int songs, int seconds) {
    if (!root_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    const QDir root(root_.path());
    for (const char* folder : {"library/Artist", "config", "cache", "data"})
        root.mkpath(folder);
    // These apply to the whole process and are inherited by programs started later, so the fixture
    // must exist before whatever reads them. They are not put back when it is destroyed.
    qputenv("KELO_LIBRARY", QFile::encodeName(root.filePath("library")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath("cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
    // A value left over from the surrounding shell must not reach the test.
    qunsetenv("KELO_PLAYER");

    for (int i = 0; i < songs; ++i) {
        Song song;
        song.path = PersistentID::canonicalPath(root.filePath(
            QStringLiteral("library/Artist/%1 Song.flac").arg(i + 1, 2, 10, QChar('0'))));
        // The quotes and the accented letter make each title a check on escaping and encoding
        // along the way.
        song.title = QStringLiteral("Song %1 \"é\"").arg(i + 1);
        song.artist = QStringLiteral("Artist");
        // With four songs, two go to each album; with five, the first album gets two and the
        // second three.
        song.album = QStringLiteral("Album %1").arg(i < songs / 2 ? 1 : 2);
        // Each song gets its own pitch: 220 Hz, 330 Hz, 440 Hz and so on.
        error_ = generate(song.path, seconds, 220 + 110 * i);
        if (error_.isEmpty()) error_ = tag(song);
        if (!error_.isEmpty()) return;
        // Taken again now that the file exists, and before the id, which is computed from this
        // path.
        song.path = PersistentID::canonicalPath(song.path);
        song.id = QString::fromStdString(PersistentID::ofCanonicalPath(song.path));
        songs_ << song;
    }

    QImage cover(8, 8, QImage::Format_RGB32);
    cover.fill(Qt::red);
    if (!cover.save(root.filePath(QStringLiteral("library/Artist/cover.png")))) {
        error_ = QStringLiteral("cannot write the cover");
        return;
    }

    playlistPath_ = root.filePath(QStringLiteral("library/Mix.m3u"));
    QFile playlist(playlistPath_);
    // The count is tested first, so too few songs leave no playlist file behind.
    if (songs < 4 || !playlist.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("cannot write the playlist");
        return;
    }
    // Entries are relative to the playlist's own folder, as in "Artist/01 Song.flac".
    // playlistTrackIDs() repeats this order by hand, so change both together.
    for (int index : {0, 2, 3, 1})
        playlist.write(
            QStringLiteral("Artist/%1\n").arg(QFileInfo(songs_[index].path).fileName()).toUtf8());
    // Closing writes out what is still buffered, so that a reader finds the whole list.
    playlist.close();
    playlistPath_ = PersistentID::canonicalPath(playlistPath_);
}

QString MusicFixture::playlistID() const {
    return QString::fromStdString(PersistentID::ofCanonicalPath(playlistPath_));
}

// Indexes four songs without a check, so call it after ok() has returned true.
QList<QString> MusicFixture::playlistTrackIDs() const {
    return {songs_[0].id, songs_[2].id, songs_[3].id, songs_[1].id};
}

// Lies below the XDG_DATA_HOME set in the constructor, which creates "data" but not the folders
// inside it.
QString MusicFixture::playlistFolder() const {
    return QDir(root_.path()).filePath(QStringLiteral("data/kelo/playlists"));
}

QVariant mprisProperty(const QString& interface, const QString& name) {
    const QString full = interface.isEmpty()
                             ? QStringLiteral("org.mpris.MediaPlayer2")
                             : QStringLiteral("org.mpris.MediaPlayer2.") + interface;
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << full << name;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Get wraps the property in a D-Bus variant, which has to be opened to reach the value itself.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QVariantMap mprisMetadata() {
    const QVariant value = mprisProperty(QStringLiteral("Player"), QStringLiteral("Metadata"));
    QVariantMap metadata;
    // A map inside a variant usually arrives as a QDBusArgument still to be decoded; the other
    // branch takes a plain map, and turns a failed read into an empty one.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> metadata;
    else
        metadata = value.toMap();
    return metadata;
}

// Takes two calls: the Tracks property gives the object paths, then GetTracksMetadata gives one
// map for each of them.
QStringList mprisTrackPaths() {
    const QVariant tracks = mprisProperty(QStringLiteral("TrackList"), QStringLiteral("Tracks"));
    QList<QDBusObjectPath> ids;
    if (tracks.canConvert<QDBusArgument>())
        tracks.value<QDBusArgument>() >> ids;
    else
        ids = tracks.value<QList<QDBusObjectPath>>();
    if (ids.isEmpty()) return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, objectPath, QStringLiteral("org.mpris.MediaPlayer2.TrackList"),
        QStringLiteral("GetTracksMetadata"));
    call << QVariant::fromValue(ids);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    QStringList urls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return urls;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    // Each extraction takes one map and moves on, which is what ends the loop. A track without a
    // URL adds an empty string, so positions still match the tracks.
    while (!list.atEnd()) {
        QVariantMap metadata;
        list >> metadata;
        urls << QUrl(metadata.value(QStringLiteral("xesam:url")).toString()).toLocalFile();
    }
    list.endArray();
    return urls;
}

uint playerPid() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus || !bus->isServiceRegistered(service)) return 0;
    // The player may leave the bus after the check above, so the reply is tested as well.
    const QDBusReply<uint> pid = bus->servicePid(service);
    return pid.isValid() ? pid.value() : 0;
}

} // namespace kelo::testing
