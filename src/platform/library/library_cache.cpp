/*
 * Keeps the stamp and tags of each audio file in an SQLite table, so that a later run can load
 * them instead of parsing the files again. The constructor opens the database, loadAll() reads
 * every row, and update() writes changes and removals. All three treat the data as disposable: a
 * corrupt database is deleted and made anew, while other lasting errors switch the cache off. A
 * null `db_` is the sign of that state, with the cause in `problem_`, and the calls then return
 * without touching the disk.
 */
#include "platform/library/library_cache.h"

#include "platform/files/byte_path.h"
#include "platform/library/sqlite_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelo {

namespace {

// Raise this when stored rows lose their meaning though the columns stay the same; open() then
// discards the old table.
constexpr int schemaVersion = 2;

// Also run on an in-memory database to learn the expected columns. The insert in update() names no
// columns, so it relies on this order. The tag columns may be null because a file that is not
// readable has none.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS files (
  path TEXT PRIMARY KEY NOT NULL,
  size INTEGER NOT NULL,
  mtime_ns INTEGER NOT NULL,
  ctime_ns INTEGER NOT NULL,
  inode INTEGER NOT NULL,
  readable INTEGER NOT NULL,
  title TEXT, artist TEXT, album TEXT, album_artist TEXT, genre TEXT,
  track INTEGER, disc INTEGER, duration_ms INTEGER, has_picture INTEGER
) WITHOUT ROWID;
)sql";

// The low byte of an extended SQLite code is its primary code: 267 is 11 + 256, so it counts as
// 11, SQLITE_CORRUPT.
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

// A path is kept as its own bytes, which is its UTF-8 where it is valid UTF-8: the cache of a
// name that is not finds it again exactly, and the rows of every other name stay as they were.
std::string pathBytes(const QString& path) {
    return BytePath::toBytes(path).toStdString();
}

QString pathOf(const Sqlite::Statement& statement, int column) {
    const std::string_view value = statement.text(column);
    return BytePath::fromBytes(QByteArrayView(value.data(), qsizetype(value.size())));
}

// The side files must go with the database, since a left-over journal belongs to the old contents.
// Callers close the connection first.
void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + suffix);
}

// The columns of the table `files` as the database holds them: name, type, not null, key.
std::string columnsOf(Sqlite::Database& db) {
    std::string columns;
    Sqlite::Statement info(db, "PRAGMA table_info(files)");
    while (info.step()) {
        for (int column : {1, 2, 3, 5}) {
            columns += info.text(column);
            columns += '|';
        }
        columns += '\n';
    }
    return columns;
}

// Letting SQLite describe the schema itself keeps the comparison in step with the schema text,
// with no second list to maintain.
const std::string& expectedColumns() {
    static const std::string columns = [] {
        Sqlite::Database db(":memory:");
        db.exec(schema);
        return columnsOf(db);
    }();
    return columns;
}

bool intact(Sqlite::Database& db) {
    try {
        Sqlite::Statement check(db, "PRAGMA quick_check");
        // A sound database answers with the single row "ok"; any other text describes damage, and
        // an error while checking counts as damage too.
        return check.step() && check.text(0) == "ok";
    } catch (const Sqlite::Error&) {
        return false;
    }
}

} // namespace

LibraryCache::LibraryCache(const QString& path) : path_(path) {
    if (path.isEmpty()) {
        problem_ = QStringLiteral("no cache file");
        return;
    }
    try {
        open();
    } catch (const Sqlite::Error& error) {
        db_.reset();
        // Errors such as a refused permission say nothing against the contents, so the files are
        // left in place.
        if (!isCorruption(error.code())) {
            disable(QString::fromUtf8(error.what()));
            return;
        }
        // Not a database, or a damaged one: it holds nothing that a reading cannot make again.
        removeDatabaseFiles(path_);
        // Tried once more only; a second failure of any kind leaves the cache off.
        try {
            open();
        } catch (const Sqlite::Error& again) {
            disable(QString::fromUtf8(again.what()));
        }
    }
}

LibraryCache::~LibraryCache() = default;

// Throws Sqlite::Error on failure and may leave `db_` set, so callers must reset or disable it.
void LibraryCache::open() {
    db_.reset();
    // SQLite creates a missing database file but not its folders.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    db_ = std::make_unique<Sqlite::Database>(BytePath::toBytes(path_).toStdString());
    // Waits up to 250 ms for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_->handle(), 250);
    {
        Sqlite::Statement version(*db_, "PRAGMA user_version");
        version.step();
        const bool current = version.int64(0) == schemaVersion;
        // Ends the read, as an unfinished statement on this connection could make the DROP below
        // fail with a lock error.
        version.reset();
        // A new file has user_version 0 and no table, so it takes the branch below just to be
        // stamped with the version. An empty result alone is no mismatch.
        const std::string columns = columnsOf(*db_);
        // Another version's table, or one that is not what this version makes, is made anew.
        if (!current || (!columns.empty() && columns != expectedColumns())) {
            db_->exec("DROP TABLE IF EXISTS files");
            db_->exec(("PRAGMA user_version = " + std::to_string(schemaVersion)).c_str());
        }
    }
    db_->exec(schema);
    // With WAL, NORMAL syncs at checkpoints rather than at each commit. A power cut may lose the
    // latest commits but leaves the database consistent, which suits data that can be read again.
    db_->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
}

