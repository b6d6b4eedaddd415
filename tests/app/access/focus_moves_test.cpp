/*
 * Exercises keyboard steps between sibling items and the scrolling that brings a control into
 * view. The fixture puts bare items at chosen positions in one container, so the expected
 * neighbours follow from geometry while the order of creation varies. The first tests step with
 * sibling(), columns() and arrow(); the later ones check the distance arithmetic alone and then
 * reveal() on real Flickables. The reveal steps share one scene, so each starts from the offset
 * that the one before it left.
 */
#include "app/views/window/focus_moves.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

// Controls laid out in a container as a list or a grid would, made in any order.
class FocusMovesTest : public ::testing::Test {
protected:
    // The container becomes both the owner and the visual parent, so it deletes the item and lists
    // it among its children. With a height of 20, rows placed 20 apart touch without overlapping.
    QQuickItem* control(double x, double y, bool takesFocus = true) {
        auto* item = new QQuickItem(container);
        item->setPosition({x, y});
        item->setSize({40, 20});
        item->setActiveFocusOnTab(takesFocus);
        return item;
    }

    QQuickWindow window;
    // Owned by the window's content item, so it needs the window to be constructed first and goes
    // away with it.
    QQuickItem* container = new QQuickItem(window.contentItem());
};

TEST_F(FocusMovesTest, ListsStepInReadingOrderWhateverOrderTheRowsWereMadeIn) {
    QQuickItem* third = control(0, 40);
    QQuickItem* first = control(0, 0);
    QQuickItem* second = control(0, 20);
    // The step is signed and counts items: 2 passes over one row, -2 goes back two. Beyond either
    // end, and for a step of 0, the result is null and not the item itself.
    EXPECT_EQ(FocusMoves::sibling(first, 1), second);
    EXPECT_EQ(FocusMoves::sibling(first, 2), third);
    EXPECT_EQ(FocusMoves::sibling(third, -2), first);
    EXPECT_EQ(FocusMoves::sibling(third, 1), nullptr);
    EXPECT_EQ(FocusMoves::sibling(first, -1), nullptr);
    EXPECT_EQ(FocusMoves::sibling(first, 0), nullptr);
    // The three rows share x 0 but differ in y, so the line of `second` holds one item.
    EXPECT_EQ(FocusMoves::columns(second), 1);
}

TEST_F(FocusMovesTest, ItemsThatTakeNoFocusAreSkipped) {
    QQuickItem* first = control(0, 0);
    control(0, 20, false);
    QQuickItem* hidden = control(0, 30);
    hidden->setVisible(false);
    QQuickItem* disabled = control(0, 35);
    disabled->setEnabled(false);
    QQuickItem* last = control(0, 40);
    // One step goes from y 0 to y 40. The three items between them each fail a different condition
    // (taking focus, visible, enabled), and none uses up a step.
    EXPECT_EQ(FocusMoves::sibling(first, 1), last);
}

TEST_F(FocusMovesTest, GridsStepByCellsAndByLines) {
    QQuickItem* cells[6];
    // Cells are made from the last to the first, at x 0 or 50 and y 0, 30 or 60. Index order is
    // thus reading order and the reverse of creation order.
    for (int i = 5; i >= 0; --i)
        cells[i] = control((i % 2) * 50, (i / 2) * 30);
    EXPECT_EQ(FocusMoves::columns(cells[0]), 2);
    EXPECT_EQ(FocusMoves::sibling(cells[0], 1), cells[1]);
    // A step of 1 from the end of a line runs on to the start of the next, while a step of 2, the
    // column count, keeps the column.
    EXPECT_EQ(FocusMoves::sibling(cells[1], 1), cells[2]);
    EXPECT_EQ(FocusMoves::sibling(cells[1], 2), cells[3]);
    // Cell 4 opens the last line; two further would be position 6, and the positions end at 5.
    EXPECT_EQ(FocusMoves::sibling(cells[4], 2), nullptr);
    // The last line may be short.
    delete cells[5];
    // The count is that of the item's own line: cell 4 is now alone at y 60, while cell 3 still
    // shares y 30 with cell 2.
    EXPECT_EQ(FocusMoves::columns(cells[4]), 1);
    EXPECT_EQ(FocusMoves::columns(cells[3]), 2);
}

TEST_F(FocusMovesTest, ArrowsStepOnlyAlongTheirAxesAndNeverWithModifiers) {
    QQuickItem* first = control(0, 0);
    QQuickItem* second = control(50, 0);
    // With this item, Right from `first` leads to `second` and Down leads here. A key refused from
    // `first` is then refused for its axis, its modifier or its kind, not for want of a neighbour;
    // Up is the exception, having nothing above it.
    QQuickItem* below = control(0, 30);
    struct Case {
        QQuickItem* from;
        int key;
        int modifiers;
        int arrows;
        bool taken;
    };
    // The keypad modifier only tells where a key sits, so it does not stop a step as Ctrl and Alt
    // do. Space and Return are no arrows and are left alone even with all axes allowed.
    const Case cases[] = {
        {first, Qt::Key_Down, Qt::NoModifier, FocusMoves::UpDown, true},
        {first, Qt::Key_Right, Qt::NoModifier, FocusMoves::UpDown, false},
        {first, Qt::Key_Right, Qt::NoModifier, FocusMoves::LeftRight, true},
        {first, Qt::Key_Down, Qt::NoModifier, FocusMoves::LeftRight, false},
        {first, Qt::Key_Down, Qt::NoModifier, FocusMoves::NoArrows, false},
        {first, Qt::Key_Down, Qt::NoModifier, FocusMoves::AllArrows, true},
        {first, Qt::Key_Up, Qt::NoModifier, FocusMoves::AllArrows, false},
        {first, Qt::Key_Right, Qt::KeypadModifier, FocusMoves::AllArrows, true},
        // The menus' keys: Ctrl and Alt with the arrows.
        {first, Qt::Key_Right, Qt::ControlModifier, FocusMoves::AllArrows, false},
        {first, Qt::Key_Right, Qt::AltModifier, FocusMoves::AllArrows, false},
        {second, Qt::Key_Left, Qt::NoModifier, FocusMoves::AllArrows, true},
        {first, Qt::Key_Space, Qt::NoModifier, FocusMoves::AllArrows, false},
        {first, Qt::Key_Return, Qt::NoModifier, FocusMoves::AllArrows, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " arrows " << c.arrows);
        EXPECT_EQ(FocusMoves::arrow(c.from, c.key, c.modifiers, c.arrows), c.taken);
    }
    (void)below;
}

