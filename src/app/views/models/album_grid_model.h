#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/device_list_model.h"
#include "core/track.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace kelo {

// The album grid's cells: the controller's album tiles, and the album page a tap opens. New
// tiles change only the cells that differ. UI thread only.
class AlbumGridModel : public kelo::DeviceListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // SpokenRole: what a screen reader says for the tile, "album by artist".
    enum Role { TitleRole = Qt::UserRole + 1, ArtistRole, CoverTrackRole, SpokenRole };

    explicit AlbumGridModel(QObject* parent = nullptr);

    int count() const override { return static_cast<int>(tiles_->size()); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void open(int row);

private:
    Connections follow(KeloController& controller) override;
    void reload() override;

    // Shared with the controller, which shares it with the catalog.
    std::shared_ptr<const std::vector<AlbumTile>> tiles_ =
        std::make_shared<const std::vector<AlbumTile>>();
};

} // namespace kelo
