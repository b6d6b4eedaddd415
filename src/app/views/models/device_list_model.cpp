/*
 * Gives the list models their default triggers: a catalog change, device switch or source change
 * each ends in reload().
 */
#include "app/views/models/device_list_model.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"

namespace kelo {

int DeviceListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children; only the invisible root reports the count.
    return parent.isValid() ? 0 : count();
}

DeviceFollower::Connections DeviceListModel::follow(KeloController& controller) {
    return {connect(&controller.library(), &LibraryStore::catalogChanged, this,
                    &DeviceListModel::reload)};
}

void DeviceListModel::changeSource() {
    emit sourceChanged();
    reload();
}

} // namespace kelo
