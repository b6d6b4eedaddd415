#pragma once

#include "app/views/rules/picture.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class PlayerModel;

// The player model as the views bind to it: the optional track as plain properties, the state as
// the symbols that show it, and the commands. UI thread only.
class PlayerView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device")
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY trackChanged)
    Q_PROPERTY(QString trackId READ trackId NOTIFY trackChanged)
    Q_PROPERTY(QString title READ title NOTIFY trackChanged)
    Q_PROPERTY(QString artist READ artist NOTIFY trackChanged)
    // The artist in upper case, by the locale's rules.
    Q_PROPERTY(QString artistCaps READ artistCaps NOTIFY trackChanged)
    Q_PROPERTY(QString album READ album NOTIFY trackChanged)
    Q_PROPERTY(double duration READ duration NOTIFY trackChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY stateChanged)
    Q_PROPERTY(kelo::Picture artwork READ artwork NOTIFY artworkChanged)
    Q_PROPERTY(int volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY shuffleChanged)
    // "off", "one" or "all".
    Q_PROPERTY(QString repeatMode READ repeatMode NOTIFY repeatModeChanged)
    // For screen readers: shuffle as a check box, repeat as a three-state one (Qt::CheckState),
    // and the repeat mode's word in the user's language.
    Q_PROPERTY(int shuffleState READ shuffleState NOTIFY shuffleChanged)
    Q_PROPERTY(int repeatState READ repeatState NOTIFY repeatModeChanged)
    Q_PROPERTY(QString spokenRepeat READ spokenRepeat NOTIFY repeatModeChanged)
    // The lock screen's line: state symbol, title and artist, upper case; empty without a track.
    Q_PROPERTY(QString nowPlayingLine READ nowPlayingLine NOTIFY lineChanged)
    // "pause.circle" while playing, else "play.circle".
    Q_PROPERTY(QString playGlyph READ playGlyph NOTIFY stateChanged)
    // "pause" while playing, else "play.fill".
    Q_PROPERTY(QString miniSymbol READ miniSymbol NOTIFY stateChanged)
    // For screen readers: "now playing: title by artist" or "paused: ..."; empty without a
    // track. And the play/pause control's name, "pause" while playing, else "play".
    Q_PROPERTY(QString spokenTrack READ spokenTrack NOTIFY lineChanged)
    Q_PROPERTY(QString playPauseName READ playPauseName NOTIFY stateChanged)

public:
    explicit PlayerView(PlayerModel& player, QObject* parent = nullptr);

    bool hasTrack() const;
    QString trackId() const;
    QString title() const;
    QString artist() const;
    QString artistCaps() const;
    QString album() const;
    double duration() const;
    bool playing() const;
    Picture artwork() const;
    int volume() const;
    bool shuffle() const;
    QString repeatMode() const;
    int shuffleState() const;
    int repeatState() const;
    QString spokenRepeat() const;
    QString nowPlayingLine() const;
    QString playGlyph() const;
    QString miniSymbol() const;
    QString spokenTrack() const;
    QString playPauseName() const;

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();

    PlayerModel& model() const { return player_; }

signals:
    void trackChanged();
    void stateChanged();
    void artworkChanged();
    void volumeChanged();
    void shuffleChanged();
    void repeatModeChanged();
    void lineChanged();

private:
    PlayerModel& player_;
};

} // namespace kelo
