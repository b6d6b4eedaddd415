/*
 * Finds the session bus's MPRIS players in two rounds of asynchronous calls: one for all bus
 * names, then one per player for its Identity. findPlayers waits for the bus and asks for the
 * names; askIdentities filters them and sends the second round. The callbacks share one Search,
 * which lives as long as any of them holds it. A failed first round gives an empty list, a failed
 * Identity only an empty name for that player.
 */
#include "app/bridge/player_directory.h"

#include "app/common/when_finished.h"
#include "platform/music_app/music_application.h"
#include "platform/music_app/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPromise>
#include <memory>

namespace kelo {
namespace {

const QString busService = QStringLiteral("org.freedesktop.DBus");
const QString playerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");

// The search's results as they come in; the promise finishes when the last answer is in.
struct Search {
    QPromise<QList<FoundPlayer>> promise;
    QList<FoundPlayer> found;
    // Identity calls sent and not yet answered, whether by a reply, an error or a timeout.
    int waiting = 0;

    // Must run once per search: when the bus or the name list fails, when there is no player to
    // ask, or on the last answer.
    void finish() {
        promise.addResult(found);
        promise.finish();
    }
};

void askIdentities(const std::shared_ptr<Search>& search, const QStringList& names, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString& name : names) {
        if (!name.startsWith(playerPrefix)) continue;
        const QString player = name.mid(playerPrefix.size());
        if (!music_app::MusicApplication::isPlayerName(player)) continue;
        // The callback keeps an index, since a later append may move the list's elements. It also
        // fixes the order: if the second player answers first, it still fills found[1].
        const qsizetype at = search->found.size();
        search->found.append({player, {}});
        QDBusMessage call = QDBusMessage::createMethodCall(
            name, QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        call << QStringLiteral("org.mpris.MediaPlayer2") << QStringLiteral("Identity");
        // The watcher signals from the event loop, so the count is complete before a reply can
        // lower it.
        ++search->waiting;
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs));
        QObject::connect(
            pending, &QDBusPendingCallWatcher::finished, pending, [search, pending, at] {
                // The watcher is still emitting its signal, so it can't be deleted directly.
                pending->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *pending;
                // An error or a timeout leaves the identity empty but keeps the player in the
                // list.
                if (reply.isValid())
                    search->found[at].identity = reply.value().variant().toString().trimmed();
                if (--search->waiting == 0) search->finish();
            });
    }
    // With no call sent, no reply would ever finish the search. With two sent, waiting is 2 here
    // and the second reply finishes it.
    if (search->waiting == 0) search->finish();
}

} // namespace

QFuture<QList<FoundPlayer>> findPlayers(int timeoutMs) {
    auto search = std::make_shared<Search>();
    search->promise.start();
    QFuture<QList<FoundPlayer>> future = search->promise.future();
    // The application is the context, as this free function has no object of its own to tie the
    // callback to.
    whenFinished(music_app::SessionBus::ready(), QCoreApplication::instance(),
                 [search, timeoutMs](const std::optional<bool>& connected) {
                     if (!connected.value_or(false)) return search->finish();
                     QDBusMessage call = QDBusMessage::createMethodCall(
                         busService, QStringLiteral("/org/freedesktop/DBus"), busService,
                         QStringLiteral("ListNames"));
                     auto* pending = new QDBusPendingCallWatcher(
                         QDBusConnection::sessionBus().asyncCall(call, timeoutMs));
                     QObject::connect(pending, &QDBusPendingCallWatcher::finished, pending,
                                      [search, pending, timeoutMs] {
                                          pending->deleteLater();
                                          const QDBusPendingReply<QStringList> names = *pending;
                                          if (!names.isValid()) return search->finish();
                                          askIdentities(search, names.value(), timeoutMs);
                                      });
                 });
    return future;
}

} // namespace kelo
