#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace kelo {

// Keyboard focus inside the device beyond Tab: arrows step through the controls of one list, grid,
// menu or pivot header, and a control the keyboard reaches is scrolled into view. Stateless; UI
// thread only.
class FocusMoves : public QObject {
    Q_OBJECT
    // The meta-object code registers QQuickItem* for the methods below.
    Q_MOC_INCLUDE(<QQuickItem>)
    QML_ELEMENT
    QML_SINGLETON

public:
    // Which arrows step between a control and its siblings.
    enum Arrows {
        NoArrows,  // none: a lone control
        UpDown,    // the rows of a list or menu
        LeftRight, // the labels of a header
        AllArrows, // the cells of a grid: left and right by one, up and down by a line
    };
    Q_ENUM(Arrows)

    explicit FocusMoves(QObject* parent = nullptr);

    // A key pressed on `from`: an unmodified arrow its `arrows` allow steps the focus. True when
    // the key was taken.
    Q_INVOKABLE static bool arrow(QQuickItem* from, int key, int modifiers, int arrows);

    // Moves the keyboard focus `steps` controls on (negative: back) among the controls that share
    // `from`'s parent item (the rows of its list, the cells of its grid, the labels of its header)
    // in reading order. False, and nothing moves, past either end.
    Q_INVOKABLE static bool step(QQuickItem* from, int steps);
    // The same by whole lines of a grid: `lines` times as many controls as `from`'s line holds.
    Q_INVOKABLE static bool stepLines(QQuickItem* from, int lines);

    // Scrolls the nearest scrolling area around `item` just enough to show it whole, down or up
    // and, where the area scrolls sideways, left or right.
    Q_INVOKABLE static void reveal(QQuickItem* item);
    // How far to scroll a view of `length` so that what spans `start` to `end` in it shows:
    // negative back, positive on; a span longer than the view shows from its start.
    static double distanceIntoView(double start, double end, double length);

    // The control `steps` on from `from` among its siblings in reading order; null past the end.
    static QQuickItem* sibling(QQuickItem* from, int steps);
    // How many controls share `from`'s line (1 in a list).
    static int columns(QQuickItem* from);
};

} // namespace kelo
