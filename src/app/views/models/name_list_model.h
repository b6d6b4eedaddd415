#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/device_list_model.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <string>
#include <vector>

namespace kelo {

// The names of one of the hub's name pivots ("artists", "playlists" or "genres") from the
// library's current catalog, and where a tap on one goes. A new catalog changes only the rows
// that differ. UI thread only.
class NameListModel : public kelo::DeviceListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pivot READ pivot WRITE setPivot NOTIFY sourceChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    explicit NameListModel(QObject* parent = nullptr);

    const QString& pivot() const { return pivot_; }
    void setPivot(const QString& pivot) { setSource(pivot_, pivot); }
    int count() const override { return static_cast<int>(names_.size()); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Opens the artist's or genre's page, or the page of the first playlist with that name.
    Q_INVOKABLE void open(int row);

private:
    void reload() override;

    QString pivot_;
    std::vector<std::string> names_;
};

} // namespace kelo
