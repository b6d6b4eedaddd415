#include "platform/library/playlist_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

QString resolve(const QString& entry, const QDir& folder) {
    if (entry.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(entry);
        if (!url.isLocalFile()) return {};
        return QDir::cleanPath(url.toLocalFile());
    }
    if (entry.contains(QLatin1String("://"))) return {}; // a stream, not a file
    return QDir::cleanPath(folder.absoluteFilePath(entry));
}

} // namespace

QStringList parse(const QByteArray& bytes, const QString& folder, bool latin1Fallback) {
    const QString text = decode(bytes, latin1Fallback);
    const QDir dir(folder);
    QStringList entries;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QString path = resolve(line.toString(), dir);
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
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{},
                QStringLiteral("The playlist %1 cannot be read: %2").arg(path, file.errorString())};
    if (bytes.size() > maxFileBytes)
        return {{}, QStringLiteral("The playlist %1 is too large to read.").arg(path)};
    const bool latin1Fallback =
        info.suffix().compare(QLatin1String("m3u"), Qt::CaseInsensitive) == 0;
    return {parse(bytes, info.absolutePath(), latin1Fallback), std::nullopt};
}

std::optional<QString> write(const QString& path, const QStringList& absolutePaths) {
    QByteArray bytes("#EXTM3U\n");
    for (const QString& entry : absolutePaths) {
        bytes += entry.toUtf8();
        bytes += '\n';
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("The folder %1 cannot be created.").arg(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("The playlist %1 cannot be written: %2")
            .arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The playlist %1 cannot be written: %2")
            .arg(path, file.errorString());
    return std::nullopt;
}

} // namespace kelo::PlaylistFile
