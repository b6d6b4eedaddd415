#include "app/views/models/library_facts.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/system_pages.h"

namespace kelo {

LibraryFacts::LibraryFacts(QObject* parent) : QObject(parent) {}

void LibraryFacts::setDevice(Device* device) {
    if (device == device_) return;
    if (device_) {
        disconnect(&device_->controller(), nullptr, this, nullptr);
        disconnect(&device_->controller().library(), nullptr, this, nullptr);
        disconnect(&device_->controller().player(), nullptr, this, nullptr);
    }
    device_ = device;
    if (device_) {
        connect(&device_->controller(), &KeloController::albumsChanged, this,
                &LibraryFacts::changed);
        connect(&device_->controller().library(), &LibraryStore::catalogChanged, this,
                &LibraryFacts::changed);
        connect(&device_->controller().player(), &PlayerModel::playerChanged, this,
                &LibraryFacts::changed);
    }
    emit changed();
}

QString LibraryFacts::tribute() const {
    return SystemPages::aboutLine(device_ ? device_->controller().player().player()
                                          : QString::fromLatin1(builtInPlayer));
}

QString LibraryFacts::statistics() const {
    if (!device_) return SystemPages::statisticsText(0, 0, 0);
    const KeloController& controller = device_->controller();
    const auto catalog = controller.library().catalog();
    return SystemPages::statisticsText(static_cast<qint64>(catalog->libraryTracks().size()),
                                       static_cast<qint64>(catalog->artists().size()),
                                       static_cast<qint64>(controller.albums().size()));
}

} // namespace kelo
