#pragma once
// The break-free mini-game ("Break"): every tap grows an object by 0.5 while it shrinks by 0.8 per
// second; reach full size to win. Taps count when the finger comes up.

#include "medical/QTEComponent.h"

namespace sv {

class QTEClickable;

class BreakingComponent : public QTEComponent {
 public:
  /// Size added by each tap.
  static constexpr float TapGrowth = 0.5f;
  /// Size lost per second.
  static constexpr float ShrinkRate = 0.8f;

  /// The object that grows (scene).
  Ref<QTEClickable> growingObject;
  /// Its uniform scale at the start, and the least and most it can be; reaching maxSize wins (scene).
  float startSize = 1.0f;
  float minSize = 0.75f;
  float maxSize = 2.0f;

  float currentSize = 1.0f;

  /// Also puts the object back at startSize.
  void StartComponent(QTEManager& qteManager) override;
  void Close() override;
  /// The object's press (true) and release (false); only a release counts.
  void ObjectClicked(bool state);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};

}  // namespace sv
