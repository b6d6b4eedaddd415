#pragma once

#include "app/controller/kelo_controller.h"
#include "app/controller/recording_feedback.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/player/recording_music.h"
#include "app/settings/app_settings.h"
#include "platform/defaults/defaults_store.h"
#include "support/event_loop.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace kelo {
inline void PrintTo(const Screen& screen, std::ostream* out) {
    *out << static_cast<int>(screen.kind()) << ':' << screen.text().toStdString();
    if (screen.albumKey()) *out << screen.albumKey()->title();
}
} // namespace kelo

namespace kelo::testing {

inline void ensureApplication() {
    testing::application();
}

// A controller over a library store reading `libraryRoot` (an empty folder unless a test says
// otherwise), a player model on a recording bridge, settings on a temporary store, and a
// feedback double.
class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture() { QDir(dir.path()).mkpath("library"); }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    int application = (ensureApplication(), 0);
    QTemporaryDir dir;
    ManualClock clock;
    DefaultsStore store{QDir(dir.path()).filePath("defaults.json")};
    AppSettings settings{store};
    RecordingMusic music;
    RecordingFeedback feedback;
    LibraryStore library{QDir(dir.path()).filePath("library"), QString(),
                         QDir(dir.path()).filePath("playlists"), clock};
    PlayerModel player{[](const QString&) { return QImage(); }, music, clock};
    KeloController controller{library, player, settings, feedback};
};

} // namespace kelo::testing
