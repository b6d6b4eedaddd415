#include "platform/library/playlist_file.h"

#include "platform/files/byte_path.h"
#include "platform/files/long_path.h"
#include "platform/files/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelo::PlaylistFile {

namespace {

// Bytes that are not UTF-8 in a UTF-8 playlist are kept as BytePath keeps them: they are most
// likely a file name's own bytes.
QString decode(const QByteArray& bytes, bool latin1Fallback) {
    QByteArrayView view(bytes);
    const bool marked = view.startsWith("\xEF\xBB\xBF");
    if (marked) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    if (latin1Fallback && !marked) return QString::fromLatin1(view);
    return BytePath::fromBytes(view.toByteArray());
}

// Joined by hand: QDir would take a leading ':' for a Qt resource path.
QString absoluteIn(const QString& folder, const QString& path) {
    if (path.startsWith(u'/')) return QDir::cleanPath(path);
    return QDir::cleanPath(folder + u'/' + path);
}

QString resolve(const QString& entry, const QString& folder) {
    QString path;
    if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // Bytes of the line that are no ASCII stand for themselves in the URL, as if
        // percent-encoded; QUrl would encode a byte that is not UTF-8 as three others.
        QByteArray encoded;
        for (const char byte : BytePath::toBytes(entry)) {
            if (static_cast<unsigned char>(byte) < 0x80)
                encoded += byte;
            else
                encoded += '%' + QByteArray::number(static_cast<unsigned char>(byte), 16).toUpper();
        }
        path = BytePath::ofFileUrl(QUrl(QString::fromLatin1(encoded), QUrl::TolerantMode));
    } else if (!entry.contains(QLatin1String("://"))) { // a stream is not a file
        path = entry;
    }
    if (path.isEmpty() || path.contains(QChar(0))) return {};
    return absoluteIn(folder, path);
}

} // namespace

QStringList parse(const QByteArray& bytes, const QString& folder, bool latin1Fallback) {
    const QString text = decode(bytes, latin1Fallback);
    const QString base = absoluteIn(QDir::currentPath(), folder);
    QStringList entries;
    // LF, CRLF and a lone CR all end a line; the empty line between CR and LF is skipped.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        // A name may begin or end in white space, so an entry is the whole line; lines of white
        // space alone are blank.
        const QStringView line = QStringView(text).sliced(start, end - start);
        start = end + 1;
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        const QString path = resolve(line.toString(), base);
        if (!path.isEmpty()) entries.append(path);
    }
    return entries;
}

Contents read(const QString& path) {
    // Opened by its bytes and whatever its length; stat before open, since opening a FIFO or a
    // device can have effects of its own.
    struct stat info {};
    if (!LongPath::stat(path, info))
        return {{}, QStringLiteral("The playlist %1 does not exist.").arg(path)};
    if (!S_ISREG(info.st_mode))
        return {{}, QStringLiteral("The playlist %1 is not a regular file.").arg(path)};
    if (info.st_size > maxFileBytes)
        return {{}, QStringLiteral("The playlist %1 is too large to read.").arg(path)};
    QFile file;
    const int fd = LongPath::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why =
            fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
        if (fd >= 0) ::close(fd);
        return {{}, QStringLiteral("The playlist %1 cannot be read: %2").arg(path, why)};
    }
    // In pieces, so that memory grows with the file and not with the limit.
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = file.read(64 * 1024);
        if (file.error() != QFileDevice::NoError)
            return {
                {},
                QStringLiteral("The playlist %1 cannot be read: %2").arg(path, file.errorString())};
        if (piece.isEmpty()) break;
        if (bytes.size() + piece.size() > maxFileBytes)
            return {{}, QStringLiteral("The playlist %1 is too large to read.").arg(path)};
        bytes += piece;
    }
    const QFileInfo name(path);
    const bool latin1Fallback =
        name.suffix().compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0;
    return {parse(bytes, name.absolutePath(), latin1Fallback), std::nullopt};
}

std::optional<QString> write(const QString& path, const QStringList& absolutePaths) {
    // The atomic replacement names files by UTF-8 text: it would write a file of another name.
    if (BytePath::toBytes(path) != path.toUtf8())
        return QStringLiteral("The playlist %1 cannot be written: its name is not UTF-8.")
            .arg(BytePath::forDisplay(path));
    QByteArray bytes("#EXTM3U\n");
    for (const QString& entry : absolutePaths) {
        // A line break would end the entry early, and bytes that are not UTF-8 would make the
        // file no UTF-8: such a name goes as a file URL, its bytes percent-encoded.
        const QByteArray utf8 = entry.toUtf8();
        if (entry.contains(u'\n') || entry.contains(u'\r') || BytePath::toBytes(entry) != utf8)
            bytes += BytePath::fileUri(entry).toLatin1();
        else
            bytes += utf8;
        bytes += '\n';
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("The folder %1 cannot be created.").arg(info.absolutePath());
    QString error;
    if (!replaceFile(path, bytes, &error))
        return QStringLiteral("The playlist %1 cannot be written: %2").arg(path, error);
    return std::nullopt;
}

} // namespace kelo::PlaylistFile
