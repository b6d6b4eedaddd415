#include "app/views/painting/ribbons_item.h"

#include "app/views/painting/one_thread_paint.h"
#include "app/views/rules/ribbons.h"

#include <QDateTime>

namespace kelo {

RibbonCanvas::RibbonCanvas(QQuickItem* parent) : ScaledPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

// The painter draws on the node's raster pixmap, an image underneath; the GUI thread waits while
// the pool thread uses it.
void RibbonCanvas::paint(QPainter* painter) {
    const QSizeF size = this->size();
    const double t = time_;
    paintOnOneThread([painter, size, t] { Ribbons::draw(*painter, size, t); });
}

double RibbonCanvas::now() { return Ribbons::referenceTime(QDateTime::currentDateTimeUtc()); }

} // namespace kelo
