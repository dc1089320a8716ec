#pragma once
// The vehicle game with four trailer-towing vehicles (identifiers 0 to 3), the active one spawned and
// hitched, its trailer rolling on its own two wheels through Bullet.

#include <string>
#include <vector>

#include "VehicleGameFixture.h"
#include "platform/core/Layers.h"
#include "platform/physics/ConfigurableJoint.h"
#include "vehicles/TrailerController.h"

namespace sv::test {

class TrailerGame : public VehicleGame {
 protected:
  GameObject* repairButton = nullptr;
  GameObject* unlinkButton = nullptr;

  /// Builds the four vehicles; `before` runs after they exist and before the active one is spawned.
  void StartTowing(int id, const std::function<void()>& before = {}) {
    std::vector<VehicleRosterEntry> roster;
    for (const char* name : {"Ambulance", "Pickup", "Flatbed", "Wrecker"})
      roster.push_back(WithTrailer(Entry(name)));
    repairButton = game.scene.CreateGameObject("RepairTrailer");
    unlinkButton = game.scene.CreateGameObject("UnlinkTrailer");
    vehicles->RepairTrailerButton = repairButton;
    vehicles->UnlinkTrailerButton = unlinkButton;
    Start(roster);
    vehicles->OnVehicleChanged(id, false);
    if (before) before();
    EnterDriving();
    vehicles->RebuildJoint(nullptr, false);
  }

  TrailerController& Trailer() { return *Active().TrailerControl; }
  Rigidbody& TrailerBody() { return *Trailer().SelfRigidbody; }
  ConfigurableJoint* Joint() { return Handler().SelfJoint.Get(); }

  /// Past the joint's protected window, then a pull far above any break force: the trailer tears.
  void Tear() {
    Frames(6);
    Frames(1, [&] { TrailerBody().AddForce({0.0f, 0.0f, -8.0e6f}); });
    Frames(1);
  }
};

}  // namespace sv::test
