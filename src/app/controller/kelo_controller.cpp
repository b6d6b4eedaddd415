/*
 * Keeps the navigation state and announces it in a fixed pattern: changed() goes out before one of
 * the controller's own values is replaced, the specific signal after. push(), back() and home()
 * build a new stack and hand it to setStack(), while play() shows the now-playing screen and
 * leaves the request to a later turn of the event loop. The album tiles follow the library's
 * catalog through updateAlbums().
 */
#include "app/controller/kelo_controller.h"

#include "app/feedback/feedback.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/settings/app_settings.h"
#include "core/pivot.h"

#include <QPointer>

namespace kelo {

KeloController::KeloController(LibraryStore& library, PlayerModel& player, QObject* parent)
    : KeloController(library, player, AppSettings::shared(), Feedback::shared(), parent) {}

KeloController::KeloController(LibraryStore& library, PlayerModel& player, AppSettings& settings,
                               NavigationFeedback& feedback, QObject* parent)
    : QObject(parent), settings_(settings), library_(library), player_(player),
      feedback_(feedback) {
    // Fills the tiles from the catalog as it is now; catalogChanged covers only later ones.
    updateAlbums();
    connect(&library_, &LibraryStore::catalogChanged, this, &KeloController::updateAlbums);
    connect(&library_, &LibraryStore::statusChanged, this, &KeloController::changed);
    // The settings announce before they change, so the controller follows a turn later, when
    // the new values can be read.
    connect(&settings_, &AppSettings::changed, this, [this] {
        QMetaObject::invokeMethod(this, &KeloController::changed, Qt::QueuedConnection);
    });
}

void KeloController::setLocked(bool locked) {
    if (locked_ == locked) return;
    emit changed();
    locked_ = locked;
    emit lockedChanged();
}

void KeloController::setMusicTab(MusicTab tab) {
    if (musicTab_ == tab) return;
    emit changed();
    musicTab_ = tab;
    emit musicTabChanged();
}

void KeloController::setStack(QList<Screen> stack) {
    // Nothing is compared here: push(), back() and home() return early when the stack would stay
    // the same.
    emit changed();
    stack_ = std::move(stack);
    emit stackChanged();
}

void KeloController::updateAlbums() {
    emit changed();
    std::shared_ptr<const Catalog> catalog = library_.catalog();
    const std::vector<AlbumTile>& tiles = catalog->albumTiles();
    // Shares ownership of the whole catalog but points at its tile list, so no tile is copied and
    // a holder keeps that catalog alive after the library has moved on.
    albums_ = std::shared_ptr<const std::vector<AlbumTile>>(std::move(catalog), &tiles);
    emit albumsChanged();
}

void KeloController::push(const Screen& screen) {
    // Only the top is compared, so a screen deeper in the stack can be pushed a second time.
    if (screen == top()) return;
    feedback_.click();
    QList<Screen> stack = stack_;
    stack.append(screen);
    setStack(std::move(stack));
}

void KeloController::back() {
    if (stack_.size() < 2) return;
    feedback_.click();
    QList<Screen> stack = stack_;
    stack.removeLast();
    setStack(std::move(stack));
}

void KeloController::home() {
    if (stack_.size() < 2) return;
    setStack({Screen::home()});
}

void KeloController::movePivot(int delta) {
    const QList<MusicTab>& tabs = allMusicTabs();
    // A tab missing from the list would give -1, which is raised to 0.
    const qsizetype at = std::max<qsizetype>(tabs.indexOf(musicTab_), 0);
    const auto moved = Pivot::moved(at, delta, tabs.size());
    const MusicTab tab = tabs.at(moved);
    // A move that ends on the same tab, as when stepping past either end, gives no tick and no
    // signal.
    if (tab == musicTab_) return;
    feedback_.tick();
    setMusicTab(tab);
}

void KeloController::play(const PlayRequest& request) {
    // Queued, so the now-playing screen is pushed before the player acts on the request.
    QMetaObject::invokeMethod(
        &player_,
        [player = QPointer<PlayerModel>(&player_), request] {
            if (player) player->play(request);
        },
        Qt::QueuedConnection);
    push(Screen::nowPlaying());
}

void KeloController::playQueue(const std::vector<Track>& tracks, qint64 start) {
    QList<QString> ids;
    ids.reserve(static_cast<qsizetype>(tracks.size()));
    for (const Track& track : tracks)
        ids.append(QString::fromStdString(track.id()));
    play(PlayRequest::queue(std::move(ids), start));
}

QString KeloController::title(const Screen& screen) const {
    switch (screen.kind()) {
    case Screen::Kind::playlist: {
        const std::string id = screen.text().toStdString();
        for (const PlaylistInfo& playlist : library_.catalog()->playlists())
            if (playlist.id() == id) return QString::fromStdString(playlist.name());
        return QStringLiteral("playlist");
    }
    case Screen::Kind::artist:
    case Screen::Kind::genre:
        return screen.text();
    case Screen::Kind::album:
        return QString::fromStdString(screen.albumKey()->title());
    // Kind::empty ends up here too, so its text payload is not given as a title.
    default:
        return {};
    }
}

} // namespace kelo
