#include "app/views/models/album_grid_model.h"

#include "app/controller/kelo_controller.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/spoken_texts.h"

namespace kelo {

AlbumGridModel::AlbumGridModel(QObject* parent) : ChangingRowsModel(parent) {}

void AlbumGridModel::setDevice(Device* device) {
    if (device == device_) return;
    if (device_) disconnect(&device_->controller(), nullptr, this, nullptr);
    device_ = device;
    if (device_)
        connect(&device_->controller(), &KeloController::albumsChanged, this,
                &AlbumGridModel::reload);
    emit deviceChanged();
    reload();
}

void AlbumGridModel::reload() {
    std::vector<AlbumTile> tiles = device_ ? device_->controller().albums() : std::vector<AlbumTile>();
    if (replaceList(tiles_, std::move(tiles))) emit countChanged();
}

int AlbumGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant AlbumGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const AlbumTile& tile = tiles_[static_cast<std::size_t>(index.row())];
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
    if (!device_ || row < 0 || row >= count()) return;
    device_->controller().push(Screen::album(tiles_[static_cast<std::size_t>(row)].key()));
}

} // namespace kelo
