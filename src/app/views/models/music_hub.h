#pragma once

#include "app/views/device/device_model.h"
#include "app/views/models/page_object.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// The music hub's pivot header: the five labels with their colours, the selected pivot, and the
// taps that select one. `pivotChanged` tells whether the change came from a tap here, whose
// cross-fade is animated. UI thread only.
class MusicHub : public kelo::PageObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    // The labels as shown and read out, in the user's language.
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(int selected READ selected NOTIFY pivotChanged)
    // The selected pivot's name ("albums", ...).
    Q_PROPERTY(QString pivot READ pivot NOTIFY pivotChanged)
    // White for the selected label, grey (110/255) for the others.
    Q_PROPERTY(QList<QColor> labelColors READ labelColors NOTIFY pivotChanged)

public:
    explicit MusicHub(QObject* parent = nullptr);

    QStringList labels() const;
    QStringList names() const;
    int selected() const;
    QString pivot() const;
    QList<QColor> labelColors() const;

    // Selects the pivot at `index`; nothing when it is selected already.
    Q_INVOKABLE void select(int index);
    // The strip's scroll offset that brings a label starting at `labelX` to its leading edge.
    Q_INVOKABLE static double stripOffset(double labelX, double rowWidth, double stripWidth);

signals:
    void pivotChanged(bool tapped);

private:
    Connections follow(KeloController& controller) override;
    void reload() override;

    bool tapping_ = false;
};

// What one pivot's content shows for the library's status: "albums", "names", "songs" or
// "status" with its line. UI thread only.
class PivotBody : public kelo::PageObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pivot READ pivot WRITE setPivot NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)

public:
    explicit PivotBody(QObject* parent = nullptr);

    const QString& pivot() const { return pivot_; }
    void setPivot(const QString& pivot);
    QString body() const;
    QString statusText() const;

signals:
    void changed();

private:
    Connections follow(KeloController& controller) override;
    void reload() override;

    QString pivot_;
};

} // namespace kelo
