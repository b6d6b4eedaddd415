#include "app/views/window/focus_moves.h"

#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace kelo {
namespace {

// Lines of one list or grid lie within half a point of each other.
constexpr double sameLine = 0.5;

QQuickItem* scrollingAncestor(QQuickItem* item) {
    for (QQuickItem* up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (up->inherits("QQuickFlickable")) return up;
    return nullptr;
}

bool takesFocus(const QQuickItem* item) {
    return item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

// The controls beside `from` (its own included) in reading order: by line, then from the left.
// Lists and grids make their rows in any order, so their children's order says nothing.
QList<QQuickItem*> readingOrder(QQuickItem* from) {
    QList<QQuickItem*> controls;
    for (QQuickItem* child : from->parentItem()->childItems())
        if (child == from || takesFocus(child)) controls << child;
    std::stable_sort(controls.begin(), controls.end(), [](QQuickItem* a, QQuickItem* b) {
        if (std::abs(a->y() - b->y()) > sameLine) return a->y() < b->y();
        return a->x() < b->x();
    });
    return controls;
}

// The focus ring runs this far outside its control (its outset and half its line); it is shown
// with the control.
constexpr double ringRoom = 4;

// The properties of a scrolling area along one axis.
struct Axis {
    const char* offset;
    const char* origin;
    const char* content;
    const char* startMargin;
    const char* endMargin;
    double (QQuickItem::*length)() const;
};
constexpr Axis vertical{"contentY",  "originY",      "contentHeight",
                        "topMargin", "bottomMargin", &QQuickItem::height};
constexpr Axis horizontal{"contentX",   "originX",     "contentWidth",
                          "leftMargin", "rightMargin", &QQuickItem::width};

// Scrolls `area` on by `by` along `axis`, no further than its content and margins reach.
void scrollWithin(QQuickItem& area, const Axis& axis, double by) {
    if (by == 0) return;
    const auto number = [&area](const char* name) { return area.property(name).toDouble(); };
    const double first = number(axis.origin) - number(axis.startMargin);
    const double last = std::max(first, number(axis.origin) + number(axis.content) +
                                            number(axis.endMargin) - (area.*axis.length)());
    const double now = number(axis.offset);
    const double to = std::clamp(now + by, std::min(first, now), std::max(last, now));
    if (to != now) area.setProperty(axis.offset, to);
}

} // namespace

FocusMoves::FocusMoves(QObject* parent) : QObject(parent) {}

QQuickItem* FocusMoves::sibling(QQuickItem* from, int steps) {
    if (!from || !from->parentItem() || steps == 0) return nullptr;
    const QList<QQuickItem*> controls = readingOrder(from);
    const qsizetype to = controls.indexOf(from) + steps;
    return to >= 0 && to < controls.size() ? controls[to] : nullptr;
}

int FocusMoves::columns(QQuickItem* from) {
    if (!from || !from->parentItem()) return 1;
    int count = 0;
    for (QQuickItem* control : readingOrder(from))
        if (std::abs(control->y() - from->y()) <= sameLine) ++count;
    return std::max(count, 1);
}

bool FocusMoves::step(QQuickItem* from, int steps) {
    QQuickItem* to = sibling(from, steps);
    if (!to) return false;
    to->forceActiveFocus(Qt::TabFocusReason);
    reveal(to);
    return true;
}

bool FocusMoves::arrow(QQuickItem* from, int key, int modifiers, int arrows) {
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const bool vertical = arrows == UpDown || arrows == AllArrows;
    const bool horizontal = arrows == LeftRight || arrows == AllArrows;
    switch (key) {
    case Qt::Key_Up:
        return vertical && (arrows == AllArrows ? stepLines(from, -1) : step(from, -1));
    case Qt::Key_Down:
        return vertical && (arrows == AllArrows ? stepLines(from, 1) : step(from, 1));
    case Qt::Key_Left:
        return horizontal && step(from, -1);
    case Qt::Key_Right:
        return horizontal && step(from, 1);
    default:
        return false;
    }
}

bool FocusMoves::stepLines(QQuickItem* from, int lines) {
    return step(from, lines * columns(from));
}

void FocusMoves::reveal(QQuickItem* item) {
    QQuickItem* area = scrollingAncestor(item);
    if (!area) return;
    const QRectF shown = item->mapRectToItem(area, QRectF(0, 0, item->width(), item->height()))
                             .adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom);
    scrollWithin(*area, vertical, distanceIntoView(shown.top(), shown.bottom(), area->height()));
    // Sideways only where the area scrolls sideways (the pivot strip); a list's rows may reach
    // into its margins.
    if (area->property("contentWidth").toDouble() > area->width())
        scrollWithin(*area, horizontal,
                     distanceIntoView(shown.left(), shown.right(), area->width()));
}

double FocusMoves::distanceIntoView(double start, double end, double length) {
    if (start < 0) return start;
    if (end > length) return std::min(end - length, start);
    return 0;
}

} // namespace kelo
