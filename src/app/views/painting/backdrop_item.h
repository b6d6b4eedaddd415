#pragma once

#include "app/views/painting/scaled_painted_item.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class LibraryStore;

// The now-playing page's backdrop: black, under the current track's 24-pixel thumbnail filling
// the item at opacity 0.4, or under the accent at opacity 0.18 while there is none. A new track
// keeps the old thumbnail until its own arrives. UI thread only.
class Backdrop : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* library READ library WRITE setLibrary NOTIFY sourceChanged)
    Q_PROPERTY(QString trackId READ trackId WRITE setTrackId NOTIFY sourceChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)
    Q_PROPERTY(bool showsThumbnail READ showsThumbnail NOTIFY thumbnailChanged)

public:
    explicit Backdrop(QQuickItem* parent = nullptr);

    QObject* library() const;
    const QString& trackId() const { return trackId_; }
    QColor accent() const { return accent_; }
    bool showsThumbnail() const { return !tiny_.isNull(); }
    void setLibrary(QObject* library);
    void setTrackId(const QString& id);
    void setAccent(const QColor& accent) { setLook(accent_, accent, &Backdrop::accentChanged); }
    void paint(QPainter* painter) override;

    // The backdrop of `tiny` (or of the accent when it is null) over `bounds`.
    static void paintBackdrop(QPainter& painter, const QRectF& bounds, const QImage& tiny,
                              const QColor& accent);

signals:
    void sourceChanged();
    void accentChanged();
    void thumbnailChanged();

protected:
    void componentComplete() override;

private:
    void startLoad();

    QPointer<LibraryStore> library_;
    QString trackId_;
    QColor accent_ = Qt::white;
    QImage tiny_;
    int generation_ = 0;
};

} // namespace kelo
