#include "fire/FireCollisionDetector.h"

#include "fire/FireHandler.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

namespace sv {

void FireCollisionDetector::OnParticleCollision(GameObject& other) {
  // Only a fire's flames burn: its glow and smoke, and the hose's water, do not.
  const FireHandler* fire = other.GetComponentInParent<FireHandler>();
  const ParticleSystem* system = other.GetComponent<ParticleSystem>();
  if (fire == nullptr || system == nullptr || fire->FireMain.Get() != system) return;
  TouchedFire.Invoke();
}

}  // namespace sv
