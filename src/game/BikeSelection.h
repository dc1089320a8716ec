#pragma once
// The widgets of one vehicle card on the selection screen; its place in the list is the vehicle's identifier.

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sv {

class UILabel;
class UIWidget;

struct BikeSelection {
  /// What the vehicle still needs.
  Ref<UILabel> UnlockMethodLabel;
  Ref<UILabel> BottomLabel;
  /// Shown while the vehicle is locked; may be empty.
  Ref<GameObject> LockOverlay;
  Ref<UILabel> TopSpeedValue;
  Ref<UILabel> WaterCapacityValue;
  Ref<UILabel> MileageValue;
  /// Bars whose right anchor is the fill.
  Ref<UIWidget> TopSpeedInnerBar;
  Ref<UIWidget> WaterCapacityInnerBar;
  /// Picture of the vehicle, shown while it is usable.
  Ref<GameObject> BackgroundCar;
};

}  // namespace sv