TEST(FocusReveal, DistanceIntoView) {
    // `start` and `end` are the control's edges measured from the start of the view, `length` is
    // the view's size, and `distance` is how far to scroll, negative meaning back.
    struct Case {
        double start, end, length, distance;
    };
    const Case cases[] = {
        {10, 30, 100, 0},     // in view
        {0, 100, 100, 0},     // exactly
        {-15, 5, 100, -15},   // before the start: back to it
        {90, 120, 100, 20},   // past the end: on until it ends there
        {-10, 130, 100, -10}, // longer than the view: from its start
        {150, 300, 100, 150}, // longer, past the end: its start at the view's
    };
    // For 90..120 in 100 the answer is 120 - 100 = 20, which leaves the control at 70..100. For
    // -10..130 the control is 140 long and cannot fit, so its start wins over its end.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FocusMoves::distanceIntoView(c.start, c.end, c.length), c.distance)
            << c.start << ".." << c.end << " in " << c.length;
}

// A control the keyboard reaches in a scrolled area shows whole: a sideways strip scrolls
// sideways, a list up and down, and neither the other way.
TEST(FocusReveal, ScrollsTheAreaAroundTheControlAlongItsAxes) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The strip shows 100 of 400 across and has no spare height; the list shows 50 of 200 down and
    // sets no content width, so it has nothing to scroll sideways.
    component.setData(R"(
        import QtQuick
        Item {
            Flickable {
                objectName: "strip"
                width: 100; height: 30
                contentWidth: 400; contentHeight: 30
                Repeater { model: 5; Item { objectName: "label" + index; x: index * 80; width: 80; height: 30 } }
            }
            Flickable {
                objectName: "list"
                y: 40
                width: 100; height: 50
                contentHeight: 200
                Repeater { model: 10; Item { objectName: "row" + index; y: index * 20; width: 100; height: 20 } }
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // Made by repeaters, the items are found by the item tree.
    const std::function<QQuickItem*(QQuickItem*, const QString&)> inTree =
        [&](QQuickItem* from, const QString& name) -> QQuickItem* {
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = inTree(child, name)) return found;
        return nullptr;
    };
    const auto item = [&](const char* name) {
        QQuickItem* found =
            inTree(qobject_cast<QQuickItem*>(root.get()), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    const auto offset = [&](const char* area, const char* axis) {
        return item(area)->property(axis).toDouble();
    };
    // Each shows with 4 points of room for its focus ring, as far as the area scrolls.
    FocusMoves::reveal(item("label3"));
    // label3 spans 240..320. With the room its end is 324, so the offset is 324 - 100 = 224.
    EXPECT_DOUBLE_EQ(offset("strip", "contentX"), 3 * 80 + 80 + 4 - 100);
    EXPECT_DOUBLE_EQ(offset("strip", "contentY"), 0);
    FocusMoves::reveal(item("label4"));
    // label4 ends at 400, and 404 - 100 = 304 is more than the strip can scroll, so the offset
    // stops at 300 and the room is given up.
    EXPECT_DOUBLE_EQ(offset("strip", "contentX"), 400 - 100);
    FocusMoves::reveal(item("label0"));
    // The room before label0 would start at -4; the offset stops at 0.
    EXPECT_DOUBLE_EQ(offset("strip", "contentX"), 0);
    FocusMoves::reveal(item("row4"));
    // row4 spans 80..100, so the offset is 104 - 50 = 54.
    EXPECT_DOUBLE_EQ(offset("list", "contentY"), 4 * 20 + 20 + 4 - 50);
    EXPECT_DOUBLE_EQ(offset("list", "contentX"), 0);
    FocusMoves::reveal(item("row3"));
    // With its room row3 takes 56..84, which lies within the 54..104 already showing, so nothing
    // moves.
    EXPECT_DOUBLE_EQ(offset("list", "contentY"), 54);
    FocusMoves::reveal(item("row1"));
    // row1 starts at 20, before the view, so the list goes back until the row's room begins at the
    // top: 16.
    EXPECT_DOUBLE_EQ(offset("list", "contentY"), 1 * 20 - 4);
    FocusMoves::reveal(item("row9"));
    // row9 would need 204 - 50 = 154, but the list ends at 150.
    EXPECT_DOUBLE_EQ(offset("list", "contentY"), 200 - 50);
}

} // namespace
} // namespace kelo
