#pragma once
// The fire jobs in the running game: each map's fire locations built under its root, a hose on every
// fire engine, the fire mission manager and the hose controls wired to their HUD.

namespace sv {

class Camera;
class GameObject;
class InterfaceBinder;
class Scene;
class VehicleManager;
struct GameContent;
struct GameServices;
struct Maps;

/// Adds FireMissionManager and HoseControls to `managers` (inactive while the managers are wired)
/// and everything they work with. The vehicles must have been built.
void WireFireJobs(Scene& scene, GameObject& managers, const GameContent& content, const InterfaceBinder& binder,
                  const Maps& maps, const GameServices& services, VehicleManager& vehicles, Camera& mainCamera);

}  // namespace sv
