#pragma once
// Fills the vehicle-selection screen each time it opens: the player's totals, and per card the top
// speed, water capacity, own mileage and what a locked vehicle still needs.

#include <string>
#include <vector>

#include "game/BikeSelection.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class UILabel;

class BikeSelectUpdater : public Behaviour {
 public:
  /// The first one created; a later one leaves it in place.
  static BikeSelectUpdater* Instance;

  Ref<UILabel> MilesDrivenLabel;
  /// One card per vehicle, in vehicle order.
  std::vector<BikeSelection> BikeOptions;

  /// Refills the header and every card from the vehicle registry.
  void UpdateScreen();

  /// The texts, exposed for the screen's labels and for checks.
  static std::string HeaderText(float totalMiles, int totalJobs);
  static std::string TopSpeedText(float speedLimit);
  static std::string WaterCapacityText(float capacity);
  static std::string MileageText(float miles);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  std::string UnlockHint(int id) const;
};

}  // namespace sv
