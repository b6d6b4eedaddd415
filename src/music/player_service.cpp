/*
 * Drives the player: it holds the play status, loop mode, volume and track queue, and turns
 * commands and engine signals into engine calls and announcements. A command that changes state
 * opens a ChangeGuard, alters the queue or status, and lets the guard announce the differences
 * when it goes out of scope. Playback of an entry begins either through start(), which loads it,
 * or through onAdvanced(), when the engine has already crossed into it without a gap. For that
 * crossing the engine needs a plan whose indices match the queue's, so each change of list, loop
 * or shuffle publishes a new one. Metadata of a track whose tags are unread is held back briefly,
 * so that it can be announced once and complete.
 */
#include "music/player_service.h"

#include "music/playback_engine.h"

#include <cmath>
#include <cstdio>
#include <malloc.h>

namespace kelo {

namespace {
// How long a new track's Metadata waits for its tags before it is announced without them.
constexpr int kMetadataHoldMs = 500;
// A track list this long leaves megabytes behind when it is replaced.
constexpr std::size_t kLargeTrackList = 10000;
constexpr int kTrimDelayMs = 1000;
} // namespace

// The published values whose changes are announced; compared before and after each operation.
struct PlayerService::Observed {
    Status status;
    Loop loop;
    bool shuffle;
    double volume;
    // A small mark stands in for the metadata map, so that comparing two states need not build the
    // map twice.
    MetadataMark metadata;
    bool canGoNext;
    bool canGoPrevious;
    bool canPlay;
    bool canPause;
    bool canSeek;
};

// Announces, when it goes out of scope, every property that the operation changed.
class PlayerService::ChangeGuard {
public:
    // The snapshot is taken here, so a guard has to exist before the operation's first change;
    // whatever changed earlier goes unannounced.
    explicit ChangeGuard(PlayerService& service) : service_(service), before_(service.observe()) {}
    ~ChangeGuard() {
        // A hold asked for during the operation begins before the second snapshot. The mark is
        // frozen at its old value, so the comparison below sees no metadata change yet. If a hold
        // is already running, the older mark stays, because it is the last one clients were told
        // of; only the timer starts again.
        if (std::exchange(service_.metadataHoldAsked_, false)) {
            if (!service_.metadataHeld_) service_.heldMark_ = before_.metadata;
            service_.metadataHeld_ = true;
            service_.metadataHold_.start();
        }
        const Observed after = service_.observe();
        QStringList names;
        auto note = [&names](bool changed, const char* name) {
            if (changed) names << QLatin1String(name);
        };
        note(before_.status != after.status, "PlaybackStatus");
        note(before_.loop != after.loop, "LoopStatus");
        note(before_.shuffle != after.shuffle, "Shuffle");
        note(before_.metadata != after.metadata, "Metadata");
        note(before_.volume != after.volume, "Volume");
        note(before_.canGoNext != after.canGoNext, "CanGoNext");
        note(before_.canGoPrevious != after.canGoPrevious, "CanGoPrevious");
        note(before_.canPlay != after.canPlay, "CanPlay");
        note(before_.canPause != after.canPause, "CanPause");
        note(before_.canSeek != after.canSeek, "CanSeek");
        // One signal carries all the changed names, and an operation that changed nothing emits
        // none. Position is not among them: jumps are told through seeked().
        if (!names.isEmpty()) emit service_.playerPropertiesChanged(names);
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

private:
    PlayerService& service_;
    Observed before_;
};

PlayerService::PlayerService(PlaybackEngine& engine, FactsReader facts, PlaylistReader playlists,
                             MediaOpener::Decoder decoder, QObject* parent)
    : QObject(parent), engine_(engine), opener_(std::move(playlists), std::move(decoder)),
      facts_(std::move(facts)) {
    connect(&facts_, &TrackFactsCache::arrived, this, &PlayerService::onFactsArrived);
    connect(&engine_, &PlaybackEngine::advanced, this, &PlayerService::onAdvanced);
    connect(&engine_, &PlaybackEngine::finished, this, &PlayerService::onFinished);
    connect(&engine_, &PlaybackEngine::failed, this, &PlayerService::onFailed);
    connect(&engine_, &PlaybackEngine::durationChanged, this, &PlayerService::onDurationChanged);
    // The engine does not ask for the volume, so the initial value is pushed once here.
    engine_.setVolume(volume_);
    metadataHold_.setSingleShot(true);
    metadataHold_.setInterval(kMetadataHoldMs);
    connect(&metadataHold_, &QTimer::timeout, this, [this] {
        // The guard comes first so that its snapshot still holds the frozen mark; releasing then
        // shows as a change and Metadata is announced.
        ChangeGuard guard(*this);
        releaseMetadata();
    });
}

// Identifies what metadata() would return by track id, tag revision and length. The revision makes
// newly read tags count as a change even when id and length stay the same. During a hold it
// returns the frozen mark instead.
PlayerService::MetadataMark PlayerService::metadataMark() const {
    if (metadataHeld_) return heldMark_;
    std::optional<quint64> track;
    if (auto current = queue_.current()) track = queue_.entries()[*current].id;
    return {track, factsRevision_, currentLengthUs()};
}

PlayerService::Observed PlayerService::observe() const {
    return {status_,     loop_,           queue_.shuffle(), volume_,    metadataMark(),
            canGoNext(), canGoPrevious(), canPlay(),        canPause(), canSeek()};
}

// Only leaves a request: the hold itself starts in the guard's destructor, which knows the mark
// from before the operation. Call it with a ChangeGuard alive.
void PlayerService::holdMetadataIfUnread(const QString& path) {
    if (!facts_.known(path)) metadataHoldAsked_ = true;
}

void PlayerService::releaseMetadata() {
    metadataHeld_ = false;
    metadataHold_.stop();
}

QString PlayerService::playbackStatus() const {
    switch (status_) {
    case Status::Playing:
        return QStringLiteral("Playing");
    case Status::Paused:
        return QStringLiteral("Paused");
    case Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString PlayerService::loopStatus() const {
    switch (loop_) {
    case Loop::Track:
        return QStringLiteral("Track");
    case Loop::Playlist:
        return QStringLiteral("Playlist");
    case Loop::None:
        break;
    }
    return QStringLiteral("None");
}

// An unknown value returns false before the guard exists, leaving everything untouched. A valid
// one republishes the plan, because the loop mode decides what follows each entry.
bool PlayerService::setLoopStatus(const QString& value) {
    Loop loop;
    if (value == u"None")
        loop = Loop::None;
    else if (value == u"Track")
        loop = Loop::Track;
    else if (value == u"Playlist")
        loop = Loop::Playlist;
    else
        return false;
    ChangeGuard guard(*this);
    loop_ = loop;
    publishPlan();
    return true;
}

void PlayerService::setShuffle(bool on) {
    ChangeGuard guard(*this);
    queue_.setShuffle(on);
    publishPlan();
}

bool PlayerService::setVolume(double value) {
    // NaN compares false with both bounds, so clamping would let it through. Other values are
    // limited: 1.7 becomes 1.0 and -0.5 becomes 0.0.
    if (std::isnan(value)) return false;
    ChangeGuard guard(*this);
    volume_ = std::clamp(value, 0.0, 1.0);
    engine_.setVolume(volume_);
    return true;
}

bool PlayerService::setRate(double value) {
    if (std::isnan(value)) return false;
    // Only the normal rate is offered, and other rates are ignored; a rate of 0 means pause.
    if (value == 0.0) pause();
    return true;
}

QVariantMap PlayerService::metadata() const {
    const auto current = queue_.current();
    if (!current) return {};
    const QueueEntry& entry = queue_.entries()[*current];
    TrackFacts facts = facts_.value(entry.path);
    facts.lengthUs = currentLengthUs();
    return mprisMetadata(entry.id, entry.path, facts);
}

// The tagged length wins; the engine's is used only when the tags give none. 0 means the length is
// unknown or there is no current track, and callers must not take it for a limit.
qint64 PlayerService::currentLengthUs() const {
    const auto current = queue_.current();
    if (!current) return 0;
    const qint64 tagged = facts_.value(queue_.entries()[*current].path).lengthUs;
    return tagged > 0 ? tagged : engineLengthUs_;
}

qint64 PlayerService::position() const {
    if (!queue_.current() || status_ == Status::Stopped) return 0;
    return engine_.positionUs();
}

// Loop::Track is not considered: it repeats a track that ends by itself, while an explicit next
// still goes to the following entry.
bool PlayerService::canGoNext() const {
    const auto current = queue_.current();
    return current && queue_.after(*current, loop_ == Loop::Playlist).has_value();
}

bool PlayerService::canGoPrevious() const {
    const auto current = queue_.current();
    return current && queue_.before(*current, loop_ == Loop::Playlist).has_value();
}

void PlayerService::onFactsArrived(const QString& path) {
    ChangeGuard guard(*this);
    const auto current = queue_.current();
    if (current && queue_.entries()[*current].path == path) releaseMetadata();
    // The loop runs through the whole list because the same file may be queued several times, and
    // each of its entries has its own track id to announce.
    for (std::size_t i = 0; i < queue_.entries().size(); ++i) {
        const QueueEntry& entry = queue_.entries()[i];
        if (entry.path != path) continue;
        if (current == i) ++factsRevision_;
        emit trackMetadataChanged(trackObjectPath(entry.id),
                                  current == i ? metadata()
                                               : mprisMetadata(entry.id, path, facts_.value(path)));
    }
}

// Makes an entry current and loads it; the index must be valid and a ChangeGuard alive. The
// engine's length is reset so that the previous track's is not reported for this one. For Stopped,
// the file is loaded paused and then stopped: the engine keeps it loaded, so a later play() can
// start it without another load.
void PlayerService::start(std::size_t entry, Status status) {
    queue_.setCurrent(entry);
    engineLengthUs_ = 0;
    const QString& path = queue_.entries()[entry].path;
    facts_.request(path);
    holdMetadataIfUnread(path);
    engine_.load(entry, path, status == Status::Playing);
    if (status == Status::Stopped) engine_.stop();
    status_ = status;
}

// Clearing the current entry makes the next play() begin from the queue's first entry instead of
// resuming. Call it with a ChangeGuard alive, or the changes go unannounced.
void PlayerService::endOfList() {
    releaseMetadata();
    engine_.unload();
    queue_.setCurrent(std::nullopt);
    status_ = Status::Stopped;
    engineLengthUs_ = 0;
}

// Builds the follower of each entry in advance, since the engine picks the next file on a
// streaming thread and cannot ask the queue. Under Loop::Track each entry follows itself, so with
// three entries `after` is 0, 1, 2. The engine reports entries by these same indices, so the plan
// must be renewed whenever the queue changes.
void PlayerService::publishPlan() {
    auto plan = std::make_shared<GaplessPlan>();
    const std::size_t n = queue_.entries().size();
    plan->paths.reserve(n);
    plan->after.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        plan->paths.push_back(queue_.entries()[i].path);
        plan->after.push_back(loop_ == Loop::Track ? std::optional(i)
                                                   : queue_.after(i, loop_ == Loop::Playlist));
    }
    engine_.setPlan(std::move(plan));
}

// Returns the candidate itself if it can be played, otherwise the first playable entry after it.
// With three entries that are all unplayable, it gives up after three checks even when wrapping.
// An empty candidate or an empty queue gives nullopt.
std::optional<std::size_t> PlayerService::nextPlayable(std::optional<std::size_t> candidate,
                                                       bool wrap) const {
    // Each entry is tried at most once, so a list of vanished files cannot spin.
    for (std::size_t tries = 0; candidate && tries < queue_.entries().size(); ++tries) {
        if (!checkPlayableFile(queue_.entries()[*candidate].path)) return candidate;
        candidate = queue_.after(*candidate, wrap);
    }
    return std::nullopt;
}

// Continues after an entry that ended or failed. With loopTrack the entry itself is tried first,
// and if its file is no longer playable the search goes on to those after it.
void PlayerService::moveOn(std::size_t from, bool loopTrack) {
    const bool wrap = loop_ == Loop::Playlist;
    const auto target =
        nextPlayable(loopTrack ? std::optional(from) : queue_.after(from, wrap), wrap);
    if (target)
        start(*target, Status::Playing);
    else
        endOfList();
}

void PlayerService::play() {
    ChangeGuard guard(*this);
    if (status_ == Status::Playing) return;
    // A current entry is still loaded, whether paused or stopped, so the engine just resumes it.
    // Without one, the list starts at its first playable entry; if there is none, the status stays
    // as it was.
    if (queue_.current()) {
        engine_.play();
        status_ = Status::Playing;
    } else if (auto first = nextPlayable(queue_.first(), loop_ == Loop::Playlist)) {
        start(*first, Status::Playing);
    }
}

void PlayerService::pause() {
    if (status_ != Status::Playing) return;
    ChangeGuard guard(*this);
    engine_.pause();
    status_ = Status::Paused;
}

void PlayerService::playPause() {
    if (status_ == Status::Playing)
        pause();
    else
        play();
}

void PlayerService::stop() {
    if (status_ == Status::Stopped) return;
    ChangeGuard guard(*this);
    engine_.stop();
    status_ = Status::Stopped;
}

void PlayerService::next() {
    const auto current = queue_.current();
    if (!current) return;
    const auto target = queue_.after(*current, loop_ == Loop::Playlist);
    if (!target) return;
    ChangeGuard guard(*this);
    // The status is kept: skipping while paused or stopped selects the new track without playing
    // it.
    start(*target, status_);
}

void PlayerService::previous() {
    const auto current = queue_.current();
    if (!current) return;
    const auto target = queue_.before(*current, loop_ == Loop::Playlist);
    if (!target) return;
    ChangeGuard guard(*this);
    start(*target, status_);
}

void PlayerService::seek(qint64 offsetUs) {
    if (!queue_.current()) return;
    const qint64 from = position();
    // Saturate rather than overflow on extreme offsets.
    qint64 target = 0;
    // An overflow upwards becomes the largest value and one downwards becomes 0. Ordinary results
    // below zero are raised to 0 next: 10 s minus 30 s seeks to the start.
    if (__builtin_add_overflow(from, offsetUs, &target))
        target = offsetUs > 0 ? std::numeric_limits<qint64>::max() : 0;
    target = std::max<qint64>(target, 0);
    const qint64 length = currentLengthUs();
    // Seeking past a known end acts as next(): at 170 s of 180 s, an offset of 20 s gives 190 s
    // and moves on. This happens before the guard is made, because next() opens its own. With an
    // unknown length no upper limit applies.
    if (length > 0 && target > length) {
        next();
        return;
    }
    ChangeGuard guard(*this);
    engine_.seek(target);
    // Seeking a stopped engine takes its pipeline to paused, and the status follows.
    if (status_ == Status::Stopped) status_ = Status::Paused;
    emit seeked(target);
}

void PlayerService::setPosition(const QDBusObjectPath& track, qint64 positionUs) {
    const auto current = queue_.current();
    // The track id guards against a late request: a position meant for a track that is no longer
    // current is dropped. Out-of-range positions are ignored rather than clamped, unlike in
    // seek().
    if (!current || trackIdFromPath(track.path()) != queue_.entries()[*current].id) return;
    const qint64 length = currentLengthUs();
    if (positionUs < 0 || (length > 0 && positionUs > length)) return;
    ChangeGuard guard(*this);
    engine_.seek(positionUs);
    if (status_ == Status::Stopped) status_ = Status::Paused;
    emit seeked(positionUs);
}

void PlayerService::openUri(const QString& uri, OpenDone done) {
    opener_.open(uri, [this, done = std::move(done)](MediaList media) {
        // Opening may finish after shutDown(); the flag turns such a result into an error, so that
        // no playback starts while quitting.
        if (!media.error && shutDown_)
            media.error = MediaError{QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                     QStringLiteral("the player is quitting")};
        if (!media.error) replaceTrackList(std::move(media.paths));
        if (done) done(media.error);
    });
}

// Replaces the list and plays its first entry; `paths` must not be empty, since entry 0 is used
// unconditionally.
void PlayerService::replaceTrackList(std::vector<QString> paths) {
    // Measured before `paths` is moved away. Old and new lists count together: 6000 entries
    // replaced by 5000 make 11000, which is above the limit.
    const bool large = queue_.entries().size() + paths.size() > kLargeTrackList;
    {
        ChangeGuard guard(*this);
        facts_.clear();
        queue_.replace(std::move(paths), 0);
        // The plan goes out before start(), so that the engine never reads the new file with the
        // old list's followers.
        publishPlan();
        start(0, Status::Playing);
        emit trackListReplaced(tracks(), trackObjectPath(queue_.entries()[0].id));
    }
    // The allocator keeps what a long list freed for the process unless asked to give it back;
    // the pipeline and the bus are done with the old list's copies a moment later.
    if (large) QTimer::singleShot(kTrimDelayMs, this, [] { ::malloc_trim(0); });
}

QList<QDBusObjectPath> PlayerService::tracks() const {
    QList<QDBusObjectPath> list;
    list.reserve(qsizetype(queue_.entries().size()));
    for (const QueueEntry& entry : queue_.entries())
        list << trackObjectPath(entry.id);
    return list;
}

// Unknown ids are skipped, so the result can be shorter than `ids`. The current track goes through
// metadata() to get the engine's length when its tags have none. For the others, tags that arrive
// later are announced by onFactsArrived().
QList<QVariantMap> PlayerService::tracksMetadata(const QList<QDBusObjectPath>& ids) {
    QList<QVariantMap> list;
    for (const QDBusObjectPath& id : ids) {
        const auto entry = queue_.find(trackIdFromPath(id.path()));
        if (!entry) continue;
        const QueueEntry& e = queue_.entries()[*entry];
        if (entry == queue_.current()) {
            list << metadata();
        } else {
            facts_.request(e.path);
            list << mprisMetadata(e.id, e.path, facts_.value(e.path));
        }
    }
    return list;
}

void PlayerService::goTo(const QDBusObjectPath& track) {
    const auto entry = queue_.find(trackIdFromPath(track.path()));
    if (!entry) return;
    ChangeGuard guard(*this);
    // Unlike next() and previous(), choosing a track while stopped starts it; a paused player
    // stays paused on the new track.
    start(*entry, status_ == Status::Stopped ? Status::Playing : status_);
}

void PlayerService::shutDown() {
    shutDown_ = true;
    ChangeGuard guard(*this);
    engine_.unload();
    status_ = Status::Stopped;
}

// The engine already plays this entry, so the queue only catches up and nothing is loaded. The
// bookkeeping otherwise mirrors start().
void PlayerService::onAdvanced(std::size_t entry) {
    if (entry >= queue_.entries().size()) return;
    ChangeGuard guard(*this);
    const bool sameEntry = queue_.current() == entry;
    queue_.setCurrent(entry);
    engineLengthUs_ = 0;
    facts_.request(queue_.entries()[entry].path);
    holdMetadataIfUnread(queue_.entries()[entry].path);
    failuresInARow_ = 0;
    // A repeated track keeps its id, so the jump back to the start is announced as a seek.
    if (sameEntry) emit seeked(0);
}

void PlayerService::onFinished() {
    const auto current = queue_.current();
    if (!current) return;
    ChangeGuard guard(*this);
    // Reached when no file was handed over in time for a gapless change, so the following entry,
    // or the same one under Loop::Track, is loaded afresh.
    moveOn(*current, loop_ == Loop::Track);
}

void PlayerService::onFailed(const QString& message, std::size_t failing) {
    if (!queue_.current() || failing >= queue_.entries().size()) return;
    std::fprintf(stderr, "kelo-music: skipping %s: %s\n",
                 qPrintable(queue_.entries()[failing].path), qPrintable(message));
    ChangeGuard guard(*this);
    // Stops once as many failures have come in a row as there are entries: with three entries, two
    // failures move on and the third ends the list. A gapless advance or a duration report resets
    // the count.
    if (++failuresInARow_ >= queue_.entries().size()) {
        failuresInARow_ = 0;
        endOfList();
        return;
    }
    // The failing entry may be one queued behind the current track, so the search continues from
    // it. Passing false keeps Loop::Track from trying the broken file again.
    queue_.setCurrent(failing);
    moveOn(failing, false);
}

void PlayerService::onDurationChanged() {
    if (!queue_.current()) return;
    ChangeGuard guard(*this);
    // The engine also sends this signal when a stream has prerolled, which shows the file could be
    // opened, so the run of failures ends here. If the pipeline gives no length, the previous
    // value stays.
    failuresInARow_ = 0;
    if (auto length = engine_.durationUs()) engineLengthUs_ = *length;
}

} // namespace kelo
