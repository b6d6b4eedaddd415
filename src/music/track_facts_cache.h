#pragma once

#include "music/track_metadata.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <functional>

namespace kelo {

// Tags of files by path, read on worker threads so that a slow file never stalls the bus.
// UI thread only; only the reader runs on the pool.
class TrackFactsCache : public QObject {
    Q_OBJECT
public:
    using Reader = std::function<TrackFacts(const QString& path)>;

    explicit TrackFactsCache(Reader reader, QObject* parent = nullptr);
    ~TrackFactsCache() override;
    TrackFactsCache(const TrackFactsCache&) = delete;
    TrackFactsCache& operator=(const TrackFactsCache&) = delete;

    // What is known of `path`: empty until its reading arrives.
    TrackFacts value(const QString& path) const { return facts_.value(path); }
    // Whether the reading of `path` has arrived.
    bool known(const QString& path) const { return facts_.contains(path); }
    // Starts reading `path` unless it is known or being read.
    void request(const QString& path);
    // Forgets everything; readings still running are dropped when they finish.
    void clear();

signals:
    void arrived(const QString& path);

private:
    void store(const QString& path, const TrackFacts& facts);

    Reader read_;
    QHash<QString, TrackFacts> facts_;
    QSet<QString> pending_;
    QThreadPool pool_;
};

} // namespace kelo
