#include "platform/defaults/defaults_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

namespace kelo {

DefaultsStore::DefaultsStore(QString path) : path_(std::move(path)) {
    const QFileInfo info(path_);
    if (!info.exists()) return;
    // A folder, pipe or device is no settings file (and opening a pipe would block).
    QFile file(path_);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        lastError_ = info.isFile()
                         ? QStringLiteral("cannot read %1: %2").arg(path_, file.errorString())
                         : QStringLiteral("%1 is not a regular file").arg(path_);
        qWarning("kelo: %s; using the defaults", qUtf8Printable(lastError_));
        // What could not be read may still hold settings: never write over it.
        leaveFile_ = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        lastError_ =
            error.error != QJsonParseError::NoError
                ? QStringLiteral("%1 is not valid JSON: %2").arg(path_, error.errorString())
                : QStringLiteral("%1 does not hold a JSON object").arg(path_);
        qWarning("kelo: %s; using the defaults", qUtf8Printable(lastError_));
        corrupt_ = true;
        return;
    }
    values_ = document.object();
}

QString DefaultsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kelo/defaults.json");
}

bool DefaultsStore::setValue(const QString& key, const QJsonValue& value) {
    values_.insert(key, value);
    return write();
}

bool DefaultsStore::write() {
    if (leaveFile_) {
        return failWrite(QStringLiteral("%1 could not be read, so it is not replaced").arg(path_));
    }
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return failWrite(QStringLiteral("cannot create the folder %1").arg(folder));
    }
    if (corrupt_ && !keepCorruptCopy()) return false;
    // QSaveFile writes beside the file and renames over it, so a crash never leaves it torn.
    QSaveFile file(path_);
    const QByteArray bytes = QJsonDocument(values_).toJson(QJsonDocument::Indented);
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!written) file.cancelWriting();
    written = written && file.commit();
    if (!written) {
        return failWrite(QStringLiteral("cannot write %1: %2").arg(path_, file.errorString()));
    }
    corrupt_ = false;
    lastError_.clear();
    return true;
}

bool DefaultsStore::failWrite(const QString& why) {
    lastError_ = why;
    qWarning("kelo: %s; the setting is kept for this run only", qUtf8Printable(lastError_));
    return false;
}

bool DefaultsStore::keepCorruptCopy() {
    const QFileInfo info(path_);
    if (!info.exists()) return true;
    QFile original(path_);
    const QString copyPath = path_ + QStringLiteral(".corrupt");
    QSaveFile copy(copyPath);
    // Something other than a file there now could block the reading.
    bool kept =
        info.isFile() && original.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly);
    if (kept) {
        const QByteArray bytes = original.readAll();
        kept = copy.write(bytes) == bytes.size();
    }
    if (!kept) copy.cancelWriting();
    if (kept && copy.commit()) {
        qWarning("kelo: the unreadable settings of %s are kept in %s", qUtf8Printable(path_),
                 qUtf8Printable(copyPath));
        return true;
    }
    return failWrite(
        QStringLiteral("cannot keep a copy of the corrupt %1 in %2, so it is not replaced")
            .arg(path_, copyPath));
}

} // namespace kelo
