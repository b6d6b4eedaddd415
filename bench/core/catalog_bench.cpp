// Times the catalog build and its queries on synthetic libraries and prints the figures.
#include "core/catalog.h"
#include "literal_catalog.h"
#include "synthetic_library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <unicode/locid.h>
#include <vector>

namespace {

using namespace kelo;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest run counts, since interruptions by other work lengthen a run. With `runs` at zero
// the starting value of 1e300 comes back.
template <typename F> double bestOf(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, secondsSince(start));
    }
    return best;
}

// Mean time of one call of `query`, calling it for every key in turn until enough time passed;
// with `walk`, the songs of each answer are read too, as a list view would.
template <typename Keys, typename F> double perCall(const Keys& keys, F&& query, bool walk) {
    // Every answer feeds this volatile, so the compiler can't drop the queries or the reading of
    // the durations as unused work.
    volatile double sink = 0;
    std::size_t calls = 0;
    const auto start = Clock::now();
    // The clock is read once per pass over the keys, not once per call, so its own cost hardly
    // shows in fast queries; a pass that has begun is finished even beyond 0.2 s. `keys` must not
    // be empty, or the mean would divide by zero calls.
    do {
        for (const auto& key : keys) {
            double sum = 0;
            const TrackList songs = query(key);
            if (walk) {
                for (const Track& track : songs)
                    sum += track.duration();
            } else {
                sum = double(songs.size());
            }
            sink = sink + sum;
            ++calls;
        }
    } while (secondsSince(start) < 0.2);
    return secondsSince(start) / double(calls);
}

template <typename Keys, typename F>
void printQuery(const char* name, const Keys& keys, F&& query) {
    // The two perCall runs make a row take at least 0.4 s.
    std::printf("  %-20s %9.3f us per call, %9.3f us reading its songs\n", name,
                perCall(keys, query, false) * 1e6, perCall(keys, query, true) * 1e6);
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void measure(int songs, bool literalRatio) {
    const bench::SyntheticLibrary library(songs);
    std::printf("%d songs (%zu playlists):\n", songs, library.playlists.size());

    // Read once the library exists, so that its records don't count as the catalog's.
    const std::size_t heapBefore = heapInUse();
    std::unique_ptr<Catalog> catalog;
    // The store hands its records over by move; copies are made outside the timed part.
    double build = 1e300;
    for (int run = 0; run < 5; ++run) {
        auto tracks = library.tracks;
        auto playlists = library.playlists;
        // Dropping the previous catalog before the clock starts keeps its destruction out of the
        // figure and two catalogs from being alive at once. The last run's catalog stays for the
        // queries below.
        catalog.reset();
        const auto start = Clock::now();
        catalog = std::make_unique<Catalog>(std::move(tracks), std::move(playlists));
        build = std::min(build, secondsSince(start));
    }
    // The loop's local vectors are gone by now, so they don't add to the difference.
    const std::size_t catalogBytes = heapInUse() - heapBefore;
    std::printf("  build                 %9.1f ms  (%zu albums, %zu artists, %zu genres)\n",
                build * 1e3, catalog->allAlbums().size(), catalog->artists().size(),
                catalog->genres().size());
    std::printf("  catalog heap          %9.1f MiB\n", double(catalogBytes) / (1 << 20));
    if (literalRatio) {
        const double literal = bestOf(
            3, [&] { const testing::LiteralCatalog slow(library.tracks, library.playlists); });
        std::printf("  literal-rule build    %9.1f ms  (%.0fx the fast build)\n", literal * 1e3,
                    literal / build);
    }

    // This is the best of 1000 single calls, whereas the rows below are means over many keys.
    const double tiles = bestOf(1000, [&] {
        volatile std::size_t n = catalog->albumTiles().size();
        (void)n;
    });
    std::printf("  %-20s %9.3f us per call\n", "albumTiles", tiles * 1e6);
    printQuery("tracksForAlbum", catalog->allAlbums(),
               [&](const AlbumKey& key) { return catalog->tracksForAlbum(key); });
    printQuery("tracksForArtist", catalog->artists(),
               [&](const std::string& a) { return catalog->tracksForArtist(a); });
    printQuery("tracksForGenre", catalog->genres(),
               [&](const std::string& g) { return catalog->tracksForGenre(g); });
    // The ids are gathered first, so that the timed calls don't include copying them out of the
    // playlists.
    std::vector<std::string> playlistIDs;
    for (const auto& playlist : catalog->playlists())
        playlistIDs.push_back(playlist.id());
    printQuery("tracksForPlaylist", playlistIDs,
               [&](const std::string& id) { return catalog->tracksForPlaylist(id); });
}

} // namespace

int main() {
    UErrorCode status = U_ZERO_ERROR;
    // Set before a catalog is built, so that ICU work using the default locale doesn't follow the
    // machine's language settings.
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    measure(10'000, true);
    measure(100'000, false);
    // Linux gives ru_maxrss in KiB. It is the peak of the whole process, so it covers the
    // synthetic records and their copies as well as the catalogs.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (max RSS)   %9.1f MiB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
