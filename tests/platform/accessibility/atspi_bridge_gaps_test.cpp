/*
 * Feeds accessibility events one at a time to AtspiBridgeGaps::toldFor and compares the list of
 * signals it returns with a table of expected ones. A hand-made accessible object answers for the
 * control, so no widget is created. Each row gives the event, the states it changed and what the
 * control reports at that moment, and an empty expected list means that nothing may be told.
 */
#include "platform/accessibility/atspi_bridge_gaps.h"

#include <QAccessibleInterface>
#include <QObject>
#include <gtest/gtest.h>

namespace kelo {
namespace {

// An accessible object as Qt's bridge sees it: its name, description and states, nothing else.
class Control : public QAccessibleInterface {
public:
    QString name, description;
    QAccessible::State now;
    QAccessible::Role kind = QAccessible::CheckBox;

    bool isValid() const override { return true; }
    // With no QObject behind the interface, the name, role and states can come only from the
    // overrides below.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? name : t == QAccessible::Description ? description : "";
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return kind; }
    QAccessible::State state() const override { return now; }
};

using Told = AtspiBridgeGaps::Told;

// The number carries the new state, 1 for on and 0 for off, and the last field stays 0.
Told state(const char* kind, int on) {
    return {"StateChanged", kind, on, 0};
}
// The reverse of a state change: the number stays 0 and the last field carries the new text.
Told property(const char* kind, const char* text) {
    return {"PropertyChange", kind, 0, text};
}

TEST(AtspiBridgeGaps, TellsWhatTheBridgeLeavesOut) {
    QAccessible::State none, mixed, selected, checked, mixedAndChecked, hidden;
    hidden.invisible = true;
    mixed.checkStateMixed = true;
    selected.selected = true;
    checked.checked = true;
    mixedAndChecked.checkStateMixed = true;
    mixedAndChecked.checked = true;
    struct Case {
        const char* what;
        QAccessible::Event type;
        // `changed` marks the bits that flipped, whichever way; their new values are in `now`.
        // Going from checked to partly checked flips both bits, so `changed` is mixedAndChecked
        // while `now` is mixed, and only "indeterminate" with 1 is expected.
        QAccessible::State changed, now;
        QList<Told> told;
        // Role and name come last so that rows can leave them out and get a check box named
        // "repeat".
        QAccessible::Role role = QAccessible::CheckBox;
        const char* name = "repeat";
    };
    const Case cases[] = {
        {"shown", QAccessible::ObjectShow, none, none, {state("visible", 1)}},
        {"hidden", QAccessible::ObjectHide, none, none, {state("visible", 0)}},
        {"a new name, with its text",
         QAccessible::NameChanged,
         none,
         none,
         {property("accessible-name", "repeat")}},
        // A notification says its new text as it would coming on screen; hidden or empty, not.
        {"a notification's new text",
         QAccessible::NameChanged,
         none,
         none,
         {property("accessible-name", "repeat"), state("showing", 1)},
         QAccessible::Notification},
        {"a hidden notification's new text",
         QAccessible::NameChanged,
         none,
         hidden,
         {property("accessible-name", "repeat")},
         QAccessible::Notification},
        {"a notification emptied",
         QAccessible::NameChanged,
         none,
         none,
         {property("accessible-name", "")},
         QAccessible::Notification,
         ""},
        {"a new description, with its text",
         QAccessible::DescriptionChanged,
         none,
         none,
         {property("accessible-description", "one")}},
        {"becoming partly checked",
         QAccessible::StateChanged,
         mixedAndChecked,
         mixed,
         {state("indeterminate", 1)}},
        {"leaving partly checked",
         QAccessible::StateChanged,
         mixed,
         none,
         {state("indeterminate", 0)}},
        {"becoming selected",
         QAccessible::StateChanged,
         selected,
         selected,
         {state("selected", 1)}},
        {"no longer selected", QAccessible::StateChanged, selected, none, {state("selected", 0)}},
        // The bridge tells these itself.
        {"checked alone", QAccessible::StateChanged, checked, checked, {}},
        {"focus", QAccessible::Focus, none, none, {}},
    };
    // A new control for each row keeps one row's values out of the next.
    for (const Case& c : cases) {
        Control control;
        control.name = c.name;
        control.kind = c.role;
        // The same for every row, so the description row expects "one" and the name rows show that
        // a description is not told along with a name.
        control.description = "one";
        control.now = c.now;
        // Whole lists are compared, so an extra, missing or reordered signal fails too: a
        // notification's name must come before its "showing".
        EXPECT_EQ(AtspiBridgeGaps::toldFor(c.type, c.changed, &control), c.told) << c.what;
    }
}

} // namespace
} // namespace kelo
