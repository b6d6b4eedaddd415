#pragma once

#include "app/views/painting/scaled_painted_item.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

class TextPictureCanvas;

// One line of the device's large text (the clock, the home words, page titles), drawn once into a
// picture of its own where its glyphs are over 64 pixels tall: past that Qt's raster engine fills
// every glyph from its outline at each frame that shows it, where a picture is only copied.
// Smaller, Qt keeps the glyphs in its cache and they are drawn by a Text of its own, as KText
// draws them. Laid out as KText lays out the same properties (Inter at twice the size in whole
// pixels, halved), it shrinks towards `minimumSize` to fit a width it is given, then ends in an
// ellipsis. UI thread only.
class TextPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(double size READ pointSize WRITE setPointSize NOTIFY sizeChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(double tracking READ tracking WRITE setTracking NOTIFY trackingChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    // Shrinks to as little as this before it elides; the size itself, by default.
    Q_PROPERTY(double minimumSize READ minimumSize WRITE setMinimumSize NOTIFY minimumSizeChanged)
    // Drawn into its picture at any size where the window has one pixel a point: for a line over
    // something that redraws at each frame, where copying the picture then costs less than drawing
    // the glyphs again. At two pixels a point the cached glyphs cost less than the larger picture.
    Q_PROPERTY(bool picturedAtOnePixel READ picturedAtOnePixel WRITE setPicturedAtOnePixel NOTIFY
                   picturedAtOnePixelChanged)

public:
    explicit TextPicture(QQuickItem* parent = nullptr);
    const QString& text() const { return text_; }
    double pointSize() const { return size_; }
    int weight() const { return weight_; }
    double tracking() const { return tracking_; }
    QColor color() const { return color_; }
    int horizontalAlignment() const { return alignment_; }
    double minimumSize() const { return minimumSize_ < 0 ? size_ : minimumSize_; }
    bool picturedAtOnePixel() const { return picturedAtOnePixel_; }
    void setText(const QString& text) { setLook(text_, text, &TextPicture::textChanged); }
    void setPointSize(double size) { setLook(size_, size, &TextPicture::sizeChanged); }
    void setWeight(int weight) { setLook(weight_, weight, &TextPicture::weightChanged); }
    void setTracking(double tracking) {
        setLook(tracking_, tracking, &TextPicture::trackingChanged);
    }
    void setColor(const QColor& color) { setLook(color_, color, &TextPicture::colorChanged); }
    void setHorizontalAlignment(int alignment) {
        setLook(alignment_, alignment, &TextPicture::horizontalAlignmentChanged);
    }
    void setMinimumSize(double size) {
        setLook(minimumSize_, size, &TextPicture::minimumSizeChanged);
    }
    void setPicturedAtOnePixel(bool pictured) {
        setLook(picturedAtOnePixel_, pictured, &TextPicture::picturedAtOnePixelChanged);
    }

    // The font KText draws `size` points in: the pixel size doubled and rounded.
    QFont font(double size) const;
    // The line as it is drawn in the item's width: at twice the scale, its font, text and left
    // edge.
    struct Line {
        QFont font;
        QString text;
        double x = 0;
    };
    Line line() const;

signals:
    void textChanged();
    void sizeChanged();
    void weightChanged();
    void trackingChanged();
    void colorChanged();
    void horizontalAlignmentChanged();
    void minimumSizeChanged();
    void picturedAtOnePixelChanged();
    // After any of them.
    void lookChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Lays out once every property is set: a size bound to the width would otherwise see its
    // own implicit width become the width before the width's binding holds.
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    template <typename Field, typename Value>
    void setLook(Field& field, const Value& value, void (TextPicture::*changed)()) {
        if (field == value) return;
        field = value;
        relayout();
        emit(this->*changed)();
        emit lookChanged();
    }
    void relayout();
    // Whether it is pictured at the window's pixels a point, or the glyphs are too large there for
    // Qt's cache.
    bool pictured() const;
    // Shows the picture or the Text, whichever the scale asks for, with the properties.
    void show();

    QString text_;
    double size_ = 12;
    int weight_ = QFont::Normal;
    double tracking_ = 0;
    QColor color_ = Qt::white;
    int alignment_ = Qt::AlignLeft;
    double minimumSize_ = -1;
    bool picturedAtOnePixel_ = false;
    TextPictureCanvas* canvas_;
    QQuickItem* glyphs_ = nullptr; // the Text, made when first needed
    QMetaObject::Connection scaleConnection_;
};

// The picture of a TextPicture's line, a margin wider on every side for the glyphs that reach
// past the line's box. UI thread only.
class TextPictureCanvas : public kelo::ScaledPaintedItem {
    Q_OBJECT

public:
    explicit TextPictureCanvas(TextPicture& text);
    void paint(QPainter* painter) override;
    // On the UI thread, whose font engines and glyphs Qt keeps: a pool thread would load its own.
    bool paintsOnAnyThread() const override { return false; }
    // Points of margin around the text's box.
    double margin() const;

private:
    TextPicture& text_;
};

} // namespace kelo
