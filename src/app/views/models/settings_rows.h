#pragma once

#include "app/views/models/page_object.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The settings page's seven rows: labels, the current values in upper case (empty for "lock"),
// both in the user's language, and what a click on each does. UI thread only.
class SettingsRows : public kelo::PageObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    Q_PROPERTY(QStringList values READ values NOTIFY valuesChanged)
    // The values as a screen reader says them: not upper-cased.
    Q_PROPERTY(QStringList spokenValues READ spokenValues NOTIFY valuesChanged)

public:
    explicit SettingsRows(QObject* parent = nullptr);

    QStringList labels() const;
    // "on"/"off", the repeat mode, the accent, the shell, "on"/"off" twice, and nothing.
    QStringList values() const;
    QStringList spokenValues() const;

    Q_INVOKABLE void activate(int row);

signals:
    void valuesChanged();

private:
    Connections follow(KeloController& controller) override;
    void reload() override;
};

} // namespace kelo
