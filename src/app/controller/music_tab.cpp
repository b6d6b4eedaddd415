/*
 * Lists the hub's tabs and converts them to and from their text names.
 */
#include "app/controller/music_tab.h"

namespace kelo {

const QList<MusicTab>& allMusicTabs() {
    // KeloController::movePivot() steps by position in this list, so one step on from albums is
    // artists.
    static const QList<MusicTab> tabs{MusicTab::albums, MusicTab::artists, MusicTab::playlists,
                                      MusicTab::songs, MusicTab::genres};
    return tabs;
}

QString rawValue(MusicTab tab) {
    switch (tab) {
    case MusicTab::albums:
        return QStringLiteral("albums");
    case MusicTab::artists:
        return QStringLiteral("artists");
    case MusicTab::playlists:
        return QStringLiteral("playlists");
    case MusicTab::songs:
        return QStringLiteral("songs");
    case MusicTab::genres:
        return QStringLiteral("genres");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<MusicTab> musicTabFromRawValue(QStringView raw) {
    // Searching through rawValue() keeps both directions in agreement. Case counts: "Albums" gives
    // no value.
    for (MusicTab tab : allMusicTabs())
        if (raw == rawValue(tab)) return tab;
    return std::nullopt;
}

} // namespace kelo
