#pragma once

#include "app/views/models/page_object.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The about page's lines: what the device is, naming the player it drives, and the statistics,
// following every library reading and every change of player. UI thread only.
class LibraryFacts : public kelo::PageObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString statistics READ statistics NOTIFY changed)
    Q_PROPERTY(QString tribute READ tribute NOTIFY changed)

public:
    explicit LibraryFacts(QObject* parent = nullptr);
    // "N songs · N artists · N albums": the catalog's songs and artists, the controller's tiles.
    QString statistics() const;
    // SystemPages::aboutLine() of the player in use.
    QString tribute() const;

signals:
    void changed();

private:
    Connections follow(KeloController& controller) override;
    void reload() override;
};

} // namespace kelo
