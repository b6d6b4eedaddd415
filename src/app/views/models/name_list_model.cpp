#include "app/views/models/name_list_model.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/music_rules.h"

namespace kelo {

NameListModel::NameListModel(QObject* parent) : ChangingRowsModel(parent) {}

void NameListModel::setDevice(Device* device) {
    if (device == device_) return;
    if (device_) disconnect(&device_->controller().library(), nullptr, this, nullptr);
    device_ = device;
    if (device_)
        connect(&device_->controller().library(), &LibraryStore::catalogChanged, this,
                &NameListModel::reload);
    emit sourceChanged();
    reload();
}

void NameListModel::setPivot(const QString& pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    emit sourceChanged();
    reload();
}

void NameListModel::reload() {
    const auto tab = musicTabFromRawValue(pivot_);
    std::vector<std::string> names;
    if (device_ && tab)
        names = MusicRules::pivotNames(*device_->controller().library().catalog(), *tab);
    if (replaceList(names_, std::move(names))) emit countChanged();
}

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count() || role != NameRole)
        return {};
    return QString::fromStdString(names_[static_cast<std::size_t>(index.row())]);
}

QHash<int, QByteArray> NameListModel::roleNames() const { return {{NameRole, "name"}}; }

void NameListModel::open(int row) {
    if (!device_ || row < 0 || row >= count()) return;
    KeloController& controller = device_->controller();
    const std::string& name = names_[static_cast<std::size_t>(row)];
    const QString text = QString::fromStdString(name);
    switch (musicTabFromRawValue(pivot_).value_or(MusicTab::albums)) {
    case MusicTab::artists: controller.push(Screen::artist(text)); break;
    case MusicTab::genres: controller.push(Screen::genre(text)); break;
    case MusicTab::playlists:
        if (const auto id = MusicRules::playlistNamed(*controller.library().catalog(), name))
            controller.push(Screen::playlist(QString::fromStdString(*id)));
        break;
    case MusicTab::albums:
    case MusicTab::songs: break;
    }
}

} // namespace kelo
