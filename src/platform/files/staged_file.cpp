/*
 * Takes one file through stage() and then commit(), with staged_ as the gate between them: it is
 * set only once all bytes are written and synced, and commit() clears it, so one stage allows one
 * commit. Failures of both go through fail(), which records the reason and cancels a file still
 * open.
 */
#include "platform/files/staged_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace kelo {

StagedFile::StagedFile(const QString& path) : file_(path) {}

bool StagedFile::stage(const QByteArray& bytes) {
    // Unbuffered, so that each write reaches the kernel here and its failure is seen here rather
    // than lost in a flush inside commit().
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file_.errorString());
    qsizetype done = 0;
    // A write may take only part of the bytes. Zero counts as a failure, since repeating it might
    // never end.
    while (done < bytes.size()) {
        const qint64 written = file_.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) return fail(file_.errorString());
        done += qsizetype(written);
    }
    if (::fsync(file_.handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    staged_ = true;
    return true;
}

bool StagedFile::commit() {
    // After a failed stage its own reason is kept, not hidden behind "nothing staged".
    if (!staged_) return fail(error_.isEmpty() ? QStringLiteral("nothing staged") : error_);
    staged_ = false;
    if (!file_.commit()) return fail(file_.errorString());
    return true;
}

bool StagedFile::fail(const QString& why) {
    error_ = why;
    staged_ = false;
    if (file_.isOpen()) file_.cancelWriting();
    return false;
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error) {
    StagedFile file(path);
    const bool replaced = file.stage(bytes) && file.commit();
    if (!replaced && error) *error = file.errorString();
    return replaced;
}

} // namespace kelo
