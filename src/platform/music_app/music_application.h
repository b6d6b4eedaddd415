#pragma once

#include "platform/music_app/library_source.h"
#include "platform/script/application.h"

#include <QString>
#include <QStringView>
#include <chrono>
#include <memory>

namespace kelo::music_app {

// The Music application of the scripts, answered by an MPRIS2 player on the session bus
// (org.mpris.MediaPlayer2.<player>) and by the music-folder library. New user playlists are
// written to the library's own playlist folder. Every D-Bus call carries a timeout and blocks
// the calling thread: use it from the script worker thread only.
class MusicApplication : public script::Application {
public:
    // `player` is the part after "org.mpris.MediaPlayer2.".
    explicit MusicApplication(LibrarySource& library, QString player = playerFromEnvironment(),
                              std::chrono::milliseconds callTimeout = std::chrono::seconds(2));
    ~MusicApplication() override;

    // KELO_PLAYER, or "kelo" when it is unset, empty or not a player name.
    static QString playerFromEnvironment();
    // Whether `player` can follow "org.mpris.MediaPlayer2." in a bus name: dot-separated
    // elements of ASCII letters, digits, '_' and '-', none empty or starting with a digit, the
    // whole name at most 255 characters.
    static bool isPlayerName(QStringView player);
    // org.mpris.MediaPlayer2.<player>
    static QString serviceName(const QString& player);
    // The application's dictionary (static; usable before any instance exists).
    static const script::Terminology& musicTerminology();

    const QString& player() const;
    // Addresses the player `player` from the next tell block on; what was read of the last one
    // is forgotten.
    void setPlayer(const QString& player);

    const script::Terminology& terminology() const override;
    void tellStarted(const QStringList& mentioned) override;
    std::optional<script::Failure> tellEnded() override;
    script::Outcome<script::Descriptor> get(const script::Specifier& reference) override;
    std::optional<script::Failure> set(const script::Specifier& reference,
                                       const script::Descriptor& value) override;
    script::Outcome<qint64> count(const script::Specifier& reference) override;
    script::Outcome<bool> exists(const script::Specifier& reference) override;
    script::Outcome<script::Descriptor> make(const QString& element,
                                             const script::Descriptor& properties) override;
    std::optional<script::Failure> remove(const script::Specifier& reference) override;
    script::Outcome<script::Descriptor> duplicate(const script::Specifier& reference,
                                                  const script::Specifier& destination) override;
    script::Outcome<script::Descriptor>
    command(const QString& name, const std::optional<script::Descriptor>& directObject) override;

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

} // namespace kelo::music_app
