#include "platform/library/library_file_class.h"

#include "platform/library/audio_tags.h"

#include <QDir>
#include <initializer_list>

namespace kelo {

namespace {

QStringView suffixOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

QStringView baseOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.first(dot);
}

bool oneOf(QStringView value, std::initializer_list<const char*> options) {
    for (const char* option : options)
        if (value.compare(QLatin1String(option), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

LibraryFileClass classifyLibraryFile(QStringView name) {
    const QStringView suffix = suffixOf(name);
    if (suffix.isEmpty()) return LibraryFileClass::Ignored;
    if (oneOf(suffix, {"m3u", "m3u8"})) return LibraryFileClass::Playlist;
    if (oneOf(suffix, {"jpg", "jpeg", "png", "webp", "gif", "bmp"}))
        return oneOf(baseOf(name), {"cover", "folder", "front"}) ? LibraryFileClass::FolderArt
                                                                 : LibraryFileClass::Ignored;
    if (oneOf(suffix, {"mp4", "m4v", "mov", "mkv", "webm", "avi", "ogv", "mpg", "mpeg", "wmv"}))
        return LibraryFileClass::Movie;
    if (oneOf(suffix, {"m4b", "aa", "aax"})) return LibraryFileClass::Audiobook;
    if (AudioTagReader::isAudioExtension(suffix.toString())) return LibraryFileClass::Audio;
    return LibraryFileClass::Ignored;
}

int folderArtRank(QStringView name) {
    const QStringView base = baseOf(name);
    if (base.compare(QLatin1String("cover"), Qt::CaseInsensitive) == 0) return 0;
    if (base.compare(QLatin1String("folder"), Qt::CaseInsensitive) == 0) return 1;
    return 2;
}

QString folderArtIn(const QString& folder) {
    const QDir dir(folder);
    QString best;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (classifyLibraryFile(name) != LibraryFileClass::FolderArt) continue;
        if (best.isEmpty() || folderArtRank(name) < folderArtRank(best)) best = name;
    }
    return best.isEmpty() ? QString() : dir.absoluteFilePath(best);
}

} // namespace kelo
