#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/device_list_model.h"
#include "app/views/rules/screen_ref.h"
#include "core/catalog.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kelo {

// The songs a page lists, straight from the library's current catalog (the hub's songs pivot for
// the music screen, else the album's, artist's, genre's or playlist's), and what a tap on one
// plays. A new catalog changes only the rows that differ. UI thread only.
class SongListModel : public kelo::DeviceListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelo::ScreenRef screen READ screen WRITE setScreen NOTIFY sourceChanged)
    // The page title: the playlist's name, the artist, the genre or the album title.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // The id of the first song, for the album's artwork; empty without songs.
    Q_PROPERTY(QString coverTrackId READ coverTrackId NOTIFY countChanged)
    // The album page's artist line: the album's artist in upper case.
    Q_PROPERTY(QString albumArtistCaps READ albumArtistCaps NOTIFY sourceChanged)

public:
    // SpokenRole: what a screen reader says for the row, "title, artist, length".
    enum Role { TitleRole = Qt::UserRole + 1, ArtistRole, LengthRole, NumberRole, SpokenRole };

    explicit SongListModel(QObject* parent = nullptr);

    const ScreenRef& screen() const { return screen_; }
    void setScreen(const ScreenRef& screen) { setSource(screen_, screen); }
    int count() const override { return static_cast<int>(tracks_.size()); }
    QString title() const;
    QString coverTrackId() const;
    QString albumArtistCaps() const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Plays the song at `row` as the page's table says, and shows now playing.
    Q_INVOKABLE void play(int row);
    // Shuffles the whole library, and shows now playing.
    Q_INVOKABLE void shuffleAll();

signals:
    void titleChanged();

private:
    void reload() override;

    ScreenRef screen_;
    std::shared_ptr<const Catalog> catalog_ = Catalog::empty();
    TrackList tracks_;
};

} // namespace kelo
