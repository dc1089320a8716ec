#pragma once
// The heart mini-game: a heart pulses (one beat every 2π/3 s); tap it while it is at its largest,
// three times in a row, to fill the charge indicator. A tap counts when the finger comes up; a tap
// outside the window empties the indicator.

#include "medical/QTEComponent.h"

namespace sv {

class QTEClickable;
class UISprite;

class HeartComponent : public QTEComponent {
 public:
  /// Good taps in a row that win.
  static constexpr int WinningScore = 3;

  /// The pulsing heart (scene).
  Ref<QTEClickable> heartObject;
  /// A sprite that invites the tap, shown inside the tap window (scene).
  Ref<UISprite> clickSprite;
  /// The charge indicator; its sprite is "Charger0" … "Charger3" (scene).
  Ref<UISprite> charger;
  /// A hand hint, shown inside the tap window (scene).
  Ref<UISprite> handPointer;
  /// The heart's uniform scale at the bottom and top of a beat (scene).
  float minSize = 0.8f;
  float maxSize = 1.2f;
  /// Width of the tap window at the top of the beat, as a part of the pulse phase.
  float sizeThreshold = 0.2f;

  /// Good taps in a row.
  int score = 0;
  /// Pulse phase, 0..1.
  float size01 = 0.0f;
  bool handPointerActive = false;

  /// Inside the tap window now.
  bool InTapWindow() const { return size01 > 1.0f - sizeThreshold; }

  /// Also empties the indicator.
  void StartComponent(QTEManager& qteManager) override;
  void Close() override;
  /// The heart's press (true) and release (false); only a release counts.
  void HeartClicked(bool state);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowCharge();
};

}  // namespace sv
