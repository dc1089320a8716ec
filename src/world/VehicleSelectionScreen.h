#pragma once
// The vehicle-selection screen made live: its updater on the screen (so every opening refills it and
// stops the select button's flash) with one card per roster vehicle, each card named and pictured in
// the vehicle's colours. Cards beyond the roster are hidden.

#include <vector>

#include "vehicles/VehicleRoster.h"

namespace sv {

class InterfaceBinder;

/// Puts the updater on the BikeSelect screen with the cards carrying "BikeSelectUpdater.BikeOptions", in
/// layout order, one per roster vehicle. Call while the interface is still inactive.
void WireVehicleSelection(const InterfaceBinder& binder, const std::vector<VehicleRosterEntry>& roster);

}  // namespace sv
