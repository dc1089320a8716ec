#include "missions/InjuredNPC.h"

#include "missions/MissionController.h"
#include "platform/anim/Animator.h"

namespace sv {

void InjuredNPC::Update() {
  const MissionController* controller = MissionController::Instance;
  if (controller && controller->forceNoHeartBeat)
    if (sv::Animator* a = animator.Get()) a->SetEnabled(false);
}

}  // namespace sv
