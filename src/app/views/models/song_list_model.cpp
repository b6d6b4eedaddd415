/*
 * Serves one page's songs to QML as rows, computing each role from a Track on request. reload()
 * builds the page's track list from the device library's catalog and hands its difference from the
 * rows already shown to replaceRows(). catalog_ and tracks_ are replaced in the same reload(), so
 * play() can pass both on with a row number that fits them. Without a device the list comes from
 * an empty catalog, and playing does nothing.
 */
#include "app/views/models/song_list_model.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/device_texts.h"
#include "app/views/rules/music_rules.h"
#include "app/views/rules/spoken_texts.h"
#include "core/format.h"

#include <QLocale>

namespace kelo {

SongListModel::SongListModel(QObject* parent) : DeviceListModel(parent) {}

void SongListModel::reload() {
    const QString oldTitle = title();
    std::shared_ptr<const Catalog> catalog =
        device() ? device()->controller().library().catalog() : Catalog::empty();
    const TrackList tracks = MusicRules::pageTracks(*catalog, screen_.screen());
    const TrackList old = tracks_;
    const auto changes = RowChanges::between(
        static_cast<qsizetype>(old.size()), static_cast<qsizetype>(tracks.size()),
        [&](qsizetype i, qsizetype j) {
            return old[static_cast<std::size_t>(i)] == tracks[static_cast<std::size_t>(j)];
        });
    // The first song counts too, because coverTrackId is announced through countChanged: with as
    // many songs as before but another one in front, the artwork must be read again. front() is
    // reached only with equal sizes and a non-empty old list, so both lists have a first song.
    const bool countMoves = old.size() != tracks.size() ||
                            (!old.empty() && old.front().id() != tracks.front().id());
    // The old catalog stays alive until its rows are gone.
    std::shared_ptr<const Catalog> previous = std::exchange(catalog_, catalog);
    replaceRows(changes, [&] { tracks_ = tracks; });
    previous.reset();
    // Rows after an insertion or removal are numbered anew.
    const qsizetype renumbered = changes.first + changes.changed + changes.inserted;
    // Two songs inserted at row 3 with none changed give 3 + 0 + 2 = 5, so the rows from 5 on get
    // a new number. A removal at the end gives count() itself, where no row is left to announce.
    if ((changes.removed > 0 || changes.inserted > 0) && renumbered < count())
        emit dataChanged(index(static_cast<int>(renumbered)), index(count() - 1), {NumberRole});
    if (countMoves) emit countChanged();
    if (title() != oldTitle) emit titleChanged();
}

QString SongListModel::title() const {
    return device() ? device()->controller().title(screen_.screen()) : QString();
}

QString SongListModel::coverTrackId() const {
    return tracks_.empty() ? QString() : QString::fromStdString(tracks_.front().id());
}

QString SongListModel::albumArtistCaps() const {
    return DeviceTexts::upper(screen_.albumArtist(), QLocale());
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const Track& track = tracks_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole: return QString::fromStdString(track.title());
    case ArtistRole:
        return DeviceTexts::upper(QString::fromStdString(track.listArtist()), QLocale());
    case LengthRole: return QString::fromStdString(Format::clock(track.duration()));
    // Derived from the position, so row 0 reads "1"; a row that merely moves needs the extra
    // dataChanged in reload().
    case NumberRole: return QString::number(index.row() + 1);
    case SpokenRole:
        // Takes the artist in its own case, unlike ArtistRole, which gives it in upper case.
        return SpokenTexts::songRow(QString::fromStdString(track.title()),
                                    QString::fromStdString(track.listArtist()), track.duration());
    default: return {};
    }
}

QHash<int, QByteArray> SongListModel::roleNames() const {
    return {{TitleRole, "title"}, {ArtistRole, "artist"}, {LengthRole, "length"},
            {NumberRole, "number"}, {SpokenRole, "spoken"}};
}

void SongListModel::play(int row) {
    if (!device() || row < 0 || row >= count()) return;
    device()->controller().play(MusicRules::songTap(*catalog_, screen_.screen(), tracks_, row));
}

void SongListModel::shuffleAll() {
    if (device()) device()->controller().play(PlayRequest::shuffleAll());
}

} // namespace kelo
