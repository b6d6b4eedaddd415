/*
 * Offers the controller's album tiles as rows and opens the album page of a tapped one. Setting a
 * device calls follow() and then reload(), which takes the controller's shared list; later
 * albumsChanged signals call reload() again. The getters and open() read the list held at that
 * moment.
 */
#include "app/views/models/album_grid_model.h"

#include "app/controller/kelo_controller.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/spoken_texts.h"

namespace kelo {

AlbumGridModel::AlbumGridModel(QObject* parent) : DeviceListModel(parent) {}

DeviceFollower::Connections AlbumGridModel::follow(KeloController& controller) {
    // Replaces the base's catalogChanged connection instead of adding to it, so rows are read
    // again when the controller's tiles change.
    return {connect(&controller, &KeloController::albumsChanged, this, &AlbumGridModel::reload)};
}

void AlbumGridModel::reload() {
    // One empty list stands for having no device, so count() can still dereference the pointer.
    static const auto none = std::make_shared<const std::vector<AlbumTile>>();
    if (replaceList(tiles_, device() ? device()->controller().sharedAlbums() : none))
        emit countChanged();
}

QVariant AlbumGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const AlbumTile& tile = (*tiles_)[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole: return QString::fromStdString(tile.key().title());
    case ArtistRole: return QString::fromStdString(tile.key().artist());
    case CoverTrackRole: return QString::fromStdString(tile.coverTrackID());
    case SpokenRole:
        return SpokenTexts::albumTile(QString::fromStdString(tile.key().title()),
                                      QString::fromStdString(tile.key().artist()));
    default: return {};
    }
}

QHash<int, QByteArray> AlbumGridModel::roleNames() const {
    return {{TitleRole, "title"}, {ArtistRole, "artist"}, {CoverTrackRole, "coverTrackId"},
            {SpokenRole, "spoken"}};
}

void AlbumGridModel::open(int row) {
    // Also refuses a row that a reload has since removed, such as row 5 once five tiles remain.
    if (!device() || row < 0 || row >= count()) return;
    device()->controller().push(Screen::album((*tiles_)[static_cast<std::size_t>(row)].key()));
}

} // namespace kelo
