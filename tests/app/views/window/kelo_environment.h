#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace kelo::testing {

// kelo's settings, cache, data and music folders inside `dir`, and a player name that no player
// answers to, so that the polls find none and nothing is started.
inline void keepKeloInside(QProcessEnvironment& environment, const QTemporaryDir& dir,
                           const QString& nobody) {
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    environment.insert("KELO_LIBRARY", dir.filePath("library"));
    environment.insert("KELO_PLAYER", nobody);
}

} // namespace kelo::testing
