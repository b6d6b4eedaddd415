#pragma once

#include "app/player/player_model.h"
#include "app/player/recording_music.h"
#include "support/event_loop.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QHash>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace kelo::testing {

inline NowPlayingTrack song(const QString& id, double duration = 200) {
    return NowPlayingTrack{id, "Title " + id, "Artist", "Album", duration, 0, 1, 5};
}

inline PlaybackSnapshot snap(const QString& state, std::optional<NowPlayingTrack> track = {},
                             qint64 volume = 40, double position = 0) {
    return PlaybackSnapshot{state,           position, volume, false, QStringLiteral("off"),
                            std::move(track)};
}

// A player model on a recording bridge, a manual clock and an artwork table standing in for
// the library.
class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture() { testing::application(); }

    // Runs the queued continuations of deferred answers.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // One poll answered with `snapshot`; the calls it made are dropped.
    void pollWith(const PlaybackSnapshot& snapshot) {
        music.snapshots.push_back(snapshot);
        model.poll();
        settle();
        music.calls.clear();
    }

    ManualClock clock;
    RecordingMusic music;
    QHash<QString, QImage> libraryArtwork;
    QStringList artworkLookups;
    PlayerModel model{[this](const QString& id) {
                          artworkLookups << id;
                          return libraryArtwork.value(id);
                      },
                      music, clock};
};

} // namespace kelo::testing
