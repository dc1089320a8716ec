#pragma once
// Fills the game manager's links to the vehicles and the camera. The vehicles and the camera sit above
// the game flow (they read GameManager::Instance), so the flow reaches them only through these links,
// and the world that builds all three joins them here.

namespace sv {

class CameraManager;
class GameObject;
class VehicleManager;
struct GameManagerLinks;

/// Every link holds a reference that empties with the vehicle manager, so a call after it is gone does
/// nothing (queries answer "no", a speed of 0, no transform). `trailerControls`, when given, is shown
/// exactly while the active vehicle tows a trailer.
void LinkVehicles(VehicleManager& vehicles, GameManagerLinks& game, GameObject* trailerControls);

/// The camera calls of the level entry, the driving/walking switch and the wrap-around teleport; the
/// rest of the camera's links come from LinkCamera.
void LinkCameraCalls(CameraManager& camera, GameManagerLinks& game);

}  // namespace sv
