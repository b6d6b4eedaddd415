#include "app/views/window/focus_moves.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace kelo {
namespace {

// Controls laid out in a container as a list or a grid would, made in any order.
class FocusMovesTest : public ::testing::Test {
protected:
    QQuickItem* control(double x, double y, bool takesFocus = true) {
        auto* item = new QQuickItem(container);
        item->setPosition({x, y});
        item->setSize({40, 20});
        item->setActiveFocusOnTab(takesFocus);
        return item;
    }

    QQuickWindow window;
    QQuickItem* container = new QQuickItem(window.contentItem());
};

TEST_F(FocusMovesTest, ListsStepInReadingOrderWhateverOrderTheRowsWereMadeIn) {
    QQuickItem* third = control(0, 40);
    QQuickItem* first = control(0, 0);
    QQuickItem* second = control(0, 20);
    EXPECT_EQ(FocusMoves::sibling(first, 1), second);
    EXPECT_EQ(FocusMoves::sibling(first, 2), third);
    EXPECT_EQ(FocusMoves::sibling(third, -2), first);
    EXPECT_EQ(FocusMoves::sibling(third, 1), nullptr);
    EXPECT_EQ(FocusMoves::sibling(first, -1), nullptr);
    EXPECT_EQ(FocusMoves::sibling(first, 0), nullptr);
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
    EXPECT_EQ(FocusMoves::sibling(first, 1), last);
}

TEST_F(FocusMovesTest, GridsStepByCellsAndByLines) {
    QQuickItem* cells[6];
    for (int i = 5; i >= 0; --i)
        cells[i] = control((i % 2) * 50, (i / 2) * 30);
    EXPECT_EQ(FocusMoves::columns(cells[0]), 2);
    EXPECT_EQ(FocusMoves::sibling(cells[0], 1), cells[1]);
    EXPECT_EQ(FocusMoves::sibling(cells[1], 1), cells[2]);
    EXPECT_EQ(FocusMoves::sibling(cells[1], 2), cells[3]);
    EXPECT_EQ(FocusMoves::sibling(cells[4], 2), nullptr);
    // The last line may be short.
    delete cells[5];
    EXPECT_EQ(FocusMoves::columns(cells[4]), 1);
    EXPECT_EQ(FocusMoves::columns(cells[3]), 2);
}

TEST_F(FocusMovesTest, ArrowsStepOnlyAlongTheirAxesAndNeverWithModifiers) {
    QQuickItem* first = control(0, 0);
    QQuickItem* second = control(50, 0);
    QQuickItem* below = control(0, 30);
    struct Case {
        QQuickItem* from;
        int key;
        int modifiers;
        int arrows;
        bool taken;
    };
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

} // namespace
} // namespace kelo
