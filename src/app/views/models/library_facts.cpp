/*
 * Builds both about-page lines afresh on each read and keeps no copy of them; album, catalog and
 * player signals all end in the one `changed`, so both lines are read again whichever source
 * moved.
 */
#include "app/views/models/library_facts.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/player/player_model.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/system_pages.h"

namespace kelo {

LibraryFacts::LibraryFacts(QObject* parent) : PageObject(parent) {}

DeviceFollower::Connections LibraryFacts::follow(KeloController& controller) {
    return {
        connect(&controller, &KeloController::albumsChanged, this, &LibraryFacts::changed),
        connect(&controller.library(), &LibraryStore::catalogChanged, this, &LibraryFacts::changed),
        connect(&controller.player(), &PlayerModel::playerChanged, this, &LibraryFacts::changed)};
}

void LibraryFacts::reload() {
    emit changed();
}

QString LibraryFacts::tribute() const {
    // Without a device there is no player to ask, so the built-in one's name stands in.
    return SystemPages::aboutLine(device() ? device()->controller().player().player()
                                           : QString::fromLatin1(builtInPlayer));
}

QString LibraryFacts::statistics() const {
    // No device counts as an empty library: three zeros go through the same formatter as real
    // counts.
    if (!device()) return SystemPages::statisticsText(0, 0, 0);
    const KeloController& controller = device()->controller();
    // One catalog serves the song and artist counts; the tiles come from the controller, hence its
    // separate signal in follow().
    const auto catalog = controller.library().catalog();
    return SystemPages::statisticsText(static_cast<qint64>(catalog->libraryTracks().size()),
                                       static_cast<qint64>(catalog->artists().size()),
                                       static_cast<qint64>(controller.albums().size()));
}

} // namespace kelo
