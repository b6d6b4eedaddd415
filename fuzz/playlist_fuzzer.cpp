// The m3u/m3u8 reader: any bytes give clean absolute entries, and what the writer writes from
// them reads back as the same entries.
#include "platform/library/playlist_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting turns a broken rule into a crash the fuzzer records, with the offending text on stderr.
[[noreturn]] void fail(const char* what, const QString& entry) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, qUtf8Printable(entry));
    std::abort();
}

void checkEntries(const QStringList& entries) {
    for (const QString& entry : entries) {
        if (!entry.startsWith(u'/')) fail("an entry that is not absolute", entry);
        // Cleaning must change nothing: "/a/../b" would become "/b" and so fail here.
        if (QDir::cleanPath(entry) != entry) fail("an entry that is not clean", entry);
        if (entry.contains(QChar(0))) fail("an entry with a zero character", entry);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One temporary folder serves all inputs of the process, so a run costs no folder creation;
    // the playlist in it is written anew for each list checked.
    static const QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString base = folder.path() + QStringLiteral("/music");
    const QStringList utf8 = kelo::PlaylistFile::parse(bytes, base, false);
    const QStringList latin1 = kelo::PlaylistFile::parse(bytes, base, true);
    for (const QStringList* entries : {&utf8, &latin1}) {
        checkEntries(*entries);
        // When both decodings gave the same list, the first pass has already made the round trip,
        // so the second is skipped.
        if (entries == &latin1 && latin1 == utf8) break;

        const QString path = folder.path() + QStringLiteral("/written.m3u8");
        if (const auto error = kelo::PlaylistFile::write(path, *entries)) fail("write", *error);
        const kelo::PlaylistFile::Contents contents = kelo::PlaylistFile::read(path);
        if (!contents.ok()) fail("read", *contents.error);
        const QStringList& back = contents.entries;
        // Comparing whole lists makes order, count and duplicates part of the round trip.
        if (back != *entries) {
            // Running to the longer length shows entries lost or gained, with "(none)" on the
            // shorter side.
            for (qsizetype i = 0; i < std::max(entries->size(), back.size()); ++i)
                std::fprintf(stderr, "%s  ->  %s\n", qUtf8Printable(entries->value(i, "(none)")),
                             qUtf8Printable(back.value(i, "(none)")));
            fail("the written playlist reads back otherwise", path);
        }
    }
    return 0;
}
