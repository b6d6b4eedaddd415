#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/row_changes.h"
#include "core/track.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kelo {

// The album grid's cells: the controller's album tiles, and the album page a tap opens. New
// tiles change only the cells that differ. UI thread only.
class AlbumGridModel : public kelo::ChangingRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelo::Device* device READ device WRITE setDevice NOTIFY deviceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // SpokenRole: what a screen reader says for the tile, "album by artist".
    enum Role { TitleRole = Qt::UserRole + 1, ArtistRole, CoverTrackRole, SpokenRole };

    explicit AlbumGridModel(QObject* parent = nullptr);

    Device* device() const { return device_; }
    void setDevice(Device* device);
    int count() const { return static_cast<int>(tiles_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void open(int row);

signals:
    void deviceChanged();
    void countChanged();

private:
    void reload();

    Device* device_ = nullptr;
    std::vector<AlbumTile> tiles_;
};

} // namespace kelo
