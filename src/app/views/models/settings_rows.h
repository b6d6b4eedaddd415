#pragma once

#include "app/views/models/page_object.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The settings page's seven rows: labels, the current values in upper case (empty for "lock"),
// both in the user's language, how a screen reader sees each row, and what a click on each does.
// UI thread only.
class SettingsRows : public kelo::PageObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    Q_PROPERTY(QStringList values READ values NOTIFY valuesChanged)
    // For screen readers: the on/off rows and repeat are check boxes in these states (repeat with
    // three, Qt::CheckState), the others (-1) buttons; and what each row says beside its state,
    // not upper-cased: the value where the check state does not tell it alone.
    Q_PROPERTY(QList<int> checkStates READ checkStates NOTIFY valuesChanged)
    Q_PROPERTY(QStringList descriptions READ descriptions NOTIFY valuesChanged)

public:
    explicit SettingsRows(QObject* parent = nullptr);

    QStringList labels() const;
    // "on"/"off", the repeat mode, the accent, the shell, "on"/"off" twice, and nothing.
    QStringList values() const;
    QList<int> checkStates() const;
    // Nothing for the on/off rows, the mode for repeat, the accent, the shell, nothing for lock.
    QStringList descriptions() const;

    Q_INVOKABLE void activate(int row);

signals:
    void valuesChanged();

private:
    Connections follow(KeloController& controller) override;
    void reload() override;
};

} // namespace kelo
