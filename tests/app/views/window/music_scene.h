#pragma once

#include "app/controller/kelo_controller.h"
#include "app/controller/recording_feedback.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/player/recording_music.h"
#include "app/settings/app_settings.h"
#include "app/views/window/device_scene.h"
#include "music_library.h"
#include "platform/defaults/defaults_store.h"
#include "support/event_loop.h"
#include "support/manual_clock.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace kelo::testing {

// The screen host in a window of the screen's size on the shared music folder, with the player
// on a recording bridge and a manual clock, unlocked.
class MusicScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MusicLibrary::shared().ok()) << MusicLibrary::shared().error().toStdString();
        library.load(true);
        ASSERT_TRUE(spinUntil([&] { return library.status().isReady(); }));
        controller.setLocked(false);
        window.resize(272, 480);
        host = scene.create(QStringLiteral("ScreenHost"), window.contentItem());
        ASSERT_NE(host, nullptr) << scene.errors().toStdString();
        host->setSize(QSizeF(272, 480));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The visible item named `name` on the page shown, searched depth first.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (!item->isVisible()) return nullptr;
        if (item->objectName() == name) return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findIn(child, name)) return found;
        return nullptr;
    }
    QQuickItem* find(const QString& name) {
        QQuickItem* found = nullptr;
        spinUntil([&] { return (found = findIn(window.contentItem(), name)) != nullptr; },
                  std::chrono::seconds(10));
        return found;
    }
    // Waits for transitions to end, then clicks the middle of the item named `name`.
    bool tap(const QString& name) {
        QQuickItem* item = find(name);
        if (!item) return false;
        // A page still sliding or fading in is waited for.
        QPointF before = item->mapToScene(QPointF(0, 0));
        spinUntil([&] {
            QTest::qWait(100);
            const QPointF now = item->mapToScene(QPointF(0, 0));
            double opacity = 1;
            for (QQuickItem* up = item; up; up = up->parentItem())
                opacity *= up->opacity();
            return std::exchange(before, now) == now && opacity == 1 && now.x() >= 0 &&
                   now.x() < window.width();
        });
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
        return true;
    }
    // Clicks `item` at `fraction` of its width.
    void tapAcross(QQuickItem* item, double fraction) {
        const QPointF at = item->mapToScene(QPointF(item->width() * fraction, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        settle();
    }
    // Lets page transitions and queued updates finish.
    static void settle() { QTest::qWait(400); }

    QStringList plays() const { return music.calls.filter(QStringLiteral("play ")); }

    QTemporaryDir dir;
    ManualClock clock;
    DefaultsStore store{QDir(dir.path()).filePath("defaults.json")};
    AppSettings settings{store};
    RecordingMusic music;
    RecordingFeedback feedback;
    LibraryStore library{MusicLibrary::shared().root(), QString(),
                         MusicLibrary::shared().playlistsDir(), Clock::system()};
    PlayerModel player{[](const QString&) { return QImage(); }, music, clock};
    KeloController controller{library, player, settings, feedback};
    DeviceScene scene{controller, true};
    QQuickWindow window;
    QQuickItem* host = nullptr;
};

} // namespace kelo::testing
