// The script layer: any text lexes, parses and runs against the Music application's terminology
// and a Music-shaped object tree in memory, ending in a value or a numbered failure.
#include "platform/music_app/music_application.h"
#include "platform/script/lexer.h"
#include "platform/script/memory_application.h"
#include "platform/script/script.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kelo::script::Descriptor;
using kelo::script::MemoryApplication;

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Adds a track with one artwork and returns the object inside the tree, so that the caller can
// refer to it later. The index is passed in because it is the place within this list, not a trait
// of the song.
MemoryApplication::Object& addTrack(MemoryApplication& music, MemoryApplication::Object& list,
                                    const char* id, const char* name, qint64 index) {
    auto& track = music.add(list, s("track"),
                            {{s("name"), Descriptor::text(s(name))},
                             {s("artist"), Descriptor::text(s("Artist"))},
                             {s("album"), Descriptor::text(s("Album"))},
                             {s("duration"), Descriptor::real(183.25)},
                             {s("persistent ID"), Descriptor::text(s(id))},
                             {s("rating"), Descriptor::integer(60)},
                             {s("index"), Descriptor::integer(index)}});
    // The hex escape ends before P, which is no hex digit, so the data is four bytes: 0x89 and the
    // letters PNG.
    music.add(track, s("artwork"), {{s("raw data"), Descriptor::data(QByteArray("\x89PNG", 4))}});
    return track;
}

// What the bridge's scripts read and change, with no player behind it.
void furnish(MemoryApplication& music) {
    auto& root = music.root();
    auto& library =
        music.add(root, s("library playlist"), {{s("name"), Descriptor::text(s("Library"))}});
    // This reference is used again after more objects are added, so adding must not move existing
    // ones.
    auto& first = addTrack(music, library, "00000000000000A1", "One", 1);
    addTrack(music, library, "00000000000000A2", "Two", 2);
    auto& mix = music.add(root, s("user playlist"),
                          {{s("name"), Descriptor::text(s("Mix"))},
                           {s("persistent ID"), Descriptor::text(s("00000000000000B1"))}});
    // The mix holds the library's two persistent IDs in reverse order, with indexes of its own, so
    // that a place in the mix differs from the place in the library.
    addTrack(music, mix, "00000000000000A2", "Two", 1);
    addTrack(music, mix, "00000000000000A1", "One", 2);
    // The assignment replaces the root's whole property set. It comes last because the current
    // track and playlist refer to objects that must exist first.
    root.properties = {
        {s("player state"), Descriptor::constant(s("playing"))},
        {s("sound volume"), Descriptor::integer(50)},
        {s("shuffle enabled"), Descriptor::boolean(false)},
        {s("song repeat"), Descriptor::constant(s("off"))},
        {s("player position"), Descriptor::real(12.5)},
        {s("current track"), music.referenceTo(first)},
        {s("current playlist"), music.referenceTo(library)},
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const kelo::script::LexResult lexed = kelo::script::tokenize(source);
    // Only a lexing that reports no error has to end in an End token; after an error the tokens go
    // unchecked.
    if (!lexed.error &&
        (lexed.tokens.isEmpty() || lexed.tokens.last().type != kelo::script::Token::Type::End)) {
        std::fprintf(stderr, "tokens do not end in End\n");
        std::abort();
    }

    // The tree is built anew for each input, since a script can change it and a crash must be
    // repeatable from its input alone.
    MemoryApplication music(kelo::music_app::MusicApplication::musicTerminology());
    furnish(music);
    kelo::script::Environment environment;
    environment.add(s("Music"), music);
    // Text that failed to lex is compiled and executed too, so that path must also end in a
    // numbered failure instead of a crash.
    const kelo::script::CompiledScript script(source, environment);
    const auto outcome = script.execute(environment);
    // A value passes, and so does a failure that carries a number; only a failure without one
    // aborts.
    if (const auto* failure = std::get_if<kelo::script::Failure>(&outcome);
        failure && !failure->number) {
        std::fprintf(stderr, "a failure without a number\n");
        std::abort();
    }
    return 0;
}
