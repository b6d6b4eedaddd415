#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/page_object.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The now-playing page's state and actions: progress read from the player every 0.25 s while it
// plays, the transport cells' symbols and colours, the volume, the empty page's hint, and the
// slider moves turned into seeks and volume changes. UI thread only.
class NowPlayingModel : public kelo::PageObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY progressChanged)
    Q_PROPERTY(QString lengthText READ lengthText NOTIFY stateChanged)
    Q_PROPERTY(double volume READ volume NOTIFY stateChanged)
    Q_PROPERTY(QColor shuffleColor READ shuffleColor NOTIFY stateChanged)
    Q_PROPERTY(QColor repeatColor READ repeatColor NOTIFY stateChanged)
    Q_PROPERTY(QString repeatSymbol READ repeatSymbol NOTIFY stateChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY stateChanged)
    // How far the play symbol sits right of centre.
    Q_PROPERTY(double playShift READ playShift NOTIFY stateChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY stateChanged)
    // The sliders as a screen reader and the keyboard see them: the position in whole seconds
    // of the length, stepping by 10 s, and the volume out of 100, stepping by 6.
    Q_PROPERTY(int positionSeconds READ positionSeconds NOTIFY progressChanged)
    Q_PROPERTY(int lengthSeconds READ lengthSeconds NOTIFY stateChanged)
    Q_PROPERTY(int volumePercent READ volumePercent NOTIFY stateChanged)
    Q_PROPERTY(int positionStep READ positionStep CONSTANT)
    Q_PROPERTY(int volumeStep READ volumeStep CONSTANT)

public:
    explicit NowPlayingModel(QObject* parent = nullptr);

    double progress() const;
    QString elapsedText() const;
    QString lengthText() const;
    double volume() const;
    QColor shuffleColor() const;
    QColor repeatColor() const;
    QString repeatSymbol() const;
    QString playSymbol() const;
    double playShift() const;
    QString hint() const;
    int positionSeconds() const;
    int lengthSeconds() const;
    int volumePercent() const;
    static int positionStep() { return 10; }
    static int volumeStep() { return 6; }

    // The progress slider moved to `fraction`: a seek to that part of the track.
    Q_INVOKABLE void seekTo(double fraction);
    // The volume slider moved to `fraction`.
    Q_INVOKABLE void setVolumeTo(double fraction);
    // `steps` steps on (negative: back) from where the position or the volume is.
    Q_INVOKABLE void stepPosition(int steps);
    Q_INVOKABLE void stepVolume(int steps);
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void cycleRepeat();
    Q_INVOKABLE void playPause();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();

signals:
    void stateChanged();
    void progressChanged();

private:
    Connections follow(KeloController& controller) override;
    // Reads the player and the settings again: the state, the progress and whether it ticks.
    void reload() override;

    bool playing() const;
    void followPlayState();
    double position() const;

    QTimer ticks_;
};

} // namespace kelo