// Chooses between switching off and starting afresh. Busy comes first, because a database that
// another connection is using must not be deleted. It is called from catch blocks, when the
// statements of the failed call have already been destroyed, so the connection can be closed here.
void LibraryCache::recover(const Sqlite::Error& error) {
    if (error.isBusy() || !db_) {
        disable(QString::fromUtf8(error.what()));
        return;
    }
    // An error that does not itself report corruption may still stem from it, so the contents are
    // checked before the files are given up.
    if (!isCorruption(error.code()) && intact(*db_)) {
        disable(QString::fromUtf8(error.what()));
        return;
    }
    db_.reset();
    removeDatabaseFiles(path_);
    try {
        open();
    } catch (const Sqlite::Error& again) {
        disable(QString::fromUtf8(again.what()));
    }
}

void LibraryCache::disable(const QString& why) {
    db_.reset();
    problem_ = why;
}

std::unordered_map<QString, CachedFile> LibraryCache::loadAll() {
    std::unordered_map<QString, CachedFile> files;
    if (!db_) return files;
    try {
        Sqlite::Statement select(*db_, "SELECT path, size, mtime_ns, ctime_ns, inode, readable, "
                                       "title, artist, album, album_artist, genre, track, disc, "
                                       "duration_ms, has_picture FROM files");
        while (select.step()) {
            CachedFile file;
            // The inode is unsigned but SQLite integers are signed; the casts on writing and
            // reading cancel out, so a value of 2^64 - 1 is stored as -1 and comes back unchanged.
            file.stamp = {select.int64(1), select.int64(2), select.int64(3),
                          std::uint64_t(select.int64(4))};
            // An unreadable file keeps its stamp with no tags, so the cache remembers that outcome
            // as well.
            if (select.int64(5) != 0) {
                AudioTags tags;
                tags.title = text(select, 6);
                tags.artist = text(select, 7);
                tags.album = text(select, 8);
                tags.albumArtist = text(select, 9);
                tags.genre = text(select, 10);
                tags.trackNumber = select.int64(11);
                tags.discNumber = select.int64(12);
                tags.durationMs = select.int64(13);
                tags.hasPicture = select.int64(14) != 0;
                file.tags = std::move(tags);
            }
            files.emplace(pathOf(select, 0), std::move(file));
        }
    } catch (const Sqlite::Error& error) {
        // All or nothing: rows read before the error are not returned.
        files.clear();
        recover(error);
    }
    return files;
}

bool LibraryCache::update(const std::vector<std::pair<QString, CachedFile>>& changed,
                          const std::vector<QString>& removed) {
    // With nothing to do this succeeds even when the cache is off.
    if (changed.empty() && removed.empty()) return true;
    if (!db_) return false;
    try {
        // Changes and removals share one transaction, committed after the last of them.
        Sqlite::Transaction transaction(*db_);
        Sqlite::Statement insert(*db_, "INSERT OR REPLACE INTO files VALUES (?1, ?2, ?3, ?4, ?5, "
                                       "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
        for (const auto& [path, file] : changed) {
            // Parameters count from 1 but result columns from 0, so the size is ?2 here and column
            // 1 in loadAll().
            insert.bind(1, pathBytes(path));
            insert.bind(2, file.stamp.size);
            insert.bind(3, file.stamp.mtimeNs);
            insert.bind(4, file.stamp.ctimeNs);
            insert.bind(5, std::int64_t(file.stamp.inode));
            insert.bind(6, std::int64_t(file.tags ? 1 : 0));
            if (file.tags) {
                const AudioTags& tags = *file.tags;
                insert.bind(7, utf8(tags.title));
                insert.bind(8, utf8(tags.artist));
                insert.bind(9, utf8(tags.album));
                insert.bind(10, utf8(tags.albumArtist));
                insert.bind(11, utf8(tags.genre));
                insert.bind(12, tags.trackNumber);
                insert.bind(13, tags.discNumber);
                insert.bind(14, tags.durationMs);
                insert.bind(15, std::int64_t(tags.hasPicture ? 1 : 0));
            }
            insert.step();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            insert.reset();
        }
        // Removals run after the inserts, so a path in both lists ends up removed.
        Sqlite::Statement erase(*db_, "DELETE FROM files WHERE path = ?1");
        for (const QString& path : removed) {
            erase.bind(1, pathBytes(path));
            erase.step();
            erase.reset();
        }
        transaction.commit();
        return true;
    } catch (const Sqlite::Error& error) {
        // A busy cache stays as it was and is refreshed by a later reading.
        recover(error);
        return false;
    }
}

} // namespace kelo
