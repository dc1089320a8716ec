/*
 * Destroys the listed pieces along with this object, skipping those already gone.
 */
#include "props/GibPhysicsHandler.h"

namespace sv {

void GibPhysicsHandler::OnDestroy() {
  for (const Ref<GameObject>& plank : Planks)
    if (GameObject* piece = plank.Get(); piece && !piece->IsDestroyed()) Destroy(piece);
  Planks.clear();
}

}  // namespace sv
