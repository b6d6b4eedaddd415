#pragma once

#include "app/views/painting/scaled_painted_item.h"
#include "app/views/rules/picture.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kelo {

class LibraryStore;

// An artwork square: a given picture, else the thumbnail it loaded for `trackId`, else the
// library's cached thumbnail, else a placeholder tinted by `seed` with a music note. The largest
// centred square of the item; a picture fills it, cut at the sides. A loaded picture stays until
// the next load for a new `trackId` finishes. UI thread only.
class ArtSquare : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kelo::Picture image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QObject* library READ library WRITE setLibrary NOTIFY sourceChanged)
    Q_PROPERTY(QString trackId READ trackId WRITE setTrackId NOTIFY sourceChanged)
    Q_PROPERTY(int maxPixel READ maxPixel WRITE setMaxPixel NOTIFY sourceChanged)
    Q_PROPERTY(QString seed READ seed WRITE setSeed NOTIFY seedChanged)
    // Whether a picture (rather than the placeholder) is shown.
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY pictureChanged)

public:
    explicit ArtSquare(QQuickItem* parent = nullptr);

    Picture image() const { return Picture(image_); }
    QObject* library() const;
    const QString& trackId() const { return trackId_; }
    int maxPixel() const { return maxPixel_; }
    const QString& seed() const { return seed_; }
    bool showsPicture() const { return !picture().isNull(); }

    void setImage(const Picture& image);
    void setLibrary(QObject* library);
    void setTrackId(const QString& id);
    void setMaxPixel(int pixels) { setLook(maxPixel_, pixels, &ArtSquare::sourceChanged); }
    void setSeed(const QString& seed) { setLook(seed_, seed, &ArtSquare::seedChanged); }

    // Whether a thumbnail it asked the library for has not come yet.
    bool loading() const { return loading_; }

    // The picture to show now; null for the placeholder. Reads the store's memory cache only.
    QImage picture() const;
    void paint(QPainter* painter) override;

    // Draws `picture` (or the placeholder for `seed` when it is null) into the largest square
    // centred in `bounds`.
    static void paintArt(QPainter& painter, const QRectF& bounds, const QImage& picture,
                         const QString& seed, qreal pixelRatio);

signals:
    void imageChanged();
    void sourceChanged();
    void seedChanged();
    void pictureChanged();

protected:
    void componentComplete() override;

private:
    void startLoad();

    QImage image_;
    QPointer<LibraryStore> library_;
    QString trackId_;
    int maxPixel_ = 260;
    QString seed_;
    std::optional<QImage> loaded_;
    int loadGeneration_ = 0;
    bool loading_ = false;
};

} // namespace kelo
