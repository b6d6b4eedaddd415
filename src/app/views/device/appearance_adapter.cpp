/*
 * Maps the shell and accent settings to colours at each read, keeping no copy, and turns a change
 * of either into one shared signal.
 */
#include "app/views/device/appearance_adapter.h"

#include "app/settings/app_settings.h"

namespace kelo {

Appearance::Appearance(AppSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
    connect(&settings_, &AppSettings::shellChanged, this, &Appearance::changed);
    connect(&settings_, &AppSettings::accentChanged, this, &Appearance::changed);
}

// The kelo:: prefix is needed here and below, because the member of the same name hides the free
// function.
QList<QColor> Appearance::chinColors() const { return kelo::chinColors(settings_.shell()); }

QList<QColor> Appearance::rimColors() const { return kelo::rimColors(settings_.shell()); }

QColor Appearance::chinSymbol() const {
    return settings_.shell() == Shell::black ? QColor(201, 203, 207) : QColor(74, 76, 82);
}

QColor Appearance::accent() const { return accentColor(settings_.accent()); }

QColor Appearance::gray() const { return keloGray(); }

} // namespace kelo
