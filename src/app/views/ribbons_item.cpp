/*
 * Paints the ribbons of a single moment as a Qt Quick item: a changed time schedules a repaint,
 * and painting computes that frame anew from size and time.
 */
#include "app/views/ribbons_item.h"

#include "app/views/ribbons.h"

#include <QDateTime>

namespace kelo {

RibbonCanvas::RibbonCanvas(QQuickItem* parent) : ScaledPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void RibbonCanvas::setTime(double time) {
    if (time == time_) return;
    time_ = time;
    emit timeChanged();
    update();
}

void RibbonCanvas::paint(QPainter* painter) { Ribbons::draw(*painter, size(), time_); }

double RibbonCanvas::now() { return Ribbons::referenceTime(QDateTime::currentDateTimeUtc()); }

} // namespace kelo
