/*
 * Decides what the music pages show and what their taps and sliders send. The library's status
 * picks the hub's body, the page's kind picks its songs from the catalog, and a tap on one of
 * those songs becomes either a queue of the listed tracks or a playlist request. The slider
 * functions convert between fractions and the relative changes a seek or volume request needs.
 */
#include "app/views/rules/music_rules.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace kelo::MusicRules {

// The status is checked before the tab, so no pivot shows a list while the library is loading or
// has failed.
HubContent hubContent(const LibraryStatus& status, MusicTab tab) {
    if (status.isLoading())
        return {HubBody::statusLine,
                QCoreApplication::translate("kelo::MusicRules", "loading your music…")};
    if (status.isFailed())
        return {HubBody::statusLine,
                QCoreApplication::translate("kelo::MusicRules", "can't read your music library")};
    switch (tab) {
    case MusicTab::albums: return {HubBody::albumGrid, {}};
    case MusicTab::songs: return {HubBody::songList, {}};
    case MusicTab::artists:
    case MusicTab::playlists:
    case MusicTab::genres: return {HubBody::nameList, {}};
    }
    return {HubBody::albumGrid, {}};
}

std::vector<std::string> pivotNames(const Catalog& catalog, MusicTab tab) {
    switch (tab) {
    case MusicTab::artists: return catalog.artists();
    case MusicTab::genres: return catalog.genres();
    case MusicTab::playlists: {
        std::vector<std::string> names;
        names.reserve(catalog.playlists().size());
        for (const PlaylistInfo& playlist : catalog.playlists())
            names.push_back(playlist.name());
        return names;
    }
    case MusicTab::albums:
    case MusicTab::songs: break;
    }
    return {};
}

std::optional<std::string> playlistNamed(const Catalog& catalog, std::string_view name) {
    for (const PlaylistInfo& playlist : catalog.playlists())
        if (playlist.name() == name) return playlist.id();
    return std::nullopt;
}

// For a playlist page the text is the playlist's id, not its name. An album page must carry its
// album key, which is dereferenced unchecked.
TrackList pageTracks(const Catalog& catalog, const Screen& page) {
    const std::string text = page.text().toStdString();
    switch (page.kind()) {
    case Screen::Kind::music: return catalog.libraryTracks();
    case Screen::Kind::album: return catalog.tracksForAlbum(*page.albumKey());
    case Screen::Kind::artist: return catalog.tracksForArtist(text);
    case Screen::Kind::genre: return catalog.tracksForGenre(text);
    case Screen::Kind::playlist: return catalog.tracksForPlaylist(text);
    default: return {};
    }
}

namespace {

PlayRequest queueOf(TrackList tracks, qsizetype start) {
    QList<QString> ids;
    ids.reserve(static_cast<qsizetype>(tracks.size()));
    for (const Track& track : tracks)
        ids.append(QString::fromStdString(track.id()));
    return PlayRequest::queue(std::move(ids), start);
}

const PlaylistInfo* playlistWithID(const Catalog& catalog, std::string_view id) {
    for (const PlaylistInfo& playlist : catalog.playlists())
        if (playlist.id() == id) return &playlist;
    return nullptr;
}

} // namespace

// The queue starts at the zero-based row, while a playlist request counts from 1. With entries a,
// x, b, where x is not a listed song, a tap on b at row 1 finds index 2 and sends position 3. A
// song entered twice starts at its first entry.
PlayRequest songTap(const Catalog& catalog, const Screen& page, TrackList tracks, qsizetype row) {
    if (page.kind() != Screen::Kind::playlist) return queueOf(tracks, row);
    const PlaylistInfo* playlist = playlistWithID(catalog, page.text().toStdString());
    if (!playlist) return queueOf(tracks, row);
    const std::vector<std::string>& entries = playlist->trackIDs();
    const auto first = std::find(entries.begin(), entries.end(),
                                 tracks[static_cast<std::size_t>(row)].id());
    // A song no longer among the entries falls back to its row.
    const qint64 position = first == entries.end() ? row : first - entries.begin();
    QList<QString> ids;
    ids.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& entry : entries)
        ids.append(QString::fromStdString(entry));
    return PlayRequest::playlist(page.text(), position + 1, std::move(ids));
}

double seekDelta(double fraction, double duration, double position) {
    return fraction * duration - position;
}

int volumeDelta(double fraction, int volume) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(fraction)) return 0;
    const double level = std::round(std::clamp(fraction, 0.0, 1.0) * 100);
    return static_cast<int>(level) - volume;
}

double progressFraction(double position, double duration) {
    return duration > 0 ? position / duration : 0;
}

// With a row of 300 and a strip of 200, a label at 250 scrolls to 100, the furthest the row
// reaches. The inner maximum keeps the upper bound from going below zero, which the clamp
// requires, when the row is shorter than the strip.
double stripOffset(double labelX, double rowWidth, double stripWidth) {
    return std::clamp(labelX, 0.0, std::max(0.0, rowWidth - stripWidth));
}

} // namespace kelo::MusicRules
