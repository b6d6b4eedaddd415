#pragma once

#include "app/views/painting/scaled_painted_item.h"

#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace kelo {

// The device body: a continuous rounded rectangle (radius 38) filled top to bottom with three
// colours, its edge stroked 2.2 points wide inside the outline with a diagonal three-colour
// gradient. UI thread only; paint() is a pure function of the properties.
class DeviceBody : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> fill READ fill WRITE setFill NOTIFY appearanceChanged)
    Q_PROPERTY(QList<QColor> rim READ rim WRITE setRim NOTIFY appearanceChanged)

public:
    explicit DeviceBody(QQuickItem* parent = nullptr);
    const QList<QColor>& fill() const { return fill_; }
    const QList<QColor>& rim() const { return rim_; }
    void setFill(const QList<QColor>& colors) {
        setLook(fill_, colors, &DeviceBody::appearanceChanged);
    }
    void setRim(const QList<QColor>& colors) {
        setLook(rim_, colors, &DeviceBody::appearanceChanged);
    }
    void paint(QPainter* painter) override;

    static void paintBody(QPainter& painter, QSizeF size, const QList<QColor>& fill,
                          const QList<QColor>& rim);

signals:
    void appearanceChanged();

private:
    QList<QColor> fill_;
    QList<QColor> rim_;
};

// The glass front: the glass outline filled with its dark diagonal gradient, stroked in white at
// 0.14 (centred on the outline) and lit by a glare towards the top-leading corner. The item
// reaches `margin` points beyond the glass frame on every side, so that the outline's outer half
// is drawn. UI thread only.
class GlassFront : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double margin = 1;

    explicit GlassFront(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    static void paintGlass(QPainter& painter, QSizeF size);
};

// The glass around the screen's rounded corners (radius 4), painted over the screen's content as
// its rounded clip: the glass gradient of the frame at `glassOffset` from this item. UI thread
// only.
class ScreenBezel : public kelo::SparsePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Where the glass frame's top-left corner lies in this item's coordinates.
    Q_PROPERTY(QPointF glassOffset READ glassOffset WRITE setGlassOffset NOTIFY glassOffsetChanged)
    Q_PROPERTY(QSizeF glassSize READ glassSize WRITE setGlassSize NOTIFY glassOffsetChanged)

public:
    explicit ScreenBezel(QQuickItem* parent = nullptr);
    QPointF glassOffset() const { return glassOffset_; }
    QSizeF glassSize() const { return glassSize_; }
    void setGlassOffset(QPointF offset) {
        setLook(glassOffset_, offset, &ScreenBezel::glassOffsetChanged);
    }
    void setGlassSize(QSizeF size) { setLook(glassSize_, size, &ScreenBezel::glassOffsetChanged); }
    void paint(QPainter* painter) override;

signals:
    void glassOffsetChanged();

private:
    QPointF glassOffset_;
    QSizeF glassSize_{288, 520};
};

// A chin button's face: a circle with a black vertical gradient (0.22 to 0.06) and a white
// outline at 0.35, 0.8 wide and centred on the circle. The circle lies half the outline's width
// inside the item, so that the outline's outer half is drawn. UI thread only.
class ChinFace : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double outlineWidth = 0.8;

    explicit ChinFace(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    // Only the circle: a button masked by its face takes presses inside the circle alone.
    bool contains(const QPointF& point) const override;

private:
    QRectF circle() const;
};

// A circle stroked (centred on its outline) in `color` with `lineWidth`, optionally filled.
class Circle : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY lookChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY lookChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lookChanged)

public:
    explicit Circle(QQuickItem* parent = nullptr);
    QColor strokeColor() const { return stroke_; }
    QColor fillColor() const { return fill_; }
    double lineWidth() const { return lineWidth_; }
    void setStrokeColor(const QColor& color) { setLook(stroke_, color, &Circle::lookChanged); }
    void setFillColor(const QColor& color) { setLook(fill_, color, &Circle::lookChanged); }
    void setLineWidth(double width) { setLook(lineWidth_, width, &Circle::lookChanged); }
    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    QColor stroke_ = Qt::transparent;
    QColor fill_ = Qt::transparent;
    double lineWidth_ = 0;
};

} // namespace kelo

namespace kelo {

// A glare: a linear gradient from white at `strength` in the top-leading corner to transparent
// at the unit point `end` of the item. UI thread only.
class Glare : public kelo::SparsePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY lookChanged)
    Q_PROPERTY(QPointF end READ end WRITE setEnd NOTIFY lookChanged)

public:
    explicit Glare(QQuickItem* parent = nullptr);
    double strength() const { return strength_; }
    QPointF end() const { return end_; }
    void setStrength(double strength) { setLook(strength_, strength, &Glare::lookChanged); }
    void setEnd(QPointF end) { setLook(end_, end, &Glare::lookChanged); }
    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    double strength_ = 0.06;
    QPointF end_{0.7, 0.45};
};

} // namespace kelo
