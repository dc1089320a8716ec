#pragma once
// A hint arrow on the interface pointing at the button the player should press next. It bobs along
// its own up axis so the eye catches it.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class Pointer : public Behaviour {
 public:
  /// Bob height in UI units and bobs per second (scene).
  float bobAmplitude = 8.0f;
  float bobFrequency = 1.5f;

  void Show();
  void Hide();

 protected:
  void Awake() override;
  void Update() override;

 private:
  Vector3 restPosition;
  float phase = 0.0f;
};

/// A named hint pointer of the mission controller.
struct PointerObject {
  std::string ObjName;
  Ref<sv::Pointer> Pointer;
};

}  // namespace sv
