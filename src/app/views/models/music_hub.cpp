/*
 * Links the hub's header to the controller's music tab, and a pivot's content to the library's
 * status. The selected tab is not stored here: a tap goes through select() to the controller,
 * whose signal comes back and is passed on as `pivotChanged`, and the getters then read the
 * controller again. PivotBody keeps only its pivot's name and asks MusicRules what to show for it.
 */
#include "app/views/models/music_hub.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/settings/app_settings.h"
#include "app/views/device/device_model.h"
#include "app/views/rules/assign_if_different.h"
#include "app/views/rules/music_rules.h"

#include <QCoreApplication>

namespace kelo {

MusicHub::MusicHub(QObject* parent) : PageObject(parent) {}

DeviceFollower::Connections MusicHub::follow(KeloController& controller) {
    // `tapping_` is read when the signal arrives, so this connection has to stay direct: a queued
    // one would run after select() had cleared the flag.
    return {connect(&controller, &KeloController::musicTabChanged, this,
                    [this] { emit pivotChanged(tapping_); })};
}

void MusicHub::reload() {
    // A switched device is no tap, so its pivot is announced as untapped.
    emit pivotChanged(false);
}

QStringList MusicHub::labels() const {
    QStringList labels;
    for (MusicTab tab : allMusicTabs())
        labels << rawValue(tab);
    return labels;
}

QStringList MusicHub::names() const {
    QStringList names;
    // The label itself is the lookup key, so `pivotNames` below must hold the same words; a label
    // without a translation comes back unchanged.
    for (const QString& label : labels())
        names << QCoreApplication::translate("kelo::MusicHub", label.toUtf8().constData());
    return names;
}

// The pivots' names, for translation.
[[maybe_unused]] constexpr const char* pivotNames[] = {
    QT_TRANSLATE_NOOP("kelo::MusicHub", "albums"), QT_TRANSLATE_NOOP("kelo::MusicHub", "artists"),
    QT_TRANSLATE_NOOP("kelo::MusicHub", "playlists"), QT_TRANSLATE_NOOP("kelo::MusicHub", "songs"),
    QT_TRANSLATE_NOOP("kelo::MusicHub", "genres")};

int MusicHub::selected() const {
    if (!device()) return 0;
    // The index counts in allMusicTabs(), the order labels() and labelColors() follow too. A tab
    // missing there would give -1, for which pivot() returns an empty string.
    return static_cast<int>(allMusicTabs().indexOf(device()->controller().musicTab()));
}

QString MusicHub::pivot() const { return labels().value(selected()); }

QList<QColor> MusicHub::labelColors() const {
    QList<QColor> colors;
    for (qsizetype i = 0; i < allMusicTabs().size(); ++i)
        colors << (i == selected() ? QColor(Qt::white) : QColor(110, 110, 110));
    return colors;
}

void MusicHub::select(int index) {
    if (!device() || index < 0 || index >= allMusicTabs().size()) return;
    // Raised only around the call, so that a change signalled during it is reported as tapped and
    // one from elsewhere is not.
    tapping_ = true;
    device()->controller().setMusicTab(allMusicTabs().at(index));
    tapping_ = false;
}

double MusicHub::stripOffset(double labelX, double rowWidth, double stripWidth) {
    return MusicRules::stripOffset(labelX, rowWidth, stripWidth);
}

PivotBody::PivotBody(QObject* parent) : PageObject(parent) {}

DeviceFollower::Connections PivotBody::follow(KeloController& controller) {
    return {
        connect(&controller.library(), &LibraryStore::statusChanged, this, &PivotBody::changed)};
}

void PivotBody::reload() {
    emit changed();
}

void PivotBody::setPivot(const QString& pivot) {
    // One signal covers all three properties, as the body and the status text depend on the pivot.
    if (assignIfDifferent(pivot_, pivot)) emit changed();
}

namespace {

// Both getters go through here, so body and text follow the same rule. No device reads as a
// library still loading, and a name that is no tab reads as albums.
MusicRules::HubContent contentOf(const Device* device, const QString& pivot) {
    const LibraryStatus status =
        device ? device->controller().library().status() : LibraryStatus::loading();
    return MusicRules::hubContent(status, musicTabFromRawValue(pivot).value_or(MusicTab::albums));
}

} // namespace

QString PivotBody::body() const {
    switch (contentOf(device(), pivot_).body) {
    case MusicRules::HubBody::albumGrid: return QStringLiteral("albums");
    case MusicRules::HubBody::nameList: return QStringLiteral("names");
    case MusicRules::HubBody::songList: return QStringLiteral("songs");
    case MusicRules::HubBody::statusLine: return QStringLiteral("status");
    }
    return QStringLiteral("status");
}

QString PivotBody::statusText() const {
    return contentOf(device(), pivot_).statusText;
}

} // namespace kelo
