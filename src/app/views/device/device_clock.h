#pragma once

#include "app/views/device/player_adapter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The time and date texts of the lock screen and the clock page, in the user's locale,
// refreshed every second from when it is made. UI thread only.
class DeviceClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString time READ time NOTIFY ticked)
    // Abbreviated weekday, day and month, upper case.
    Q_PROPERTY(QString shortDate READ shortDate NOTIFY ticked)
    // Full weekday, day and month, upper case, and as screen readers say it.
    Q_PROPERTY(QString longDate READ longDate NOTIFY ticked)
    Q_PROPERTY(QString spokenDate READ spokenDate NOTIFY ticked)
    // The player whose track the announcement names; none for just the time and date.
    Q_PROPERTY(kelo::PlayerView* player READ player WRITE setPlayer NOTIFY playerChanged)
    // What a screen reader says for the clock: "time, spoken date." and what plays.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)

public:
    explicit DeviceClock(QObject* parent = nullptr);

    QString time() const;
    QString shortDate() const;
    QString longDate() const;
    QString spokenDate() const;
    PlayerView* player() const { return player_; }
    void setPlayer(PlayerView* player);
    QString announcement() const;

signals:
    void ticked();
    void playerChanged();
    void announcementChanged();

private:
    QPointer<PlayerView> player_;
    QDateTime now_;
    QTimer timer_;
};

} // namespace kelo
