#pragma once

#include <QString>
#include <QStringView>

namespace kelo {

// What a file in the music folder is, by its name. Pure functions, thread-safe.
enum class LibraryFileClass { Ignored, Audio, Movie, Audiobook, Playlist, FolderArt };

LibraryFileClass classifyLibraryFile(QStringView name);

// Of two folder pictures the lower rank wins: "cover", then "folder", then "front".
int folderArtRank(QStringView name);

// The best folder picture in `folder`, or empty.
QString folderArtIn(const QString& folder);

} // namespace kelo
