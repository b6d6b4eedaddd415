/*
 * Checks how objects bound to a Device through their `device` property switch between devices. The
 * first test takes a table of page objects through the same steps: a first device, the same one
 * again, a second one, then none, counting announcements after each. The second test takes three
 * list models through similar steps while reading their row counts, then replaces the catalog
 * beneath them and changes the pivot and the screen they read from. Both rely on settle() before
 * counting, after a change or a newly published catalog.
 */
#include "app/controller/controller_fixture.h"
#include "app/views/device/device_model.h"
#include "app/views/models/album_grid_model.h"
#include "app/views/models/library_facts.h"
#include "app/views/models/music_hub.h"
#include "app/views/models/name_list_model.h"
#include "app/views/models/now_playing_model.h"
#include "app/views/models/settings_rows.h"
#include "app/views/models/song_list_model.h"

#include <QMetaMethod>
#include <functional>
#include <memory>

namespace kelo::testing {
namespace {

// Page objects given devices as their pages give them: through the `device` property.
class DeviceFollowing : public ControllerFixture {
protected:
    // setProperty() goes by name and returns false when the class declares no such property, so a
    // missing `device` fails here. The assertion returns from give() only; the calling test runs
    // on.
    static void give(QObject& object, Device* device) {
        ASSERT_TRUE(object.setProperty("device", QVariant::fromValue(device)));
    }

    // Publishes a catalog of `count` songs, each by its own artist on its own album.
    void publishSongs(int count) {
        std::vector<Track> tracks;
        // Artists and albums differ per song, so album, artist and song lists each get `count`
        // rows. The genre is the same for all, which gives a genre list a single row.
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            tracks.emplace_back("S" + n, "Song " + n, "Artist " + n, "", "Album " + n, "Genre", 1,
                                1, 60, true);
        }
        library.adoptCatalog(
            std::make_shared<const Catalog>(std::move(tracks), std::vector<PlaylistInfo>()));
        settle();
    }

    // Two devices over the one controller: what the first followed must not reach an object that
    // follows the second, or every change would arrive twice.
    Device first{controller, false};
    Device second{controller, false};
};

// One row of the table below. The signal is held as a bare name because the objects share no type
// but QObject; it is looked up in the meta-object at run time.
struct Follower {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
    // What the object announces when the device or what it follows changes.
    const char* announcement;
    // A change of what the object follows.
    std::function<void()> change;
};

// Hides the concrete class behind QObject, so that one table can hold factories for different
// classes and the loop makes each object afresh.
template <typename Object> std::unique_ptr<QObject> make() {
    return std::make_unique<Object>();
}

TEST_F(DeviceFollowing, APageObjectFollowsOnlyTheDeviceItWasGivenLast) {
    // Each change runs three times per object, so haptics and the music tab are flipped rather
    // than set: a fixed value would change nothing on the later runs.
    const Follower followers[] = {
        {"settings rows", make<SettingsRows>, "valuesChanged",
         [this] { settings.setHaptics(!settings.haptics()); }},
        {"library facts", make<LibraryFacts>, "changed",
         [this] { emit controller.albumsChanged(); }},
        {"now playing", make<NowPlayingModel>, "stateChanged", [this] { emit player.changed(); }},
        {"music hub", make<MusicHub>, "pivotChanged",
         [this] {
             controller.setMusicTab(controller.musicTab() == MusicTab::songs ? MusicTab::albums
                                                                             : MusicTab::songs);
         }},
        {"pivot body", make<PivotBody>, "changed", [this] { emit library.statusChanged(); }},
    };
    for (const Follower& follower : followers) {
        SCOPED_TRACE(follower.name);
        const std::unique_ptr<QObject> object = follower.make();
        const QMetaObject& meta = *object->metaObject();
        QMetaMethod signal;
        // Starting at methodOffset() looks only at methods the class declares itself, so an
        // inherited signal of that name is not found and the assertion below fails.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (meta.method(i).name() == follower.announcement) signal = meta.method(i);
        ASSERT_TRUE(signal.isValid());
        QSignalSpy announced(object.get(), signal);
        // Clearing first leaves out whatever the switch of device announced, so the result counts
        // the one change alone.
        const auto changeAndCount = [&] {
            announced.clear();
            follower.change();
            settle();
            return announced.count();
        };

        give(*object, &first);
        EXPECT_EQ(announced.count(), 1) << "a new device is announced once";
        EXPECT_EQ(changeAndCount(), 1);
        announced.clear();
        give(*object, &first);
        EXPECT_EQ(announced.count(), 0) << "the device it follows already";
        give(*object, &second);
        // A connection still held through the first device would make this 2, since both devices
        // report the same controller.
        EXPECT_EQ(changeAndCount(), 1) << "followed once, through the second device only";
        give(*object, nullptr);
        EXPECT_EQ(changeAndCount(), 0) << "no device, nothing followed";
    }
}

TEST_F(DeviceFollowing, ListsReadTheirRowsFromTheDeviceAndTheSourceTheyAreGiven) {
    publishSongs(3);
    AlbumGridModel albums;
    NameListModel artists;
    // The pivot and the screen are set before the spies exist, so they do not add to the counts of
    // sourceChanged below.
    artists.setPivot(QStringLiteral("artists"));
    SongListModel songs;
    songs.setScreen(ScreenRef(Screen::music()));
    for (DeviceListModel* list :
         std::initializer_list<DeviceListModel*>{&albums, &artists, &songs}) {
        SCOPED_TRACE(list->metaObject()->className());
        QSignalSpy sources(list, &DeviceListModel::sourceChanged);
        EXPECT_EQ(list->count(), 0) << "no rows without a device";
        give(*list, &first);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->rowCount(), 3);
        EXPECT_EQ(list->rowCount(list->index(0)), 0) << "a list's rows have no children";
        give(*list, &first);
        EXPECT_EQ(sources.count(), 1) << "the same device announces nothing";
        give(*list, nullptr);
        EXPECT_EQ(list->count(), 0);
        give(*list, &second);
        EXPECT_EQ(list->count(), 3);
        // The first device, null and the second device make three; giving the first device again
        // added none.
        EXPECT_EQ(sources.count(), 3);
    }
    // No device is given again here: the models still hold the second one and must pick up the new
    // catalog by themselves.
    publishSongs(5);
    for (const DeviceListModel* list :
         std::initializer_list<const DeviceListModel*>{&albums, &artists, &songs})
        EXPECT_EQ(list->count(), 5) << list->metaObject()->className() << " follows the catalog";

    QSignalSpy sources(&artists, &DeviceListModel::sourceChanged);
    artists.setPivot(QStringLiteral("artists"));
    EXPECT_EQ(sources.count(), 0) << "the same pivot announces nothing";
    artists.setPivot(QStringLiteral("genres"));
    EXPECT_EQ(sources.count(), 1);
    // Five songs, but publishSongs() puts them all in "Genre".
    EXPECT_EQ(artists.count(), 1) << "one genre";
    songs.setScreen(ScreenRef(Screen::artist(QStringLiteral("Artist 2"))));
    EXPECT_EQ(songs.count(), 1) << "the artist's one song";
}

} // namespace
} // namespace kelo::testing
