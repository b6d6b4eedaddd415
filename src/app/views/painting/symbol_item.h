#pragma once

#include "app/views/painting/scaled_painted_item.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kelo {

// One named symbol image, drawn from its SVG to fill the item and tinted in `color`. A name the
// icon set lacks draws nothing and is reported once on stderr. UI thread only.
class Symbol : public kelo::ScaledPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)

public:
    explicit Symbol(QQuickItem* parent = nullptr);
    const QString& name() const { return name_; }
    QColor color() const { return color_; }
    void setName(const QString& name) { setLook(name_, name, &Symbol::lookChanged); }
    void setColor(const QColor& color) { setLook(color_, color, &Symbol::lookChanged); }
    void paint(QPainter* painter) override;

    // The symbol drawn at `pixels` × `pixels` in `color`; a null image for an unknown name. Drawn
    // once for each name, size and colour, and kept while it is among the last 8 MB drawn. Any
    // thread.
    static QImage render(const QString& name, QSize pixels, const QColor& color);

signals:
    void lookChanged();

private:
    QString name_;
    QColor color_ = Qt::white;
};

} // namespace kelo
