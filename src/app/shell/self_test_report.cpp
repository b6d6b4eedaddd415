/*
 * Turns the results of a music self-test into single lines of text. The public functions depend on
 * nothing but their arguments, and the outside texts they print pass through one escaping helper,
 * so a line break inside a title or an error message cannot split a line.
 */
#include "app/shell/self_test_report.h"

// Each line is built in one pass, so that a '%' in a title or message stays as it is.

namespace kelo {
namespace {

// Text from outside (a failure message, the player's words) made safe for one line: backslash,
// line and tab escapes, \uXXXX for every other control or separator character, and with
// `quoted` the double quote escaped too.
QString escaped(const QString& text, bool quoted) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        case u'"':
            out += quoted ? QLatin1String("\\\"") : QLatin1String("\"");
            continue;
        default:
            break;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString statusText(const LibraryStatus& status) {
    switch (status.kind()) {
    case LibraryStatus::Kind::Loading:
        return QStringLiteral("loading");
    case LibraryStatus::Kind::Ready:
        return QStringLiteral("ready");
    case LibraryStatus::Kind::Failed:
        break;
    }
    // Quotes inside the message are escaped so that its end stays recognisable: the message no "x"
    // gives failed("no \"x\"").
    return QStringLiteral("failed(\"%1\")").arg(escaped(status.message(), true));
}

} // namespace

QString libraryReport(const LibraryStatus& status, const Catalog& catalog) {
    // The counts come from the catalog whatever the status is, so a loading or failed library
    // still reports numbers.
    return QStringLiteral("library: %1 songs: %2 playlists: %3 artists: %4 albums: %5 genres: %6")
        .arg(statusText(status), QString::number(catalog.libraryTracks().size()),
             QString::number(catalog.playlists().size()), QString::number(catalog.artists().size()),
             QString::number(catalog.albumTiles().size()),
             QString::number(catalog.genres().size()));
}

QString musicFailureReport(const QString& service, const std::optional<MusicError>& error) {
    const QString player = service.isEmpty() ? QStringLiteral("the player") : service;
    // This case has to leave first, since everything below reads the error's code and message.
    if (!error)
        return QStringLiteral("kelo: no music line: %1 gave no answer").arg(escaped(player, false));
    QString what;
    switch (error->code) {
    case -600:
        what = QStringLiteral("is not running");
        break;
    case -1712:
        what = QStringLiteral("did not answer in time");
        break;
    case -1743:
        what = QStringLiteral("refused the call");
        break;
    // Codes without a case of their own share this wording; the number and message at the end of
    // the line still tell them apart.
    default:
        what = QStringLiteral("gave an answer that cannot be read");
        break;
    }
    return QStringLiteral("kelo: no music line: %1 %2 (error %3: %4)")
        .arg(escaped(player, false), what, QString::number(error->code),
             escaped(error->message, false));
}

// State "playing", volume 40 and the title A"B give: music: playing vol 40 track: A"B. The quote
// stays bare because the title is not printed between quotes.
QString musicReport(const PlaybackSnapshot& snapshot) {
    return QStringLiteral("music: %1 vol %2 track: %3")
        .arg(snapshot.state.isEmpty() ? QStringLiteral("unknown") : escaped(snapshot.state, false),
             QString::number(snapshot.volume),
             snapshot.track ? escaped(snapshot.track->title, false) : QStringLiteral("-"));
}

} // namespace kelo
