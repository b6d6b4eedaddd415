#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace kelo {

// The per-user key-value store: one JSON object in a file, values keeping their JSON types.
// A missing, unreadable or corrupt file reads as an empty store and is left as it is by
// reading; every write replaces the whole file atomically, keeping keys this program does not
// know, except that a file which exists but cannot be read is never written over. The first
// write over a corrupt file first keeps its bytes in "<path>.corrupt" (replacing an older copy),
// and does not replace the file when that copy cannot be made. A failed write keeps the value
// in memory and the old file intact. UI thread only.
class DefaultsStore {
public:
    // Reads the file at `path` once; nothing is written until the first setValue.
    explicit DefaultsStore(QString path);

    // $XDG_CONFIG_HOME/kelo/defaults.json (~/.config/kelo/defaults.json when unset).
    static QString defaultPath();

    const QString& path() const { return path_; }
    // The stored value, or an undefined QJsonValue when the key is absent.
    QJsonValue value(const QString& key) const { return values_.value(key); }
    bool contains(const QString& key) const { return values_.contains(key); }
    const QJsonObject& values() const { return values_; }

    // Sets the value and writes the file at once. Returns false (with a warning) when the file
    // could not be written; the value is kept in memory all the same.
    bool setValue(const QString& key, const QJsonValue& value);
    // Why the last read or write failed; empty after a success.
    const QString& lastError() const { return lastError_; }

private:
    bool write();
    bool keepCorruptCopy();
    // Records and reports why a write did not happen; returns false.
    bool failWrite(const QString& why);

    QString path_;
    QJsonObject values_;
    QString lastError_;
    bool leaveFile_ = false;
    // The file held no JSON object; its bytes have not been kept aside yet.
    bool corrupt_ = false;
};

} // namespace kelo
