#pragma once
// Keeps the speed and siren labels of the HUD up to date while the in-game screen is in front. The
// vehicle manager keeps the values they show current; the labels themselves know no vehicle.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sv {

class UILabel;

class IngameLabelManager : public Behaviour {
 public:
  enum class LabelType : int { Speed = 0, Siren = 1 };

  /// The first manager created; a later one leaves it in place.
  static IngameLabelManager* Instance;

  /// Either may be absent (scene).
  Ref<UILabel> SpeedLabel;
  Ref<UILabel> SirenLabel;
  /// When set, the label changes only through UpdateLabel, not every frame.
  bool SpeedLabelManualUpdate = false;
  bool SirenLabelManualUpdate = true;
  /// What the computed texts show: the active vehicle's signed speed (mph) and its siren type's name.
  /// Written by the vehicle manager; 0 and "None" while there is none.
  float ActiveVehicleSpeed = 0.0f;
  std::string ActiveSirenTypeName = "None";

  /// Writes `ForceLabel` into the label, or with an empty `ForceLabel` the computed text: the speed
  /// in mph, or the name of the active vehicle's siren type.
  void UpdateLabel(LabelType Label, std::string_view ForceLabel);

  /// "[b]Speed:[/b] " + |speed| rounded to a whole number (halves to even) + " mph".
  static std::string SpeedText(float speedMph);

 protected:
  void Awake() override;
  /// After every Update, so the labels show this frame's values.
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace sv
