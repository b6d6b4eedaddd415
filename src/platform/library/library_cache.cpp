#include "platform/library/library_cache.h"

#include "platform/library/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelo {

namespace {

constexpr int schemaVersion = 1;

const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS files (
  path TEXT PRIMARY KEY NOT NULL,
  size INTEGER NOT NULL,
  mtime_ns INTEGER NOT NULL,
  readable INTEGER NOT NULL,
  title TEXT, artist TEXT, album TEXT, album_artist TEXT, genre TEXT,
  track INTEGER, disc INTEGER, duration_ms INTEGER, has_picture INTEGER
) WITHOUT ROWID;
)sql";

bool isCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

QString text(const Sqlite::Statement& statement, int column) {
    const std::string_view value = statement.text(column);
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

std::string utf8(const QString& value) {
    return value.toStdString();
}

void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + suffix);
}

} // namespace

LibraryCache::LibraryCache(const QString& path) {
    if (path.isEmpty()) {
        problem_ = QStringLiteral("no cache file");
        return;
    }
    try {
        open(path);
    } catch (const Sqlite::Error& error) {
        db_.reset();
        if (!isCorruption(error.code())) {
            disable(QString::fromUtf8(error.what()));
            return;
        }
        // Not a database, or a damaged one: it holds nothing that a reading cannot make again.
        removeDatabaseFiles(path);
        try {
            open(path);
        } catch (const Sqlite::Error& again) {
            db_.reset();
            disable(QString::fromUtf8(again.what()));
        }
    }
}

LibraryCache::~LibraryCache() = default;

void LibraryCache::open(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    db_ = std::make_unique<Sqlite::Database>(QFile::encodeName(path).toStdString());
    sqlite3_busy_timeout(db_->handle(), 250);
    {
        Sqlite::Statement version(*db_, "PRAGMA user_version");
        version.step();
        if (version.int64(0) != schemaVersion) {
            db_->exec("DROP TABLE IF EXISTS files");
            db_->exec(("PRAGMA user_version = " + std::to_string(schemaVersion)).c_str());
        }
    }
    db_->exec(schema);
    db_->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
    // Checks the whole file once, so that damage shows here and not in the middle of a reading.
    Sqlite::Statement check(*db_, "PRAGMA quick_check");
    if (check.step() && check.text(0) != "ok") throw Sqlite::Error(SQLITE_CORRUPT, "damaged cache");
}

void LibraryCache::disable(const QString& why) {
    db_.reset();
    problem_ = why;
}

std::unordered_map<QString, CachedFile> LibraryCache::loadAll() {
    std::unordered_map<QString, CachedFile> files;
    if (!db_) return files;
    try {
        Sqlite::Statement select(*db_, "SELECT path, size, mtime_ns, readable, title, artist, "
                                       "album, album_artist, genre, track, disc, duration_ms, "
                                       "has_picture FROM files");
        while (select.step()) {
            CachedFile file;
            file.size = select.int64(1);
            file.mtimeNs = select.int64(2);
            if (select.int64(3) != 0) {
                AudioTags tags;
                tags.title = text(select, 4);
                tags.artist = text(select, 5);
                tags.album = text(select, 6);
                tags.albumArtist = text(select, 7);
                tags.genre = text(select, 8);
                tags.trackNumber = select.int64(9);
                tags.discNumber = select.int64(10);
                tags.durationMs = select.int64(11);
                tags.hasPicture = select.int64(12) != 0;
                file.tags = std::move(tags);
            }
            files.emplace(text(select, 0), std::move(file));
        }
    } catch (const Sqlite::Error& error) {
        files.clear();
        disable(QString::fromUtf8(error.what()));
    }
    return files;
}

void LibraryCache::update(const std::vector<std::pair<QString, CachedFile>>& changed,
                          const std::vector<QString>& removed) {
    if (!db_ || (changed.empty() && removed.empty())) return;
    try {
        Sqlite::Transaction transaction(*db_);
        Sqlite::Statement insert(*db_, "INSERT OR REPLACE INTO files VALUES "
                                       "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        for (const auto& [path, file] : changed) {
            insert.bind(1, utf8(path));
            insert.bind(2, file.size);
            insert.bind(3, file.mtimeNs);
            insert.bind(4, std::int64_t(file.tags ? 1 : 0));
            if (file.tags) {
                const AudioTags& tags = *file.tags;
                insert.bind(5, utf8(tags.title));
                insert.bind(6, utf8(tags.artist));
                insert.bind(7, utf8(tags.album));
                insert.bind(8, utf8(tags.albumArtist));
                insert.bind(9, utf8(tags.genre));
                insert.bind(10, tags.trackNumber);
                insert.bind(11, tags.discNumber);
                insert.bind(12, tags.durationMs);
                insert.bind(13, std::int64_t(tags.hasPicture ? 1 : 0));
            }
            insert.step();
            insert.reset();
        }
        Sqlite::Statement erase(*db_, "DELETE FROM files WHERE path = ?1");
        for (const QString& path : removed) {
            erase.bind(1, utf8(path));
            erase.step();
            erase.reset();
        }
        transaction.commit();
    } catch (const Sqlite::Error& error) {
        // A busy cache stays as it was and is refreshed by a later reading.
        if (!error.isBusy()) disable(QString::fromUtf8(error.what()));
    }
}

} // namespace kelo
