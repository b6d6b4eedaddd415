#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

namespace kelo {

// Holds the MusicTab enumeration so that it reaches Qt's meta-object system. Plain values;
// thread-safe.
class MusicTabs {
    Q_GADGET

public:
    // A pivot of the music hub, in pivot order.
    enum class MusicTab { albums, artists, playlists, songs, genres };
    Q_ENUM(MusicTab)
};

using MusicTab = MusicTabs::MusicTab;

// Every pivot, in pivot order.
const QList<MusicTab>& allMusicTabs();
// The case name ("albums", ...) and back; any other text gives no value.
QString rawValue(MusicTab tab);
std::optional<MusicTab> musicTabFromRawValue(QStringView raw);

} // namespace kelo
