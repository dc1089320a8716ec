#pragma once
// On the broken pieces of a smashed prop: the pieces that fly off on their own go with it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sv {

class GibPhysicsHandler : public Behaviour {
 public:
  /// The piece objects (they may have left this object's hierarchy).
  std::vector<Ref<GameObject>> Planks;

 protected:
  void OnDestroy() override;
};

}  // namespace sv
