#pragma once
// The player's hands on the driving camera. Put it on an interactive widget that fills the view behind
// the HUD: dragging on the view orbits and raises the chase camera, the scroll wheel zooms, a double
// click puts the camera back behind the vehicle, and a pad's right stick orbits and raises it every
// frame. Only while driving with the in-game HUD in front; walking has its own look.

#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class DrivingCameraControl : public Behaviour, public IPointerHandler {
 public:
  void OnDrag(Vector2 deltaPixels) override;
  void OnScroll(float delta) override;
  void OnDoubleClick() override;

 protected:
  void Update() override;

 private:
  static bool IsDriving();
};

}  // namespace sv
