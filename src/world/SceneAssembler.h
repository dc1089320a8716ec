#pragma once
// The scene assembler: the maps with their towns and spawn points, and every manager of the running
// game made and handed the objects the interface binder found for their fields. The managers hear each
// other's events from their first frame on.

#include <vector>

#include "world/GameContent.h"
#include "world/GameWorld.h"

namespace sv {

class GameObject;
class InterfaceBinder;
class Scene;
class Transform;

/// One root per map (inactive until SetMap) and its spawn point; index = map ID.
struct Maps {
  std::vector<GameObject*> Roots;
  std::vector<Transform*> Spawns;
};

/// Builds each map's town and spawn point into `scene`.
Maps BuildMaps(Scene& scene, const GameContent& content);

/// The sound manager, the main camera and the managers (save data, screens, toasts, dialog, labels,
/// game flow, input, tilt, progress checkpoints, system toasts, vehicles, camera, vehicle selection),
/// wired to the bound interface and the maps, then woken. Takes the button table out of `content`.
void AssembleManagers(Scene& scene, GameContent& content, const InterfaceBinder& binder, const Maps& maps,
                      const GameServices& services, GameWorld& world);

}  // namespace sv
