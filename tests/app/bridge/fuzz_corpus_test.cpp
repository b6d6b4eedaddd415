/*
 * Builds one script of each listed kind with the music_scripts functions and compares it with the
 * seed file of that name in the KELO_SCRIPT_CORPUS folder. A change to the text of a script
 * therefore needs the same change in its seed.
 */
#include "app/bridge/music_scripts.h"
#include "qt_print.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace kelo {
namespace {

// The script fuzzer's seed corpus is what the bridge sends, character for character.
struct Seed {
    const char* file;
    QString script;
};

QList<Seed> bridgeScripts() {
    using namespace music_scripts;
    const QStringList ids = {QStringLiteral("00000000000000A1"),
                             QStringLiteral("00000000000000A2")};
    // The playlist request comes twice because its start picks the form: 1 plays the playlist
    // itself, 2 gives "play track 2 of".
    return {
        {"state-query", stateQuery()},
        {"artwork-query", artworkQuery()},
        {"probe", probe()},
        {"set-position", tellSource(setPositionBody(83.5))},
        {"set-volume", tellSource(setVolumeBody(40))},
        {"set-shuffle", tellSource(setShuffleBody(true))},
        {"play-library-track", tellSource(playBody(PlayRequest::libraryTrack(ids[0])))},
        {"play-playlist",
         tellSource(playBody(PlayRequest::playlist(QStringLiteral("00000000000000B1"), 1, ids)))},
        {"play-playlist-track",
         tellSource(playBody(PlayRequest::playlist(QStringLiteral("00000000000000B1"), 2, ids)))},
        {"play-queue", tellSource(playBody(PlayRequest::queue(ids, 1)))},
        {"shuffle-all", tellSource(playBody(PlayRequest::shuffleAll()))},
    };
}

TEST(FuzzCorpusTest, ScriptSeedsAreTheBridgesScripts) {
    const QDir corpus(QStringLiteral(KELO_SCRIPT_CORPUS));
    const QList<Seed> seeds = bridgeScripts();
    for (const Seed& seed : seeds) {
        QFile file(corpus.filePath(QString::fromUtf8(seed.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.file;
        EXPECT_EQ(QString::fromUtf8(file.readAll()), seed.script) << seed.file;
    }
    // The loop finds missing and differing files; comparing the counts also finds a file in the
    // folder that has no entry in the list.
    EXPECT_EQ(corpus.entryList(QDir::Files).size(), seeds.size());
}

} // namespace
} // namespace kelo
