/*
 * Checks that states attached to a check box and a tab reach the controls' Accessible properties,
 * both as the states change and after accessibility is switched on. The fixture builds a small QML
 * scene whose root carries two plain properties, and the attached states are bound to them. A test
 * therefore writes to the root and reads the outcome back from a control by its object name.
 */
#include "app/views/window/accessible_state.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <gtest/gtest.h>
#include <memory>

namespace kelo {
namespace {

// A check box and a tab of Qt's controls with their states attached. The events that tell
// AT-SPI of the changes are read on the real bus by the window's tests.
class AccessibleStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        component.setData(R"(
            import QtQuick
            import QtQuick.Templates as T
            import Kelo
            Item {
                property int checks: Qt.Unchecked
                property bool tabSelected: false
                T.CheckBox { objectName: "check"; AccessibleState.checkState: parent.checks }
                T.TabButton { objectName: "tab"; AccessibleState.selected: parent.tabSelected ? 1 : 0 }
            })",
                          QUrl());
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        QCoreApplication::processEvents();
    }

    // What the control's Accessible properties say of `state`.
    bool says(const char* name, const char* state) const {
        QObject* control = root->findChild<QObject*>(QString::fromLatin1(name));
        // The dotted attached name, such as `Accessible.checked`, resolves only in the control's
        // own QML context. A property that cannot be read gives an invalid variant and so false.
        return QQmlProperty(control, QStringLiteral("Accessible.") + state, qmlContext(control))
            .read()
            .toBool();
    }

    // Members are destroyed in reverse order: the scene first, then its component, the engine
    // last.
    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QObject> root;
};

TEST_F(AccessibleStateTest, ACheckBoxSaysEachOfItsThreeStates) {
    EXPECT_TRUE(says("check", "checkable"));
    struct Step {
        int state;
        bool checked, mixed;
    };
    // The mixed state is reached once from checked and once from unchecked, and it must not count
    // as checked either time.
    const Step steps[] = {{Qt::Checked, true, false},
                          {Qt::PartiallyChecked, false, true},
                          {Qt::Unchecked, false, false},
                          {Qt::PartiallyChecked, false, true}};
    for (const Step& step : steps) {
        root->setProperty("checks", step.state);
        EXPECT_EQ(says("check", "checked"), step.checked) << step.state;
        EXPECT_EQ(says("check", "checkStateMixed"), step.mixed) << step.state;
    }
}

TEST_F(AccessibleStateTest, ATabSaysWhetherItIsSelected) {
    EXPECT_TRUE(says("tab", "selectable"));
    EXPECT_FALSE(says("tab", "selected"));
    root->setProperty("tabSelected", true);
    EXPECT_TRUE(says("tab", "selected"));
    root->setProperty("tabSelected", false);
    EXPECT_FALSE(says("tab", "selected"));
}

TEST_F(AccessibleStateTest, TheStatesOutlastTheControlsResettingThemWhenAccessibilityComesOn) {
    root->setProperty("checks", Qt::PartiallyChecked);
    root->setProperty("tabSelected", true);
    QAccessible::setActive(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(says("check", "checkable"));
    EXPECT_TRUE(says("check", "checkStateMixed"));
    EXPECT_TRUE(says("tab", "selected"));
    // The switch is process-wide, so left on it would carry over into later tests.
    QAccessible::setActive(false);
}

} // namespace
} // namespace kelo
