/*
 * Lists the names of one pivot and opens the page behind a row. reload() builds the names anew and
 * hands them to replaceList(), the one place where `names_` changes, so that rows and
 * announcements stay in step.
 */
#include "app/views/models/name_list_model.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/music_rules.h"

namespace kelo {

NameListModel::NameListModel(QObject* parent) : DeviceListModel(parent) {}

void NameListModel::reload() {
    const auto tab = musicTabFromRawValue(pivot_);
    std::vector<std::string> names;
    // Without a device or a known pivot the names stay empty, which clears the list instead of
    // keeping old rows.
    if (device() && tab)
        names = MusicRules::pivotNames(*device()->controller().library().catalog(), *tab);
    // Names changed in place leave the count alone and reach views through dataChanged.
    if (replaceList(names_, std::move(names))) emit countChanged();
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count() || role != NameRole)
        return {};
    return QString::fromStdString(names_[static_cast<std::size_t>(index.row())]);
}

QHash<int, QByteArray> NameListModel::roleNames() const { return {{NameRole, "name"}}; }

void NameListModel::open(int row) {
    if (!device() || row < 0 || row >= count()) return;
    KeloController& controller = device()->controller();
    const std::string& name = names_[static_cast<std::size_t>(row)];
    const QString text = QString::fromStdString(name);
    switch (musicTabFromRawValue(pivot_).value_or(MusicTab::albums)) {
    case MusicTab::artists: controller.push(Screen::artist(text)); break;
    case MusicTab::genres: controller.push(Screen::genre(text)); break;
    case MusicTab::playlists:
        // A playlist's page needs its id, but the rows hold only names; a name the current catalog
        // lacks opens nothing.
        if (const auto id = MusicRules::playlistNamed(*controller.library().catalog(), name))
            controller.push(Screen::playlist(QString::fromStdString(*id)));
        break;
    // An unknown pivot falls back to albums and so ends here, opening nothing.
    case MusicTab::albums:
    case MusicTab::songs: break;
    }
}

} // namespace kelo
