/*
 * A one-way latch: the first update that finds the pulse missing disables the animator, and later
 * updates return at once.
 */
#include "missions/InjuredNPC.h"

#include "missions/MissionController.h"
#include "platform/anim/Animator.h"

namespace sv {

void InjuredNPC::Update() {
  const MissionController* controller = MissionController::Instance;
  if (!animatorActive || !controller || !controller->forceNoHeartBeat) return;
  if (sv::Animator* figure = animator.Get()) figure->SetEnabled(false);
  animatorActive = false;
}

}  // namespace sv
