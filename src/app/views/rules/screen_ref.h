#pragma once

#include "app/controller/screen.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// A navigation destination as QML sees it: its case name and payload. A plain value.
class ScreenRef {
    Q_GADGET
    QML_VALUE_TYPE(screenRef)
    // "home", "music", "playlist", "artist", "album", "genre", "more", "settings", "about",
    // "clock", "nowPlaying" or "empty".
    Q_PROPERTY(QString kind READ kind CONSTANT)
    // The payload of playlist, artist, genre and empty.
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString albumTitle READ albumTitle CONSTANT)
    Q_PROPERTY(QString albumArtist READ albumArtist CONSTANT)

public:
    ScreenRef() = default;
    explicit ScreenRef(Screen screen) : screen_(std::move(screen)) {}

    const Screen& screen() const { return screen_; }
    QString kind() const;
    QString text() const { return screen_.text(); }
    QString albumTitle() const;
    QString albumArtist() const;

    friend bool operator==(const ScreenRef&, const ScreenRef&) = default;

private:
    Screen screen_;
};

// The case name of a screen's kind.
QString kindName(Screen::Kind kind);

} // namespace kelo
