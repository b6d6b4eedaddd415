#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

namespace kelo {

// The per-user key-value store: one JSON object in a file, values keeping their JSON types.
// A missing, unreadable or corrupt file, or a folder that cannot be read, reads as an empty
// store and is left as it is by reading; a folder that cannot be read is said at once. A write
// takes the lock file "<path>.lock", reads the file again and changes only the keys this store set,
// so that two processes never undo each other's choices; it replaces the whole file atomically, the
// new bytes synced to the disk first, and never writes over a file that exists but cannot be read.
// The first write over a corrupt file first keeps its bytes in a new numbered copy
// "<path>.corrupt.N" (the five newest copies are kept), and does not replace the file when that
// copy cannot be made. A failed write changes no file and keeps the value in memory, to be written
// with the next write. UI thread only.
class DefaultsStore {
public:
    // Reads the file at `path` once; nothing is written until the first setValue.
    explicit DefaultsStore(QString path);

    // $XDG_CONFIG_HOME/kelo/defaults.json (~/.config/kelo/defaults.json when unset).
    static QString defaultPath();

    const QString& path() const { return path_; }
    // The stored value, or an undefined QJsonValue when the key is absent: what construction
    // read, then what the last write found in the file, with this store's own values.
    QJsonValue value(const QString& key) const { return values_.value(key); }
    bool contains(const QString& key) const { return values_.contains(key); }
    const QJsonObject& values() const { return values_; }

    // Sets the value and writes the file at once. Returns false (with a warning) when the file
    // could not be written; the value is kept in memory all the same.
    bool setValue(const QString& key, const QJsonValue& value);
    // Why the last read or write failed; empty after a success.
    const QString& lastError() const { return lastError_; }

private:
    // Why the file's folder cannot be looked into (it is there but closed to this user), or
    // empty; such a store reads as empty and writes nothing.
    QString unreadableFolder() const;
    // Reads the file as the constructor describes, setting lastError_, leaveFile_ and corrupt_.
    QJsonObject readFile();
    bool write();
    bool keepCorruptCopy();
    // Records and reports why a write did not happen; returns false.
    bool failWrite(const QString& why);

    QString path_;
    QJsonObject values_;
    // Keys set here that no write has stored yet.
    QSet<QString> unsaved_;
    QString lastError_;
    bool leaveFile_ = false;
    // The file held no JSON object; its bytes have not been kept aside yet.
    bool corrupt_ = false;
};

} // namespace kelo
