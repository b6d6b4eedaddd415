/*
 * Builds the vocabulary of navigation steps once, on first use, and hands out references to the
 * same lists afterwards. The full list is derived from the screen table and the music tabs, so a
 * step added to either becomes known without a second edit here.
 */
#include "app/shell/navigation_steps.h"

#include "app/controller/music_tab.h"

namespace kelo::NavigationSteps {

const QList<std::pair<QString, Screen>>& screenSteps() {
    static const QList<std::pair<QString, Screen>> steps{
        {QStringLiteral("music"), Screen::music()},
        {QStringLiteral("more"), Screen::more()},
        {QStringLiteral("settings"), Screen::settings()},
        {QStringLiteral("about"), Screen::about()},
        {QStringLiteral("clock"), Screen::clock()},
        {QStringLiteral("now"), Screen::nowPlaying()},
        {QStringLiteral("videos"), Screen::empty(QStringLiteral("videos"))},
        {QStringLiteral("radio"), Screen::empty(QStringLiteral("radio"))},
    };
    return steps;
}

const QString& tabPrefix() {
    static const QString prefix = QStringLiteral("tab:");
    return prefix;
}

const QStringList& names() {
    static const QStringList all = [] {
        QStringList names;
        for (const auto& step : screenSteps())
            names << step.first;
        names << QStringLiteral("album") << QStringLiteral("artist");
        for (MusicTab tab : allMusicTabs())
            names << tabPrefix() + rawValue(tab);
        return names;
    }();
    return all;
}

bool isKnown(const QString& step) {
    // The match is exact and case-sensitive: "music" is known, "Music" is not.
    return names().contains(step);
}

} // namespace kelo::NavigationSteps
