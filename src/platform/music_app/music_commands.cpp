/*
 * Carries out the requests that change playlists or drive the player. An edit passes checkOwn(),
 * then changeOwn() keeps the new entry list in memory and marks it, and saveOwn() later writes the
 * marked files. command() saves before it plays, because the player reads playlists from disk.
 * make() differs by writing its empty file at once, which takes the name on disk.
 */
#include "platform/files/byte_path.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"
#include "platform/music_app/music_objects.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace kelo::music_app {

using script::Descriptor;
using script::Failure;
using script::Outcome;
using script::Specifier;
namespace errors = script::errors;

namespace {

constexpr qint64 privilegeViolation = -10004;

// A playlist name as a file name in the playlist folder: no separators, no control characters
// and no leading dot (which would hide it).
QString fileNameFor(const QString& name) {
    // “../mix” first becomes “.._mix” and then “_._mix”. Trimming comes before the dot test so
    // that blanks in front can't shield a dot: “  .mix” ends as “_mix”.
    QString safe;
    for (const QChar c : name)
        safe += (c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                 c.category() == QChar::Other_Control)
                    ? QLatin1Char('_')
                    : c;
    safe = safe.trimmed().left(200);
    while (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    // Also the result when make() is given no name, as it then passes an empty string.
    return safe.isEmpty() ? QStringLiteral("untitled playlist") : safe;
}

// The player reaches the file's own bytes, whether its name is UTF-8 or not.
QString fileUrl(const QString& path) {
    return BytePath::fileUri(path);
}

} // namespace

// A playlist counts as own when its file lies directly in the playlist folder; one in a subfolder
// is refused. Both sides go through canonicalPath() so that they are compared in one form. Without
// a playlist folder every playlist is refused. nullopt means that the change is allowed.
std::optional<Failure> MusicApplication::Impl::checkOwn(const PlaylistObject& p) const {
    const QString folder = library.playlistFolder();
    if (p.kind == PlaylistObject::Kind::User && !folder.isEmpty() &&
        QFileInfo(PersistentID::canonicalPath(p.playlist.path)).absolutePath() ==
            PersistentID::canonicalPath(folder))
        return std::nullopt;
    const QString name =
        p.kind == PlaylistObject::Kind::User ? p.playlist.name : QStringLiteral("Library");
    return Failure{privilegeViolation,
                   QStringLiteral("Can’t change the playlist “%1”: only playlists of Kelo’s own "
                                  "folder are changed.")
                       .arg(name)};
}

// Replaces the whole entry list in memory and writes nothing. Call checkOwn() first, as ownership
// isn't tested here. Later edits to the same playlist replace the stored copy under the same key,
// so saveOwn() writes the last state.
void MusicApplication::Impl::changeOwn(const LibrarySource::Playlist& p,
                                       const QStringList& entries) {
    LibrarySource::Playlist changed = p;
    changed.entries = entries;
    const QString key = PersistentID::canonicalPath(p.path);
    ownPlaylists.insert(key, changed);
    unsaved.insert(key);
}

// A failed write doesn't stop the remaining ones; the first error is the one returned.
std::optional<Failure> MusicApplication::Impl::saveOwn() {
    std::optional<Failure> failure;
    for (const QString& key : std::as_const(unsaved)) {
        // changeOwn() stores the copy before it marks the key, so a marked key has its entry here.
        const LibrarySource::Playlist& p = ownPlaylists[key];
        if (const auto error = PlaylistFile::write(p.path, p.entries); error && !failure)
            failure =
                Failure{errors::general,
                        QStringLiteral("Can’t write the playlist “%1”: %2").arg(p.name, *error)};
    }
    unsaved.clear();
    return failure;
}

Outcome<Descriptor> MusicApplication::make(const QString& element, const Descriptor& properties) {
    Impl& d = *d_;
    // Both spellings make the same kind of playlist; other elements can't be made.
    if (element != QLatin1String("user playlist") && element != QLatin1String("playlist"))
        return notUnderstood(QStringLiteral("make new %1").arg(element));
    const QString folder = d.library.playlistFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return Failure{errors::general, QStringLiteral("There is no folder for new playlists.")};
    const std::optional<Descriptor> name = properties.field(QStringLiteral("name"));
    const QString base = fileNameFor(name ? name->stringValue() : QString());
    // Never replace a file that is already there: a second playlist of the same name gets a
    // numbered file of its own.
    QString fileBase = base;
    QString path = QDir(folder).absoluteFilePath(fileBase + QStringLiteral(".m3u8"));
    // With “Mix.m3u8” and “Mix 2.m3u” present, the tries are “Mix”, “Mix 2” and “Mix 3”, and the
    // last is taken. Testing both extensions keeps two playlists from sharing a base name.
    for (int n = 2;
         QFileInfo::exists(path) ||
         QFileInfo::exists(QDir(folder).absoluteFilePath(fileBase + QStringLiteral(".m3u")));
         ++n) {
        fileBase = QStringLiteral("%1 %2").arg(base).arg(n);
        path = QDir(folder).absoluteFilePath(fileBase + QStringLiteral(".m3u8"));
    }
    LibrarySource::Playlist p;
    // The name follows the file, so a script that asked for “Mix” may get a playlist called “Mix
    // 2”.
    p.name = fileBase;
    p.path = path;
    if (const auto error = PlaylistFile::write(path, {}))
        return Failure{errors::general,
                       QStringLiteral("Can’t write the playlist “%1”: %2").arg(p.name, *error)};
    // The canonical path and the id are taken once the file exists. The path serves as the key in
    // ownPlaylists, as in changeOwn(). The playlist isn't marked unsaved, because its file already
    // holds the empty list.
    p.path = PersistentID::canonicalPath(path);
    p.id = QString::fromStdString(PersistentID::ofPath(p.path));
    d.ownPlaylists.insert(p.path, p);
    return Descriptor::reference(Impl::referenceTo(PlaylistObject{PlaylistObject::Kind::User, p}));
}

// Takes entries out of a playlist; the song files stay on disk. The reference must name a track
// inside a playlist, so a track without a container is refused.
std::optional<Failure> MusicApplication::remove(const Specifier& s) {
    Impl& d = *d_;
    if (!Impl::designatesTrack(s) || s.form == Specifier::Form::Property || !s.container ||
        !Impl::designatesPlaylist(*s.container))
        return notUnderstood(QStringLiteral("delete %1").arg(s.describe()));
    const Outcome<PlaylistObject> p = d.playlist(*s.container);
    if (auto* f = std::get_if<Failure>(&p)) return *f;
    const PlaylistObject& playlist = std::get<PlaylistObject>(p);
    if (auto f = d.checkOwn(playlist)) return f;
    // Positions are collected instead of paths, so a song listed twice loses just the selected
    // entry. They are gathered before the list changes, since removing one entry would shift those
    // after it.
    QList<qint64> victims;
    if (s.form == Specifier::Form::Every) {
        const Outcome<QList<TrackObject>> all = d.tracks(s);
        if (auto* f = std::get_if<Failure>(&all)) return *f;
        for (const TrackObject& t : std::get<QList<TrackObject>>(all))
            victims.append(t.position);
    } else {
        const Outcome<TrackObject> t = d.track(s);
        if (auto* f = std::get_if<Failure>(&t)) return *f;
        victims.append(std::get<TrackObject>(t).position);
    }
    QStringList kept;
    const QStringList& entries = playlist.playlist.entries;
    // Positions count from 1 and the index from 0: with entries A, B, C and victim 2, index 1 is
    // skipped and A, C are kept.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!victims.contains(i + 1)) kept.append(entries.at(i));
    d.changeOwn(playlist.playlist, kept);
    return std::nullopt;
}

// Appends the path of the track to the playlist; the audio file itself isn't copied.
Outcome<Descriptor> MusicApplication::duplicate(const Specifier& s, const Specifier& to) {
    Impl& d = *d_;
    if (!Impl::designatesTrack(s) || !Impl::designatesPlaylist(to))
        return notUnderstood(QStringLiteral("duplicate %1 to %2").arg(s.describe(), to.describe()));
    const Outcome<TrackObject> t = d.track(s);
    if (auto* f = std::get_if<Failure>(&t)) return *f;
    QString path = std::get<TrackObject>(t).song.path;
    // The file of the current track is learned from the player's metadata. A stream has no local
    // file, so there would be no path to add and the request fails.
    if (std::get<TrackObject>(t).kind == TrackObject::Kind::Current) {
        const Outcome<QVariantMap> meta = d.metadata();
        if (auto* f = std::get_if<Failure>(&meta)) return *f;
        const QUrl url(std::get<QVariantMap>(meta).value(QStringLiteral("xesam:url")).toString());
        if (!url.isLocalFile()) return missing(QStringLiteral("the file of the current track"));
        path = BytePath::ofFileUrl(url);
    }
    const Outcome<PlaylistObject> p = d.playlist(to);
    if (auto* f = std::get_if<Failure>(&p)) return *f;
    const PlaylistObject& playlist = std::get<PlaylistObject>(p);
    // Checked before anything is changed, so a refusal leaves the playlist as it was.
    if (auto f = d.checkOwn(playlist)) return *f;
    const QStringList entries = playlist.playlist.entries + QStringList{path};
    d.changeOwn(playlist.playlist, entries);
    // The size after appending is the position of the new entry, as positions count from 1: a
    // playlist of 3 entries grows to 4, and the reference names entry 4.
    TrackObject copy{TrackObject::Kind::Entry, std::get<TrackObject>(t).song, playlist.playlist.id,
                     entries.size()};
    return Descriptor::reference(Impl::referenceTo(copy));
}

Outcome<Descriptor> MusicApplication::command(const QString& name,
                                              const std::optional<Descriptor>& direct) {
    Impl& d = *d_;
    const char* player = MprisClient::playerInterface;
    // The destructor runs on every way out, failures included, because a command whose answer was
    // lost may still have changed the player.
    struct Invalidate {
        Impl& d;
        ~Invalidate() { d.invalidate(); }
    } invalidate{d};
    auto done = [](const std::optional<Failure>& f) -> Outcome<Descriptor> {
        if (f) return *f;
        return Descriptor();
    };
    if (name == QLatin1String("playpause"))
        return done(d.mpris.call(player, QStringLiteral("PlayPause")));
    if (name == QLatin1String("pause")) return done(d.mpris.call(player, QStringLiteral("Pause")));
    if (name == QLatin1String("stop")) return done(d.mpris.call(player, QStringLiteral("Stop")));
    if (name == QLatin1String("next track"))
        return done(d.mpris.call(player, QStringLiteral("Next")));
    if (name == QLatin1String("previous track"))
        return done(d.mpris.call(player, QStringLiteral("Previous")));
    // Restarts the current track by moving to its beginning. Without a current track there is
    // nothing to restart, and the command succeeds without a call; other failures are returned.
    if (name == QLatin1String("back track")) {
        const Outcome<QString> id = d.currentTrackId();
        if (auto* f = std::get_if<Failure>(&id))
            return f->number == errors::missingObject ? Outcome<Descriptor>(Descriptor())
                                                      : Outcome<Descriptor>(*f);
        // SetPosition takes an object path and a 64-bit integer. The explicit types matter, since
        // a plain string or int would give the message another signature.
        return done(d.mpris.call(player, QStringLiteral("SetPosition"),
                                 {QVariant::fromValue(QDBusObjectPath(std::get<QString>(id))),
                                  QVariant::fromValue(qlonglong(0))}));
    }
    // Other names end here, so the code below deals with play alone.
    if (name != QLatin1String("play")) return notUnderstood(name);
    // The player reads playlist files itself: they must hold what the script put in them.
    if (auto f = d.saveOwn()) return *f;

    // A bare play leaves the choice of what to play to the player.
    if (!direct) return done(d.mpris.call(player, QStringLiteral("Play")));
    // Only a reference can be played; plain text, even the name of a song, is refused.
    if (direct->kind() != Descriptor::Kind::Reference || !direct->specifier())
        return notUnderstood(QStringLiteral("play %1").arg(direct->stringValue()));
    const Specifier& s = *direct->specifier();
    auto open = [&](const QString& path) {
        return done(d.mpris.call(player, QStringLiteral("OpenUri"), {fileUrl(path)}));
    };
    if (Impl::designatesTrack(s)) {
        const Outcome<TrackObject> t = d.track(s);
        if (auto* f = std::get_if<Failure>(&t)) return *f;
        // The current track is already the player's own, so Play is enough and no path is needed.
        if (std::get<TrackObject>(t).kind == TrackObject::Kind::Current)
            return done(d.mpris.call(player, QStringLiteral("Play")));
        return open(std::get<TrackObject>(t).song.path);
    }
    if (Impl::designatesPlaylist(s)) {
        const Outcome<PlaylistObject> p = d.playlist(s);
        if (auto* f = std::get_if<Failure>(&p)) return *f;
        const PlaylistObject& playlist = std::get<PlaylistObject>(p);
        switch (playlist.kind) {
        case PlaylistObject::Kind::Current:
            return done(d.mpris.call(player, QStringLiteral("Play")));
        case PlaylistObject::Kind::User: {
            // The player reads the file itself. With no entries in it (the queue when none of
            // its ids was found) playback stops, as at the end of a list, and the script goes on.
            const PlaylistFile::Contents file = PlaylistFile::read(playlist.playlist.path);
            // A file that can't be read isn't taken for an empty one: it goes on to OpenUri, and
            // the player's answer decides.
            if (file.ok() && file.entries.isEmpty())
                return done(d.mpris.call(player, QStringLiteral("Stop")));
            return open(playlist.playlist.path);
        }
        case PlaylistObject::Kind::Library: {
            // The player takes the library as one hidden playlist file of all its songs.
            const QString folder = d.library.playlistFolder();
            if (folder.isEmpty() || !QDir().mkpath(folder))
                return Failure{errors::general,
                               QStringLiteral("There is no folder for playlists.")};
            // The list is rebuilt on each such play, so it holds the songs the library reports at
            // that moment.
            QStringList paths;
            for (const LibrarySource::Song& song : d.library.songs())
                paths.append(song.path);
            // fileNameFor() doesn't return names with a leading dot, so make() can't produce a
            // playlist of this name.
            const QString path =
                QDir(folder).absoluteFilePath(QStringLiteral(".Kelo Library.m3u8"));
            if (const auto error = PlaylistFile::write(path, paths))
                return Failure{errors::general,
                               QStringLiteral("Can’t write the library list: %1").arg(*error)};
            return open(path);
        }
        }
    }
    // Reached by references that designate neither a track nor a playlist.
    return notUnderstood(QStringLiteral("play %1").arg(s.describe()));
}

} // namespace kelo::music_app
