#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

// File names on Linux are bytes and need not be UTF-8. The player keeps a path as a QString in
// which each byte that is not part of valid UTF-8 stands as the lone surrogate U+DC80 + byte
// (U+DC80..U+DCFF), so that the exact bytes come back for every file access; the same unit as
// the second half of a surrogate pair is part of a character. Pure functions, thread-safe.
namespace kelo::BytePath {

// The path for these bytes.
QString fromBytes(QByteArrayView bytes);
// The bytes of a path made by fromBytes() (or of any path in valid UTF-8).
QByteArray toBytes(const QString& path);
// The path as people read it: every byte that is not UTF-8 shows as U+FFFD.
QString forDisplay(const QString& path);
// The file: URI of the path, its bytes percent-encoded.
QString fileUri(const QString& path);
// The path that a local file: URL names, from its percent-encoded bytes, UTF-8 or not. Empty for
// a URL that is not a local file.
QString ofFileUrl(const QUrl& url);

} // namespace kelo::BytePath
