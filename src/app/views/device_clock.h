#pragma once

#include <QDateTime>
#include <QObject>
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
    // Full weekday, day and month, upper case.
    Q_PROPERTY(QString longDate READ longDate NOTIFY ticked)

public:
    explicit DeviceClock(QObject* parent = nullptr);

    QString time() const;
    QString shortDate() const;
    QString longDate() const;

signals:
    void ticked();

private:
    QDateTime now_;
    QTimer timer_;
};

} // namespace kelo
