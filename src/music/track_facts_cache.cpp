/*
 * A path moves from pending_ to facts_ as its reading ends: a pool thread runs the reader, and a
 * queued call brings the result back to this object's thread, so the containers need no lock.
 */
#include "music/track_facts_cache.h"

namespace kelo {

TrackFactsCache::TrackFactsCache(Reader reader, QObject* parent)
    : QObject(parent), read_(std::move(reader)) {
    pool_.setMaxThreadCount(2);
}

TrackFactsCache::~TrackFactsCache() {
    // Drops readings not yet started, then waits for those running.
    pool_.clear();
    pool_.waitForDone();
}

void TrackFactsCache::request(const QString& path) {
    if (!read_ || facts_.contains(path) || pending_.contains(path)) return;
    pending_.insert(path);
    pool_.start([this, path, read = read_] {
        TrackFacts facts = read(path);
        // The destructor waits for this task, so `this` is still alive here.
        QMetaObject::invokeMethod(
            this, [this, path, facts] { store(path, facts); }, Qt::QueuedConnection);
    });
}

void TrackFactsCache::clear() {
    facts_.clear();
    pending_.clear();
}

void TrackFactsCache::store(const QString& path, const TrackFacts& facts) {
    // A path no longer pending was cleared meanwhile, so its late result is dropped.
    if (!pending_.remove(path)) return;
    facts_.insert(path, facts);
    emit arrived(path);
}

} // namespace kelo
