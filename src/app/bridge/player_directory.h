#pragma once

#include <QFuture>
#include <QList>
#include <QString>

namespace kelo {

// An MPRIS2 player on the session bus.
struct FoundPlayer {
    // The name after "org.mpris.MediaPlayer2.".
    QString name;
    // What the player calls itself (its Identity property); empty when it did not say.
    QString identity;

    bool operator==(const FoundPlayer&) const = default;
};

// The MPRIS2 players now on the session bus, in the bus daemon's order: the names are asked
// for, then every player for its Identity at once, each call bounded by `timeoutMs`, so the
// future finishes within about twice that. An unreachable bus finds none. Never blocks; UI
// thread only.
QFuture<QList<FoundPlayer>> findPlayers(int timeoutMs = 1000);

} // namespace kelo
