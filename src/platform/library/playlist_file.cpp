#include "platform/library/playlist_file.h"

#include "platform/files/staged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

namespace kelo::PlaylistFile {

namespace {

QString decode(const QByteArray& bytes, bool latin1Fallback) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(view.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError() && latin1Fallback) return QString::fromLatin1(view);
    return text;
}

// Joined by hand: QDir would take a leading ':' for a Qt resource path.
QString absoluteIn(const QString& folder, const QString& path) {
    if (path.startsWith(u'/')) return QDir::cleanPath(path);
    return QDir::cleanPath(folder + u'/' + path);
}

QString resolve(const QString& entry, const QString& folder) {
    QString path;
    if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(entry);
        if (url.isLocalFile()) path = url.toLocalFile();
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
    const QFileInfo info(path);
    if (!info.exists()) return {{}, QStringLiteral("The playlist %1 does not exist.").arg(path)};
    if (!info.isFile())
        return {{}, QStringLiteral("The playlist %1 is not a regular file.").arg(path)};
    if (info.size() > maxFileBytes)
        return {{}, QStringLiteral("The playlist %1 is too large to read.").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                QStringLiteral("The playlist %1 cannot be read: %2").arg(path, file.errorString())};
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
    const bool latin1Fallback =
        info.suffix().compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0;
    return {parse(bytes, info.absolutePath(), latin1Fallback), std::nullopt};
}

std::optional<QString> write(const QString& path, const QStringList& absolutePaths) {
    QByteArray bytes("#EXTM3U\n");
    for (const QString& entry : absolutePaths) {
        // A line break would end the entry early: such a name goes as a file URL.
        if (entry.contains(u'\n') || entry.contains(u'\r'))
            bytes += QUrl::fromLocalFile(entry).toEncoded();
        else
            bytes += entry.toUtf8();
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
