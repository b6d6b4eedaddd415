#include "platform/defaults/defaults_store.h"

#include "platform/files/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <QStandardPaths>
#include <QtDebug>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kelo {

namespace {

// Another process holds the lock only while it writes a few hundred bytes.
constexpr int lockWaitMs = 2000;

// Copies of corrupt files kept: enough to go back past a few faults in a row, and a bound for a
// file that something breaks again and again.
constexpr int kCorruptCopiesKept = 5;

// The numbers N of the entries "<file name>.corrupt.N" in the file's folder, ascending.
QList<int> corruptCopyNumbers(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".corrupt.");
    QList<int> numbers;
    const QStringList names =
        QDir(info.absolutePath())
            .entryList({prefix + u'*'},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const int number = QStringView(name).mid(prefix.size()).toInt(&ok);
        if (ok && number > 0 && name.size() - prefix.size() <= 9 && name.back().isDigit())
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

DefaultsStore::DefaultsStore(QString path) : path_(std::move(path)) {
    values_ = readFile();
    if (!unreadableFolder().isEmpty())
        qWarning("kelo: %s: the settings are the defaults and none is saved this run",
                 qUtf8Printable(lastError_));
    else if (!lastError_.isEmpty())
        qWarning("kelo: %s; using the defaults", qUtf8Printable(lastError_));
}

QString DefaultsStore::unreadableFolder() const {
    struct stat info {};
    if (::stat(QFile::encodeName(path_).constData(), &info) == 0) return {};
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) return {};
    return QStringLiteral("the settings folder %1 cannot be read (%2)")
        .arg(QFileInfo(path_).absolutePath(), QString::fromLocal8Bit(std::strerror(code)));
}

QJsonObject DefaultsStore::readFile() {
    leaveFile_ = false;
    corrupt_ = false;
    lastError_.clear();
    if (QString why = unreadableFolder(); !why.isEmpty()) {
        lastError_ = std::move(why);
        leaveFile_ = true;
        return {};
    }
    const QFileInfo info(path_);
    if (!info.exists()) return {};
    // A folder, pipe or device is no settings file (and opening a pipe would block).
    QFile file(path_);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        lastError_ = info.isFile()
                         ? QStringLiteral("cannot read %1: %2").arg(path_, file.errorString())
                         : QStringLiteral("%1 is not a regular file").arg(path_);
        // What could not be read may still hold settings: never write over it.
        leaveFile_ = true;
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        lastError_ =
            error.error != QJsonParseError::NoError
                ? QStringLiteral("%1 is not valid JSON: %2").arg(path_, error.errorString())
                : QStringLiteral("%1 does not hold a JSON object").arg(path_);
        corrupt_ = true;
        return {};
    }
    return document.object();
}

QString DefaultsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kelo/defaults.json");
}

bool DefaultsStore::setValue(const QString& key, const QJsonValue& value) {
    values_.insert(key, value);
    unsaved_.insert(key);
    return write();
}

bool DefaultsStore::write() {
    // Said before the lock is tried: its failure would blame the lock file.
    if (const QString why = unreadableFolder(); !why.isEmpty())
        return failWrite(why + QStringLiteral(", so settings are not saved"));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return failWrite(QStringLiteral("cannot create the folder %1").arg(folder));
    }
    // Under the lock the file is read again and only this store's own keys change, so that
    // another process's choices written since this one started are kept.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        return failWrite(QStringLiteral("cannot take the lock %1.lock").arg(path_));
    }
    QJsonObject merged = readFile();
    if (leaveFile_) {
        return failWrite(QStringLiteral("%1 could not be read, so it is not replaced").arg(path_));
    }
    for (const QString& key : std::as_const(unsaved_))
        merged.insert(key, values_.value(key));
    values_ = merged;

    // The new file is wholly on the disk before anything is replaced, and the corrupt file's
    // copy is made only then, so a failure at any step leaves both files as they were.
    StagedFile file(path_);
    if (!file.stage(QJsonDocument(values_).toJson(QJsonDocument::Indented))) {
        return failWrite(QStringLiteral("cannot write %1: %2").arg(path_, file.errorString()));
    }
    if (corrupt_ && !keepCorruptCopy()) return false;
    if (!file.commit()) {
        return failWrite(QStringLiteral("cannot write %1: %2").arg(path_, file.errorString()));
    }
    corrupt_ = false;
    unsaved_.clear();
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
    // A new number for every copy, so that no copy is written over.
    QList<int> numbers = corruptCopyNumbers(path_);
    const int number = numbers.isEmpty() ? 1 : numbers.back() + 1;
    const QString copyPath = path_ + QStringLiteral(".corrupt.") + QString::number(number);
    QFile original(path_);
    // Something other than a file there now could block the reading.
    QString why;
    if (!info.isFile() || !original.open(QIODevice::ReadOnly)) {
        why = original.errorString();
    } else {
        const QByteArray bytes = original.readAll();
        if (original.error() != QFileDevice::NoError || bytes.size() != info.size())
            why = QStringLiteral("cannot read it whole");
        else if (replaceFile(copyPath, bytes, &why))
            why.clear();
        else if (why.isEmpty())
            why = QStringLiteral("cannot write the copy");
    }
    if (!why.isEmpty())
        return failWrite(
            QStringLiteral("cannot keep a copy of the corrupt %1 in %2 (%3), so it is not replaced")
                .arg(path_, copyPath, why));
    qWarning("kelo: the unreadable settings of %s are kept in %s", qUtf8Printable(path_),
             qUtf8Printable(copyPath));
    numbers << number;
    for (qsizetype i = 0; i + kCorruptCopiesKept < numbers.size(); ++i) {
        const QString old = path_ + QStringLiteral(".corrupt.") + QString::number(numbers[i]);
        if (QFileInfo(old).isFile()) QFile::remove(old);
    }
    return true;
}

} // namespace kelo
