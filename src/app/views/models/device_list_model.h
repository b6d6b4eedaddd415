#pragma once

#include "app/views/models/device_follower.h"
#include "app/views/models/row_changes.h"
#include "app/views/rules/assign_if_different.h"

#include <QtQml/qqmlregistration.h>

namespace kelo {

// The base of the lists the pages read: the rows the Device holds for a source (the albums, a
// pivot's names, a page's songs), read again whenever the device, the source or what the list
// follows changes, announcing only the rows that differ. UI thread only.
class DeviceListModel : public kelo::ChangingRowsModel, public DeviceFollower {
    Q_OBJECT
    // Known to QML only as the base of the list models, which name it with its namespace (as
    // ChangingRowsModel).
    QML_ANONYMOUS
    Q_PROPERTY(kelo::Device* device READ device WRITE setDevice NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using ChangingRowsModel::ChangingRowsModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex& parent = {}) const final;

signals:
    void sourceChanged();
    void countChanged();

protected:
    // Sets a source property's `field` to `value`; a change reads the rows again.
    template <typename Field, typename Value> void setSource(Field& field, const Value& value) {
        if (assignIfDifferent(field, value)) changeSource();
    }
    // The library's catalog, unless the list follows something else.
    Connections follow(KeloController& controller) override;

private:
    // Reads the rows again.
    virtual void reload() = 0;
    // Announces a new device or source and reads the rows again.
    void changeSource();
    void deviceSwitched() final { changeSource(); }
};

} // namespace kelo
