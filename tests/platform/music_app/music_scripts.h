#pragma once

#include "core/format.h"

#include <QString>
#include <QStringList>

// The scripts the Music bridge sends, as it sends them.
namespace kelo::music_app::testing {

// A text spliced into a script, as the bridge splices it.
inline QString quoted(const QString& text) {
    return QString::fromStdString(Format::appleScriptQuote(text.toStdString()));
}

inline QString stateQuery() {
    return QStringList{
        QStringLiteral("tell application \"Music\""),
        QStringLiteral(" set stateText to player state as text"),
        QStringLiteral(" set volumeValue to sound volume"),
        QStringLiteral(" set shuffleText to shuffle enabled as text"),
        QStringLiteral(" set repeatText to song repeat as text"),
        QStringLiteral(" set positionCs to 0"),
        QStringLiteral(" try"),
        QStringLiteral("  set positionCs to round ((player position) * 100)"),
        QStringLiteral(" end try"),
        QStringLiteral(" if stateText is \"stopped\" then return {stateText, positionCs, "
                       "volumeValue, shuffleText, repeatText, \"\", \"\", \"\", 0, \"\", 0, 0, 0}"),
        QStringLiteral(" try"),
        QStringLiteral("  set currentItem to current track"),
        QStringLiteral("  set itemName to name of currentItem"),
        QStringLiteral("  set itemArtist to artist of currentItem"),
        QStringLiteral("  set itemAlbum to album of currentItem"),
        QStringLiteral("  set itemDurationCs to 0"),
        QStringLiteral("  try"),
        QStringLiteral("   set itemDurationCs to round ((duration of currentItem) * 100)"),
        QStringLiteral("  end try"),
        QStringLiteral("  set itemID to persistent ID of currentItem"),
        QStringLiteral("  set itemRating to 0"),
        QStringLiteral("  try"),
        QStringLiteral("   set itemRating to rating of currentItem"),
        QStringLiteral("  end try"),
        QStringLiteral("  set itemIndex to 0"),
        QStringLiteral("  set itemCount to 0"),
        QStringLiteral("  try"),
        QStringLiteral("   set itemIndex to index of currentItem"),
        QStringLiteral("   set itemCount to count of tracks of current playlist"),
        QStringLiteral("  end try"),
        QStringLiteral("  return {stateText, positionCs, volumeValue, shuffleText, repeatText, "
                       "itemName, itemArtist, itemAlbum, itemDurationCs, itemID, itemRating, "
                       "itemIndex, itemCount}"),
        QStringLiteral(" on error"),
        QStringLiteral("  return {stateText, positionCs, volumeValue, shuffleText, repeatText, "
                       "\"\", \"\", \"\", 0, \"\", 0, 0, 0}"),
        QStringLiteral(" end try"),
        QStringLiteral("end tell"),
    }
        .join(QLatin1Char('\n'));
}

inline QString artworkQuery() {
    return QStringLiteral(
        "tell application \"Music\" to get raw data of artwork 1 of current track");
}

inline QString probe() {
    return QStringLiteral("tell application \"Music\" to get player state");
}

// `ids` already quoted and joined by ", ".
inline QString queueBody(const QString& ids) {
    return QStringList{
        QStringLiteral("if not (exists user playlist \"Kelo Queue\") then make new user playlist "
                       "with properties {name:\"Kelo Queue\"}"),
        QStringLiteral("set queuePlaylist to user playlist \"Kelo Queue\""),
        QStringLiteral("delete every track of queuePlaylist"),
        QStringLiteral("repeat with queuedID in {") + ids + QStringLiteral("}"),
        QStringLiteral(" try"),
        QStringLiteral("  duplicate (first track of library playlist 1 whose persistent ID is "
                       "(queuedID as text)) to queuePlaylist"),
        QStringLiteral(" end try"),
        QStringLiteral("end repeat"),
        QStringLiteral("set wasShuffling to shuffle enabled"),
        QStringLiteral("set shuffle enabled to false"),
        QStringLiteral("play queuePlaylist"),
        QStringLiteral("if wasShuffling then set shuffle enabled to true"),
    }
        .join(QLatin1Char('\n'));
}

} // namespace kelo::music_app::testing
