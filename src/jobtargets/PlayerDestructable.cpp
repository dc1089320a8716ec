/*
 * Breaks a target once until CleanUp; exploded is set before listeners run, so a CleanUp called
 * from one holds.
 */
#include "jobtargets/PlayerDestructable.h"

#include "props/BurstEffect.h"

namespace sv {

void PlayerDestructable::Explode() {
  if (exploded) return;
  if (GameObject* model = destructable.Get()) model->SetActive(false);
  PlayBurst(particles.Get());
  exploded = true;
  OnDestroyed.Invoke();
}

void PlayerDestructable::CleanUp() {
  exploded = false;
  if (GameObject* model = destructable.Get()) model->SetActive(true);
}

}  // namespace sv
