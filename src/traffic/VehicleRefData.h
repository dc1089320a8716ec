#pragma once
// On every traffic car: the parts the traffic runtime needs to take the car into its pool.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class AICarHandler;
class AudioSourceComponent;
class Rigidbody;
class Transform;

class VehicleRefData : public Component {
 public:
  std::vector<Ref<Transform>> Wheels;
  Ref<AudioSourceComponent> HornAudio;
  Ref<AICarHandler> CarHandlerScript;
  Ref<sv::Rigidbody> Rigidbody;
};

}  // namespace sv
