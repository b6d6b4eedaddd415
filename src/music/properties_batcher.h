#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelo {

// Collects changed property names per interface and sends one
// org.freedesktop.DBus.Properties.PropertiesChanged per interface when control returns to the
// event loop, with the values read from the adaptor at that moment. UI thread only.
class PropertiesBatcher : public QObject {
    Q_OBJECT
public:
    PropertiesBatcher(QDBusConnection connection, QString objectPath, QObject* parent = nullptr);

    // `adaptor` serves `interface`; its Qt properties carry the values.
    void changed(const QString& interface, const QObject* adaptor, const QStringList& names);
    void invalidated(const QString& interface, const QStringList& names);
    // Sends what is pending now (before a signal that must follow it).
    void flush();

private:
    struct Pending {
        const QObject* adaptor = nullptr;
        QStringList changed;
        QStringList invalidated;
    };
    void schedule();

    QDBusConnection connection_;
    QString objectPath_;
    QHash<QString, Pending> pending_;
    QStringList order_; // interfaces in the order their first change arrived
    bool scheduled_ = false;
};

} // namespace kelo
