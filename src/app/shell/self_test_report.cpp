#include "app/shell/self_test_report.h"

// Each line is built in one pass, so that a '%' in a title or message stays as it is.

namespace kelo {
namespace {

QString statusText(const LibraryStatus& status) {
    switch (status.kind()) {
    case LibraryStatus::Kind::Loading:
        return QStringLiteral("loading");
    case LibraryStatus::Kind::Ready:
        return QStringLiteral("ready");
    case LibraryStatus::Kind::Failed:
        break;
    }
    // Escaped as a quoted literal, so that the report stays on one line.
    QString message;
    for (const QChar c : status.message()) {
        switch (c.unicode()) {
        case u'\\':
            message += QLatin1String("\\\\");
            break;
        case u'"':
            message += QLatin1String("\\\"");
            break;
        case u'\n':
            message += QLatin1String("\\n");
            break;
        case u'\r':
            message += QLatin1String("\\r");
            break;
        case u'\t':
            message += QLatin1String("\\t");
            break;
        default:
            message += c;
        }
    }
    return QStringLiteral("failed(\"%1\")").arg(message);
}

} // namespace

QString libraryReport(const LibraryStatus& status, const Catalog& catalog) {
    return QStringLiteral("library: %1 songs: %2 playlists: %3 artists: %4 albums: %5 genres: %6")
        .arg(statusText(status), QString::number(catalog.libraryTracks().size()),
             QString::number(catalog.playlists().size()), QString::number(catalog.artists().size()),
             QString::number(catalog.albumTiles().size()),
             QString::number(catalog.genres().size()));
}

QString musicReport(const PlaybackSnapshot& snapshot) {
    return QStringLiteral("music: %1 vol %2 track: %3")
        .arg(snapshot.state, QString::number(snapshot.volume),
             snapshot.track ? snapshot.track->title : QStringLiteral("-"));
}

} // namespace kelo
