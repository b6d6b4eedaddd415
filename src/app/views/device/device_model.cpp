/*
 * Builds the navigation, appearance and player adapters over one controller and makes them
 * children of the Device, so Qt deletes them with it and the empty destructor leaks nothing.
 */
#include "app/views/device/device_model.h"

#include "app/controller/kelo_controller.h"
#include "app/library/library_store.h"
#include "app/views/device/appearance_adapter.h"
#include "app/views/device/navigation_adapter.h"
#include "app/views/device/player_adapter.h"

namespace kelo {

Device::Device(KeloController& controller, bool interactive, QObject* parent)
    : QObject(parent), controller_(controller), interactive_(interactive),
      nav_(new Navigation(controller, this)), look_(new Appearance(controller.settings(), this)),
      player_(new PlayerView(controller.player(), this)) {}

Device::~Device() = default;

// The controller keeps ownership; callers get a borrowed pointer.
QObject* Device::library() const { return &controller_.library(); }

} // namespace kelo
