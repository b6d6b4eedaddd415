#pragma once

#include "app/views/rules/assign_if_different.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// A painted item whose texture follows the device's scale in the window, so that a scaled device
// stays sharp: painted items ignore the scale transforms above them. Its paint() draws in item
// coordinates into a picture of its own; the painter is already scaled to the picture. UI thread
// only; paint() may run on a pool thread while the UI thread waits.
class ScaledPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    // Known to QML only as the base of the painted items, so that tools see them as Items. The
    // items name it with its namespace: Qt 6.4's type registrar does not resolve a base without.
    QML_ANONYMOUS

public:
    explicit ScaledPaintedItem(QQuickItem* parent = nullptr);

protected:
    // Sets `field` to `value` and, when that changes it, announces `changed` and repaints. Returns
    // whether it changed.
    template <typename Item, typename Field, typename Value>
    bool setLook(Field& field, const Value& value, void (Item::*changed)()) {
        if (!assignIfDifferent(field, value)) return false;
        emit(static_cast<Item*>(this)->*changed)();
        update();
        return true;
    }

    // Paints the item's picture, on a thread of the global pool where paintsOnAnyThread() (see the
    // .cpp), and shows `shownParts` of it.
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    // Whether paint() may run on another thread while the UI thread waits: not for text, whose
    // fonts and glyphs Qt caches for each thread.
    virtual bool paintsOnAnyThread() const { return true; }
    // The parts of its picture (in pixels) that the item shows: all of it, by default. Called on
    // the painting thread.
    virtual QList<QRect> shownParts(const QImage& picture) const;

    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateTextureSize();

    QMetaObject::Connection scaleConnection_;
};

// A scaled painted item laid over others that is transparent but for a few parts: its picture is
// painted once for each look, size and scale, and the scene graph draws only the parts that hold
// a visible pixel (visible_parts.h), so that a frame changing what lies below blends no more of
// it than those. UI thread only.
class SparsePaintedItem : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using ScaledPaintedItem::ScaledPaintedItem;

protected:
    QList<QRect> shownParts(const QImage& picture) const override;
};

} // namespace kelo
