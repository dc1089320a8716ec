#pragma once
// Fills the links through which the game flow and the vehicle manager reach the camera (they sit below
// the camera and cannot include it). The world builder calls this once it has made the managers.

namespace sv {

class CameraManager;
struct GameManagerLinks;
struct VehicleManagerLinks;

/// Every link holds a reference that empties with the camera manager, so a call after it is gone does
/// nothing (a position query then answers the origin).
void LinkCamera(CameraManager& camera, GameManagerLinks& game, VehicleManagerLinks& vehicles);

}  // namespace sv
