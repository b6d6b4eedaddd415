#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/row_changes.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

namespace kelo {

// The names of one of the hub's name pivots ("artists", "playlists" or "genres") from the
// library's current catalog, and where a tap on one goes. A new catalog changes only the rows
// that differ. UI thread only.
class NameListModel : public kelo::ChangingRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelo::Device* device READ device WRITE setDevice NOTIFY sourceChanged)
    Q_PROPERTY(QString pivot READ pivot WRITE setPivot NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    explicit NameListModel(QObject* parent = nullptr);

    Device* device() const { return device_; }
    const QString& pivot() const { return pivot_; }
    void setDevice(Device* device);
    void setPivot(const QString& pivot);
    int count() const { return static_cast<int>(names_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Opens the artist's or genre's page, or the page of the first playlist with that name.
    Q_INVOKABLE void open(int row);

signals:
    void sourceChanged();
    void countChanged();

private:
    void reload();

    Device* device_ = nullptr;
    QString pivot_;
    std::vector<std::string> names_;
};

} // namespace kelo
