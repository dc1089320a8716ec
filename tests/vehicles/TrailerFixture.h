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

/// The four towing vehicles' trailers, each with numbers of its own (hitch, tear force, what the vehicle
/// keeps after a tear, the loader), as a roster would give them.
inline TrailerTuning TowingTuning(int id) {
  using Part = TrailerTuning::LoaderPart;
  TrailerTuning t;
  switch (id) {
    case 0:
      t = {1.1f,
           1.9f,
           500000.0f,
           1.0f / 1.4f,
           1.0f / 2.8f,
           0.25f,
           {Part{{-90.0f, 180.0f, 180.0f}, {102.0f, 0.0f, 0.0f}}}};
      break;
    case 1:
      t = {0.85f,
           2.25f,
           500000.0f,
           1.0f / 1.4f,
           0.5f,
           0.75f,
           {Part{{-70.0f, 180.0f, 0.0f}, {22.5f, 0.0f, 0.0f}}}};
      break;
    case 2:
      t = {0.6f,
           3.5f,
           500000.0f,
           1.0f / 1.4f,
           1.0f / 1.8f,
           0.5f,
           {Part{{-90.0f, 180.0f, 180.0f}, {10.5f, 0.0f, 0.0f}},
            Part{{-90.0f, 0.0f, 0.0f}, {45.0f, 0.0f, 0.0f}}}};
      break;
    default:
      t = {0.85f,
           0.8f,
           750000.0f,
           1.0f / 1.25f,
           1.0f / 1.8f,
           0.75f,
           {Part{{-75.0f, 180.0f, 180.0f}, {105.0f, 0.0f, 0.0f}}}};
      break;
  }
  return t;
}

class TrailerGame : public VehicleGame {
 protected:
  GameObject* repairButton = nullptr;
  GameObject* unlinkButton = nullptr;

  /// Builds the four vehicles; `before` runs after they exist and before the active one is spawned.
  void StartTowing(int id, const std::function<void()>& before = {}) {
    std::vector<VehicleRosterEntry> roster;
    for (const char* name : {"Ambulance", "Pickup", "Flatbed", "Wrecker"}) {
      roster.push_back(WithTrailer(Entry(name)));
      roster.back().Trailer->Tuning = TowingTuning(static_cast<int>(roster.size()) - 1);
    }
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
