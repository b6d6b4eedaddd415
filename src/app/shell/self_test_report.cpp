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
    QString message = status.message();
    message.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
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
