#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace kelo {

// The new content of one file, written beside it and then renamed over it, so that the file is
// either wholly the new bytes or exactly as it was. stage() checks every write and syncs the
// bytes to the disk before commit() may rename; a full disk or an I/O error fails the stage and
// leaves nothing behind. Dropping a staged file without commit() leaves the old file untouched.
// One thread at a time.
class StagedFile {
public:
    explicit StagedFile(const QString& path);
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes `bytes` to a temporary file beside the path and syncs it; false on any failure.
    bool stage(const QByteArray& bytes);
    // Renames the staged bytes over the path; false (the old file kept) when that fails.
    bool commit();
    // Why the last stage or commit failed.
    const QString& errorString() const { return error_; }

private:
    bool fail(const QString& why);

    QSaveFile file_;
    QString error_;
    bool staged_ = false;
};

// Stages and commits `bytes` in one step; false with `error` filled when the file was not
// replaced.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace kelo
