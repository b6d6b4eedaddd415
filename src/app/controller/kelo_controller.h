#pragma once

#include "app/bridge/music_types.h"
#include "app/controller/music_tab.h"
#include "app/controller/screen.h"
#include "core/track.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace kelo {

class AppSettings;
class LibraryStore;
class NavigationFeedback;
class PlayerModel;

// The device's navigation state: the screen stack (never empty, `home` at its root), the lock,
// the music hub's pivot and its album tiles. It re-announces library status and settings changes
// as its own changed(), so a view holding only the controller stays current. UI thread only.
class KeloController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<kelo::Screen> stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(kelo::MusicTab musicTab READ musicTab WRITE setMusicTab NOTIFY musicTabChanged)
    Q_PROPERTY(std::vector<kelo::AlbumTile> albums READ albums NOTIFY albumsChanged)

public:
    // On the shared settings and the shared feedback.
    KeloController(LibraryStore& library, PlayerModel& player, QObject* parent = nullptr);
    // Every neighbour must outlive the controller.
    KeloController(LibraryStore& library, PlayerModel& player, AppSettings& settings,
                   NavigationFeedback& feedback, QObject* parent = nullptr);

    AppSettings& settings() const { return settings_; }
    LibraryStore& library() const { return library_; }
    PlayerModel& player() const { return player_; }
    // The click and tick that navigation plays, for inputs that unlock or navigate on their own.
    NavigationFeedback& feedback() const { return feedback_; }

    const QList<Screen>& stack() const { return stack_; }
    bool locked() const { return locked_; }
    MusicTab musicTab() const { return musicTab_; }
    const std::vector<AlbumTile>& albums() const { return *albums_; }
    // The same list, shared with the library's catalog rather than copied: it stays valid for
    // its holders after the next albumsChanged().
    const std::shared_ptr<const std::vector<AlbumTile>>& sharedAlbums() const { return albums_; }
    // The screen shown.
    const Screen& top() const { return stack_.last(); }

    void setLocked(bool locked);
    void setMusicTab(MusicTab tab);

    // Shows `screen` with a click, unless it is shown already.
    Q_INVOKABLE void push(const Screen& screen);
    // Goes back one screen with a click; nothing at the root.
    Q_INVOKABLE void back();
    // Returns to the root without a sound.
    Q_INVOKABLE void home();
    // Selects the pivot `delta` steps away, without wrapping, with a tick when it moves.
    Q_INVOKABLE void movePivot(int delta);
    // Asks the player to play `request` and shows the now-playing screen at once.
    void play(const PlayRequest& request);
    // Plays `tracks` as a queue from the 0-based `start`.
    void playQueue(const std::vector<Track>& tracks, qint64 start);
    // The page title of a destination with a payload; empty for the others.
    Q_INVOKABLE QString title(const Screen& screen) const;

signals:
    void changed();
    void stackChanged();
    void lockedChanged();
    void musicTabChanged();
    void albumsChanged();

private:
    void setStack(QList<Screen> stack);
    void updateAlbums();

    AppSettings& settings_;
    LibraryStore& library_;
    PlayerModel& player_;
    NavigationFeedback& feedback_;
    QList<Screen> stack_{Screen::home()};
    bool locked_ = true;
    MusicTab musicTab_ = MusicTab::albums;
    std::shared_ptr<const std::vector<AlbumTile>> albums_ =
        std::make_shared<const std::vector<AlbumTile>>();
};

} // namespace kelo
