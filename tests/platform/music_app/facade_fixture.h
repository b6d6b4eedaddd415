/*
 * Gives the facade tests a disposable setting: a folder with five tiny files posing as songs, a
 * fake player on the session bus, and a MusicApplication that scripts reach under the name
 * "Music". A test fills the fake's property map, runs a script through run or tell, then compares
 * the literal result and the calls the fake recorded. The script runs on a worker thread while the
 * calling thread keeps processing events, because the fake has to answer the bus calls that the
 * script waits for. Property maps are replaced under the fake's mutex, since its message handler
 * reads them.
 */
#pragma once

#include "fake_mpris_player.h"
#include "platform/library/persistent_id.h"
#include "platform/library/playlist_file.h"
#include "platform/music_app/music_application.h"
#include "platform/script/comparison.h"
#include "platform/script/script.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

// Readable failure output: values are compared as standard strings.
inline std::string str(const QString& text) {
    return text.toStdString();
}
inline std::string str(const QStringList& list) {
    return list.join(QStringLiteral(" | ")).toStdString();
}
inline std::string str(const QByteArray& bytes) {
    return bytes.toStdString();
}
// Lets EXPECT_QEQ take counts such as entries.size() next to texts and lists.
template <class T>
requires std::is_arithmetic_v<T> std::string str(T value) {
    return std::to_string(value);
}
#define EXPECT_QEQ(a, b) EXPECT_EQ(str(a), str(b))

namespace kelo::music_app::testing {

// A library of a few song files made by the test, one playlist file in the music folder and
// the own playlist folder under the data folder.
class FakeLibrary : public LibrarySource {
public:
    // Song numbers start at 1 and list indexes at 0, so song1.ogg is songs_[0]. The one-byte files
    // exist on disk but hold no audio.
    explicit FakeLibrary(const QString& root) {
        QDir(root).mkpath(QStringLiteral("Music"));
        music_ = QDir(root).absoluteFilePath(QStringLiteral("Music"));
        own_ = QDir(root).absoluteFilePath(QStringLiteral("data/kelo/playlists"));
        for (int i = 1; i <= 5; ++i) {
            const QString path = QDir(music_).absoluteFilePath(QStringLiteral("song%1.ogg").arg(i));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            file.close();
            const QString canonical = PersistentID::canonicalPath(path);
            songs_.append(Song{QString::fromStdString(PersistentID::ofPath(canonical)), canonical,
                               QStringLiteral("Song %1").arg(i), QStringLiteral("Artist"),
                               QStringLiteral("Album"), 60.0 + i});
        }
        const QString mix = QDir(music_).absoluteFilePath(QStringLiteral("Mix.m3u8"));
        QFile file(mix);
        file.open(QIODevice::WriteOnly);
        // The entries are relative names and out of library order (songs 3, 1, 5), so a position
        // in the playlist cannot be mistaken for a position in the library. The indexes 2, 0, 4
        // below name the same songs.
        file.write("song3.ogg\nsong1.ogg\nsong5.ogg\n");
        file.close();
        mix_ = Playlist{QString::fromStdString(PersistentID::ofPath(mix)),
                        QStringLiteral("Mix"),
                        PersistentID::canonicalPath(mix),
                        {songs_[2].path, songs_[0].path, songs_[4].path}};
    }

    QList<Song> songs() override { return songs_; }
    // Letter case in the identifier does not matter; an unknown identifier gives nullopt.
    std::optional<Song> song(const QString& id) override {
        for (const Song& s : songs_)
            if (s.id.compare(id, Qt::CaseInsensitive) == 0) return s;
        return std::nullopt;
    }
    // Like the music-folder library, it reads the own folder's files on every call.
    QList<Playlist> playlists() override {
        QList<Playlist> out{mix_};
        // The constructor computes own_ without creating it, so Mix is the sole playlist until
        // that folder exists. Without QDir::Hidden the listing also leaves out names that start
        // with a dot.
        for (const QFileInfo& file :
             QDir(own_).entryInfoList({QStringLiteral("*.m3u8")}, QDir::Files)) {
            const QString path = PersistentID::canonicalPath(file.absoluteFilePath());
            out.append(Playlist{QString::fromStdString(PersistentID::ofPath(path)),
                                file.completeBaseName(), path, PlaylistFile::read(path).entries});
        }
        return out;
    }
    QString playlistFolder() override { return own_; }
    // Song 1 alone has artwork, so tests can reach both the found and the missing case.
    QByteArray artwork(const QString& songPath) override {
        return songPath == songs_[0].path ? QByteArray("library-art") : QByteArray();
    }

    const QList<Song>& allSongs() const { return songs_; }
    const Playlist& mix() const { return mix_; }
    const QString& ownFolder() const { return own_; }

private:
    QString music_, own_;
    QList<Song> songs_;
    Playlist mix_;
};

// Runs scripts against the facade on a worker thread while the test thread serves the fake
// player's bus traffic.
class FacadeFixture : public ::testing::Test {
protected:
    // The fake and the facade must get the same name, since both derive the bus name from it. The
    // timeout is a parameter so that a test of an unresponsive player can shorten it.
    explicit FacadeFixture(std::chrono::milliseconds timeout = std::chrono::seconds(2))
        : library(dir.path()), fake(QStringLiteral("kelotest")),
          music(library, QStringLiteral("kelotest"), timeout) {
        environment.add(QStringLiteral("Music"), music);
    }

    // This cannot move to the constructor, because ASSERT macros return from the function they
    // stand in.
    void SetUp() override { ASSERT_TRUE(fake.start()); }

    template <class F> auto onWorker(F work) {
        auto future = QtConcurrent::run(work);
        // Simply waiting for the future here would leave the fake unable to answer, and the script
        // would run into its timeout.
        while (!future.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return future.result();
    }

    std::variant<script::Descriptor, script::Failure> execute(const QString& source) {
        return onWorker([this, source] {
            const script::CompiledScript script(source, environment);
            return script.execute(environment);
        });
    }

    // The result in its literal form, or "error <number>".
    QString run(const QString& source) {
        const auto outcome = execute(source);
        // A failure that carries no number shows as "error 0".
        if (const auto* f = std::get_if<script::Failure>(&outcome))
            return QStringLiteral("error %1").arg(f->number.value_or(0));
        return script::literalForm(std::get<script::Descriptor>(outcome));
    }

    QString tell(const QString& body) {
        return run(QStringLiteral("tell application \"Music\"\n") + body +
                   QStringLiteral("\nend tell"));
    }

    void setPlayer(const QVariantMap& properties) {
        // The map is replaced whole, so a key left out of properties is then missing from the
        // player.
        QMutexLocker lock(&fake.mutex);
        fake.player = properties;
    }
    void setTrackList(const QStringList& tracks);

    static QString url(const QString& path) {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }

    // The order of these members matters: library is built inside dir, and music is built on
    // library. Destruction runs backwards, so the folder goes last.
    QTemporaryDir dir;
    FakeLibrary library;
    FakeMprisPlayer fake;
    MusicApplication music;
    script::Environment environment;
};

} // namespace kelo::music_app::testing
